#pragma once
#include <cstdint>

namespace engine {

/// Points on a circle at the 2^24 bearings the random generator draws (bearing `step` is `step` / 2^24 of a
/// full turn): each coordinate is the C library's `radius * cos` and `radius * sin` of that bearing, rounded
/// to float, to the bit. Tables of a few hundred angles give them several times faster than the library;
/// where the tables' small error could tip the rounding, the library's own functions decide.
class Bearings {
public:
    static constexpr std::uint32_t kSteps = 1u << 24;

    /// The bearing of `step` (below kSteps) in radians, as the random generator has always worked it out.
    static double angleOf(std::uint32_t step) {
        return 2.0 * 3.14159265358979323846 * (static_cast<double>(step) / static_cast<double>(kSteps));
    }
    /// `float(radius * cos(angleOf(step)))` and `float(radius * sin(angleOf(step)))`, for a radius from 0 to 1.
    static void point(std::uint32_t step, double radius, float& x, float& y);
};

}  // namespace engine
