#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Context.h"

namespace engine {
namespace {

MersenneTwister& generator() { return Context::current().random().bits; }

// Uniform float in [0, 1) built from the generator's bits, independent of library distributions.
double unit() { return static_cast<double>(generator()() >> 8) / static_cast<double>(1u << 24); }

}  // namespace

void Random::seed(std::uint32_t seed) { generator().seed(seed); }

std::int32_t Random::range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(unit() * static_cast<double>(span)));
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + static_cast<float>(unit()) * (maxInclusive - minInclusive);
}

float Random::value() { return static_cast<float>(unit()); }

Vec3 Random::onUnitSphere() {
    // Uniform height and bearing give a uniform point on the sphere (Archimedes).
    const double z = 2.0 * unit() - 1.0;
    const double phi = 2.0 * 3.14159265358979323846 * unit();
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return Vec3{static_cast<float>(r * std::cos(phi)), static_cast<float>(z), static_cast<float>(r * std::sin(phi))};
}

Vec3 Random::insideUnitSphere() {
    const double radius = std::cbrt(unit());
    return onUnitSphere() * static_cast<float>(radius);
}

}  // namespace engine
