#pragma once
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/MersenneTwister.h"

namespace engine {

/// The random generator's state; one per engine context, seeded once per run so that headless runs repeat.
struct RandomGenerator {
    MersenneTwister bits{20261223u};
};

/// The engine's shared uniform random generator, seeded once per run so that headless runs repeat.
class Random {
public:
    static void seed(std::uint32_t seed);
    /// Whole number from `minInclusive` up to `maxExclusive` − 1; `minInclusive` when the range is empty.
    static std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive);
    /// Float from `minInclusive` to `maxInclusive`.
    static float range(float minInclusive, float maxInclusive);
    /// Float in 0..1.
    static float value();
    /// A point on the unit sphere, uniformly distributed.
    static Vec3 onUnitSphere();
    /// A point inside the unit ball, uniformly distributed.
    static Vec3 insideUnitSphere();
};

}  // namespace engine
