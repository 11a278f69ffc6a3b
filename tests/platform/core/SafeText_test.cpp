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

}  // namespace
