/*
 * Turns a float count of seconds into text. Both public functions first reduce the float to whole
 * numbers through whole or whole32, which saturate instead of overflowing, and then join the
 * pieces with padded. Fractions are cut off, not rounded, so a displayed time never runs ahead of
 * a positive input. The functions share no state.
 */
#include "game/helpers/TimeFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace timeformat {
namespace {

// Float to whole number without undefined behaviour for NaN or values beyond the range.
std::int64_t whole(float v) {
    if (std::isnan(v)) return 0;
    // The limit lies below the largest 64-bit value, about 9.22e18, so the casts and a later
    // change of sign both fit.
    constexpr float kLimit = 9.0e18f;
    if (v >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (v <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(v);
}

// Values outside the 32-bit range stop at its nearest end, and NaN becomes 0 through whole.
std::int32_t whole32(float v) {
    const std::int64_t w = whole(v);
    if (w > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (w < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(w);
}

// A whole number with at least `digits` digits, the sign in front of the zeros.
std::string padded(std::int64_t v, int digits) {
    // The width applies to the magnitude alone: -5 with two digits gives "-05". Longer numbers are
    // not shortened.
    const std::string body = fmt::format("{:0{}}", v < 0 ? -v : v, digits);
    return v < 0 ? "-" + body : body;
}

struct Parts {
    std::int64_t minutes, seconds, totalSeconds, hundredths, tenths, thousandths;
};

// For 75.25 this gives 1 minute, 15 seconds, 75 total seconds, 25 hundredths, 2 tenths and 250
// thousandths. The three fractions are alternatives at different precision, not parts to be added
// together.
Parts split(float t) {
    return Parts{whole(std::floor(t / 60.0f)),
                 whole(std::fmod(std::floor(t), 60.0f)),
                 whole(std::floor(t)),
                 whole(std::floor(std::fmod(t * 100.0f, 100.0f))),
                 whole(std::floor(std::fmod(t * 10.0f, 10.0f))),
                 whole(std::floor(std::fmod(t * 1000.0f, 1000.0f)))};
}

}  // namespace

std::string byPattern(float t, const std::string& format) {
    const Parts p = split(t);
    const auto join = [](std::int64_t a, int da, std::int64_t b, int db) {
        return padded(a, da) + ":" + padded(b, db);
    };
    // The seconds-only patterns read as seconds and a fraction: all the seconds, a point, the fraction.
    const auto secondsAnd = [&p](int digits, std::int64_t fraction, int fractionDigits) {
        return padded(p.totalSeconds, digits) + "." + padded(fraction, fractionDigits);
    };
    // Patterns are matched as whole strings, so a new one needs its own branch. The minutes are
    // not wrapped at 60: 3725 seconds under "#0:00" reads "62:05".
    if (format == "0:00.00" || format == "#0:00.00")
        return join(p.minutes, 1, p.seconds, 2) + "." + padded(p.hundredths, 2);
    if (format == "0:00.0" || format == "#0:00.0") return join(p.minutes, 1, p.seconds, 2) + "." + padded(p.tenths, 1);
    if (format == "0:00.000" || format == "#0:00.000")
        return join(p.minutes, 1, p.seconds, 2) + "." + padded(p.thousandths, 3);
    if (format == "#0:00") return join(p.minutes, 1, p.seconds, 2);
    if (format == "#00:00") return join(p.minutes, 2, p.seconds, 2);
    if (format == "00.00") return secondsAnd(2, p.hundredths, 2);
    // The two patterns differ only in the least number of digits: 5.5 gives "05.5" with the first
    // and "5.5" with the second.
    if (format == "00.0" || format == "#0.0") return secondsAnd(format == "00.0" ? 2 : 1, p.tenths, 1);
    if (format == "00.000" || format == "#00.000") return secondsAnd(2, p.thousandths, 3);
    if (format == "custom") {
        const std::int64_t whole_t = whole(t);
        const std::int64_t hours = whole_t / 3600;
        // Taking the remainder of an hour first keeps the minutes below 60: 3725 leaves 125, hence
        // 2 minutes, and the result is "01:02:05".
        const std::int64_t minutes = whole(std::fmod(t, 3600.0f)) / 60;
        const std::int64_t secs = whole_t % 60;
        return padded(hours, 2) + ":" + padded(minutes, 2) + ":" + padded(secs, 2);
    }
    return "error";
}

std::string duration(float seconds) {
    // Cutting to whole seconds first means 3599.9 still reads "59:59", and -0.5 becomes 0 and
    // loses its sign.
    const std::int32_t n = whole32(seconds);
    const std::int64_t minutes = whole(std::fmod(seconds, 3600.0f)) / 60;
    const std::int64_t secs = n % 60;
    // A clock's reading: minutes and seconds of two digits under the leading figure, one sign in front.
    const std::string sign = n < 0 ? "-" : "";
    // Division and remainder keep the sign in C++, so -75 yields -1 minute and -15 seconds;
    // dropping both signs leaves "-1:15".
    const auto two = [](std::int64_t v) { return padded(v < 0 ? -v : v, 2); };
    const std::int64_t hours = n / 3600;
    if (hours == 0) return sign + std::to_string(minutes < 0 ? -minutes : minutes) + ":" + two(secs);
    return sign + std::to_string(hours < 0 ? -hours : hours) + ":" + two(minutes) + ":" + two(secs);
}

}  // namespace timeformat
