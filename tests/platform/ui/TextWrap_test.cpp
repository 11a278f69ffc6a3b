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
