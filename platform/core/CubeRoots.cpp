#include "platform/core/CubeRoots.h"

#include <array>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// A step, shifted left by a multiple of three bits into [2^21, 2^24), starts at one of the multiples of
// 2^14 there: the table holds their cube roots, and the rest comes from the series of (1 + x)^(1/3) for
// x below 1/128.
constexpr int kTableShift = 14;
constexpr std::size_t kEntries = 1u << (24 - kTableShift);

struct Entry {
    double root = 0.0;     ///< of the start
    double inverse = 0.0;  ///< of the start, which turns the rest into x
};
using Table = std::array<Entry, kEntries>;

Table makeTable() {
    Table t;
    for (std::size_t i = kEntries / 8; i < kEntries; ++i) {
        const double start = static_cast<double>(i << kTableShift);
        t[i] = {std::cbrt(start), 1.0 / start};
    }
    return t;
}

const Table& table() {
    static const Table t = makeTable();
    return t;
}

float exact(std::uint32_t step) { return static_cast<float>(std::cbrt(CubeRoots::fractionOf(step))); }

}  // namespace

// The table's roots are the library's (within a unit in the last place), the series' tail after x^6 is
// below 10^-16 and its arithmetic a few units more: within 10^-15 of the true root, as is the library's
// own. A window of 10^-13 holds both, so a root whose window rounds to one float is the library's float.
// Elsewhere (step 0, and any root that close to a float's edge) the library is asked.
float CubeRoots::of(std::uint32_t step) {
    if (step == 0 || step >= kSteps) return exact(step);
    const int threes = (std::countl_zero(step) - 8) / 3;  // into [2^21, 2^24) by whole cube factors of 8
    const std::uint32_t scaled = step << (3 * threes);
    const std::size_t i = scaled >> kTableShift;
    const Table& t = table();
    const double x = static_cast<double>(scaled & ((1u << kTableShift) - 1)) * t[i].inverse;
    // In pairs of terms beside x^2 and x^4, not as one long chain of products.
    const double x2 = x * x;
    const double series = (1.0 + x * (1.0 / 3)) + x2 * ((-1.0 / 9 + x * (5.0 / 81)) +
                                                        x2 * ((-10.0 / 243 + x * (22.0 / 729)) + x2 * (-154.0 / 6561)));
    // cbrt(step / 2^24) = cbrt(scaled) / 2^threes / 2^8: a power of two, so exact.
    static constexpr double kDown[] = {0x1p-8, 0x1p-9, 0x1p-10, 0x1p-11, 0x1p-12, 0x1p-13, 0x1p-14, 0x1p-15};
    const double root = t[i].root * series * kDown[threes];
    const double window = root * 1e-13;
    const float low = static_cast<float>(root - window);
    return low == static_cast<float>(root + window) ? low : exact(step);
}

}  // namespace engine
