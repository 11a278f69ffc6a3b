#pragma once
#include <cstdint>

namespace engine {

/// Cube roots of the 2^24 fractions the random generator draws (fraction `step` is `step` / 2^24): the C
/// library's `cbrt` rounded to float, to the bit. A table of a thousand roots and a short series give them
/// several times faster than the library; where their small error could tip the rounding, the library decides.
class CubeRoots {
public:
    static constexpr std::uint32_t kSteps = 1u << 24;

    /// The fraction of `step` (below kSteps), as the random generator has always worked it out.
    static double fractionOf(std::uint32_t step) { return static_cast<double>(step) / static_cast<double>(kSteps); }
    /// `float(cbrt(fractionOf(step)))`.
    static float of(std::uint32_t step);
};

}  // namespace engine
