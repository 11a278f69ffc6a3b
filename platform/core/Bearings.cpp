#include "platform/core/Bearings.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

/// cos and sin of the 256 turns of one level: a bearing's step is three bytes, each a level finer.
struct Level {
    std::array<double, 256> cos, sin;
};

std::array<Level, 3> makeLevels() {
    std::array<Level, 3> levels{};
    double fraction = 1.0 / 256.0;  // of a full turn, per unit of the level's byte
    for (Level& level : levels) {
        for (int i = 0; i < 256; ++i) {
            const double angle = 2.0 * 3.14159265358979323846 * (static_cast<double>(i) * fraction);
            level.cos[static_cast<std::size_t>(i)] = std::cos(angle);
            level.sin[static_cast<std::size_t>(i)] = std::sin(angle);
        }
        fraction /= 256.0;
    }
    return levels;
}

const std::array<Level, 3>& levels() {
    static const std::array<Level, 3> tables = makeLevels();
    return tables;
}

/// The library's way, which the result must match.
void exact(std::uint32_t step, double radius, float& x, float& y) {
    const double angle = Bearings::angleOf(step);
    x = static_cast<float>(radius * std::cos(angle));
    y = static_cast<float>(radius * std::sin(angle));
}

/// `v` rounded to float, when every number within `window` of it rounds the same; otherwise false.
bool settled(double v, double window, float& out) {
    const float low = static_cast<float>(v - window);
    if (!(window > 0.0) || low != static_cast<float>(v + window)) return false;
    out = low;
    return true;
}

}  // namespace

// The sum of the three levels' angles, by the angle-sum rules, differs from the library's cos and sin of
// the bearing by a few parts in 10^15 of the radius (the tables' and the bearing's own rounding, each a
// unit in the last place, and a dozen products); the library's results are within a unit of the true
// values. A window of 10^-14 of the radius (and 10^-15 of the value) holds both, so a value whose window
// rounds to one float is the library's float. Elsewhere (about one bearing in ten million, and every
// bearing on an axis, where a zero's sign matters) the library is asked.
void Bearings::point(std::uint32_t step, double radius, float& x, float& y) {
    const auto& l = levels();
    const std::size_t a = (step >> 16) & 0xffu, b = (step >> 8) & 0xffu, c = step & 0xffu;
    const double cosAB = l[0].cos[a] * l[1].cos[b] - l[0].sin[a] * l[1].sin[b];
    const double sinAB = l[0].sin[a] * l[1].cos[b] + l[0].cos[a] * l[1].sin[b];
    const double cosine = cosAB * l[2].cos[c] - sinAB * l[2].sin[c];
    const double sine = sinAB * l[2].cos[c] + cosAB * l[2].sin[c];
    const double px = radius * cosine, py = radius * sine;
    const double reach = radius * 1e-14;
    if (step >= kSteps || !settled(px, reach + std::fabs(px) * 1e-15, x) ||
        !settled(py, reach + std::fabs(py) * 1e-15, y))
        exact(step, radius, x, y);
}

}  // namespace engine
