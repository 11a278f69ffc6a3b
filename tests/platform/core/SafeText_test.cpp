#include "platform/core/SafeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::displayable;
using engine::quoted;

TEST(SafeText, QuotedValuesStayOnOneShortLine) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", 80, "\"plain\""},
        {"", 80, "\"\""},
        {"two\nlines\r\tand\x01 bell\x7f", 80, "\"two\\nlines\\r\\tand\\x01 bell\\x7f\""},
        {std::string("nul\0in", 6), 80, "\"nul\\x00in\""},
        {"say \"hi\" \\ bye", 80, "\"say \\\"hi\\\" \\\\ bye\""},
        {std::string(100, 'a'), 4, "\"aaaa\"... (100 bytes)"},
        {"caf\xC3\xA9", 80, "\"caf\xC3\xA9\""},  // valid UTF-8 is shown as it is
        {"red \x1b[31m", 80, "\"red \\x1b[31m\""},
        {"csi \xC2\x9B"
         "31m",
         80, "\"csi \\xc2\\x9b31m\""},               // a C1 control, as a terminal may take it
        {"bad \xff\x9b", 80, "\"bad \\xff\\x9b\""},  // bytes that are no UTF-8
        {"ab\xC3\xA9", 3, "\"ab\"... (4 bytes)"},    // the cut never splits a character
        {std::string(5000, 'p'), engine::kWholePath, "\"" + std::string(4096, 'p') + "\"... (5000 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(quoted(c.text, c.limit), c.expected) << c.expected;
}

TEST(SafeText, BrokenUtf8AndNulsBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Pilot \xC3\xA9 \xE9\xA3\x9B \xF0\x9F\x9A\x80", "Pilot \xC3\xA9 \xE9\xA3\x9B \xF0\x9F\x9A\x80"},
        {std::string("a\0b", 3), "a" + r + "b"},
        {"\xff\xfe", r + r},
        {"cut \xE9\xA3", "cut " + r + r},     // a sequence the text ends inside
        {"\xC0\xAF", r + r},                  // an overlong slash
        {"\xED\xA0\x80", r + r + r},          // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\x80 lone", r + " lone"},           // a continuation byte alone
    };
    for (const Case& c : cases) EXPECT_EQ(displayable(c.text), c.expected) << c.expected;
}

TEST(SafeText, PrintableNamesKeepLettersAndDropWhatControlsTheTerminalOrTheWritingDirection) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"Ada \xC3\xA9\xF0\x9F\x9A\x80", 20, "Ada \xC3\xA9\xF0\x9F\x9A\x80"},
        {"Ace\n\x1b[31mred\t\x7f", 20, "Ace[31mred"},
        {"\xC2\x9B"
         "31mX\xC2\xA0",
         20, "31mX\xC2\xA0"},  // C1 dropped, a no-break space kept
        {"\xE2\x80\xAE"
         "evil\xE2\x81\xA6",
         20, "evil"},  // direction marks
        {"\xff\xfe"
         "Bob",
         20, "Bob"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},  // characters, not bytes
    };
    for (const Case& c : cases) EXPECT_EQ(engine::printable(c.text, c.max), c.expected) << c.expected;
}

}  // namespace
