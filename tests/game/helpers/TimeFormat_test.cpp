/*
 * Checks the texts that Timer and Util make from a number of seconds, with plain tables of input
 * and expected output and no scene. Both FloatToTime functions must agree on the shared patterns,
 * and differ only on "custom".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/helpers/Util.h"
#include "game/rules/Timer.h"

struct PatternCase {
    float t;
    const char* format;
    const char* expected;
};

// Parts are cut, not rounded: 59.999 gives 0:59.99 and 5.25 gives 5.2. The largest part does not
// wrap, so 3600 s reads 60:00 and 125.7 s without minutes stays 125.7. A pattern must match
// exactly; one trailing space already gives "error".
TEST(TimeFormat, PatternsFloorEveryPartAndUnknownPatternsSayError) {
    const PatternCase cases[] = {
        {65.5f, "0:00.00", "1:05.50"},  {65.5f, "0:00.0", "1:05.5"},  {65.5f, "0:00.000", "1:05.500"},
        {65.5f, "#0:00", "1:05"},       {65.5f, "#00:00", "01:05"},   {65.5f, "00.00", "65.50"},
        {65.5f, "#0:00.00", "1:05.50"}, {5.25f, "#0.0", "5.2"},       {5.25f, "00.0", "05.2"},
        {5.25f, "00.000", "05.250"},    {5.25f, "#00.000", "05.250"}, {59.999f, "0:00.00", "0:59.99"},
        {125.7f, "00.0", "125.7"},      {0.5f, "00.00", "00.50"},     {3600.0f, "#0:00", "60:00"},
        {0.0f, "#0:00", "0:00"},        {65.5f, "", "error"},         {65.5f, "0:00", "error"},
        {65.5f, "0:00.00 ", "error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Timer::FloatToTime(c.t, c.format), c.expected) << c.t << " " << c.format;
        EXPECT_EQ(Util::FloatToTime(c.t, c.format), c.expected) << c.t << " " << c.format;
    }
}

// 3725 s is 1 * 3600 + 2 * 60 + 5, hence 01:02:05.
TEST(TimeFormat, CustomIsHoursMinutesSecondsAndOnlyUtilKnowsIt) {
    EXPECT_EQ(Util::FloatToTime(65.5f, "custom"), "00:01:05");
    EXPECT_EQ(Util::FloatToTime(3725.0f, "custom"), "01:02:05");
    EXPECT_EQ(Timer::FloatToTime(65.5f, "custom"), "error");
}

// Hours appear only from 3600 s on, and the leading part is not padded. Negative values are cut
// towards zero behind a single sign: -5.5 gives -0:05, not -0:06.
TEST(TimeFormat, DurationsReadAsAClockWithTwoDigitMinutesAndSeconds) {
    const struct {
        float seconds;
        const char* expected;
    } cases[] = {
        {125.7f, "2:05"},     {3725.0f, "1:02:05"},   {59.9f, "0:59"},  {0.0f, "0:00"},         {3599.0f, "59:59"},
        {3600.0f, "1:00:00"}, {36000.0f, "10:00:00"}, {-5.5f, "-0:05"}, {-3725.0f, "-1:02:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::getDurationString(c.seconds), c.expected) << c.seconds;
}

// Converting such floats straight to an integer is undefined in C++; 1e30 is finite but exceeds
// even 64 bits. Only some text is required, not a particular one.
TEST(TimeFormat, NonFiniteAndHugeValuesGiveTextNotACrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float t : {nan, inf, -inf, 1e30f}) {
        EXPECT_FALSE(Util::getDurationString(t).empty());
        EXPECT_FALSE(Util::FloatToTime(t, "custom").empty());
        EXPECT_FALSE(Timer::FloatToTime(t, "0:00.00").empty());
    }
}
