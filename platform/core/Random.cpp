#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Bearings.h"
#include "platform/core/Context.h"
#include "platform/core/CubeRoots.h"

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
    const std::uint32_t bearing = generator()() >> 8;  // the same bits as unit() takes
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    float x = 0.0f, y = 0.0f;
    Bearings::point(bearing, r, x, y);
    return Vec3{x, static_cast<float>(z), y};
}

Vec3 Random::insideUnitSphere() {
    const float radius = CubeRoots::of(generator()() >> 8);  // the same bits as unit() takes
    return onUnitSphere() * radius;
}

}  // namespace engine
