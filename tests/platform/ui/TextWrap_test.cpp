#include "platform/ui/TextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::wrapText;
using Lines = std::vector<std::string>;

namespace {
// A monospaced measure: one unit a byte, so the widths below are easy to count.
float bytes(const std::string& s) { return static_cast<float>(s.size()); }
}  // namespace

TEST(TextWrap, BreaksAtBlanksSoThatEveryLineFits) {
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    const Case cases[] = {
        {"A shield keeps you safe for a while", 20.0f, {"A shield keeps you", "safe for a while"}},
        {"fits on one line", 16.0f, {"fits on one line"}},     // exactly the width
        {"fits on one line", 15.0f, {"fits on one", "line"}},  // one unit short
        {"  blanks   between  words ", 40.0f, {"blanks between words"}},
        {"two\nparagraphs kept apart", 12.0f, {"two", "paragraphs", "kept apart"}},
        {"a blank line\n\nstays", 40.0f, {"a blank line", "", "stays"}},
        {"", 10.0f, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Lines lines = wrapText(c.text, c.width, bytes);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(bytes(line), c.width);
    }
}

TEST(TextWrap, AWordWiderThanTheLineIsBrokenBetweenCharactersNeverInsideOne) {
    // An address to copy has no blanks at all.
    EXPECT_EQ(wrapText("see https://example.org/verdax", 10.0f, bytes),
              (Lines{"see", "https://ex", "ample.org/", "verdax"}));
    // "é" is two bytes: a line of width 3 takes "aé" whole and never half of the "é".
    EXPECT_EQ(wrapText("aéaé", 3.0f, bytes), (Lines{"aé", "aé"}));
    // Narrower than any character: one character a line, and no line is ever lost or left empty.
    EXPECT_EQ(wrapText("abc", 0.5f, bytes), (Lines{"a", "b", "c"}));
}

TEST(TextWrap, ALineTooWideLosesWholeCharactersToAnEllipsisAtItsEndOrInItsMiddle) {
    using engine::Ellipsis;
    using engine::ellipsize;
    // "…" is three bytes: three units of this measure.
    struct Case {
        const char* line;
        float width;
        Ellipsis where;
        const char* shown;
    };
    const Case cases[] = {
        {"Wwwwwwwwwwwwwwwwwwww", 20.0f, Ellipsis::end, "Wwwwwwwwwwwwwwwwwwww"},  // exactly the width: whole
        {"Wwwwwwwwwwwwwwwwwwww", 10.0f, Ellipsis::end, "Wwwwwww\u2026"},
        {"/home/ada/shots/run.png", 14.0f, Ellipsis::middle, "/home/\u2026n.png"},
        {"Ada Lovelace_", 9.0f, Ellipsis::start, "\u2026elace_"},  // typed: the caret stays
        {"Ada Lovelace", 7.0f, Ellipsis::end, "Ada\u2026"},        // no blank before the ellipsis
        {"abcdef gh", 8.0f, Ellipsis::middle, "abc\u2026gh"},      // nor after it
        {"aéaéaé", 8.0f, Ellipsis::end, "aéa\u2026"},              // never half of the "é"
        {"abcdef", 3.0f, Ellipsis::middle, "\u2026"},              // room for the ellipsis alone
        {"abcdef", 2.0f, Ellipsis::end, ""},                       // not even that
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string shown = ellipsize(c.line, c.width, bytes, c.where);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(bytes(shown), c.width);
    }
    // Wrapped text shortens an address in its middle rather than breaking it over lines.
    EXPECT_EQ(wrapText("see https://example.org/verdax", 12.0f, bytes, engine::LongWord::shortened),
              (Lines{"see", "https\u2026rdax"}));
}
