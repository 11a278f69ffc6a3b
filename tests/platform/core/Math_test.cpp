#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "platform/core/Context.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace engine;

TEST(Math, PositiveYawTurnsTheNoseTowardsWorldRight) {
    const Vec3 f = angleAxisDegrees(90.0f, kUp) * kForward;
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.z, 0.0f, 1e-6f);
}

TEST(Math, LookRotationPointsForwardWithUpNearWorldUp) {
    const Quat q = lookRotation({1, 0, 1});
    const Vec3 f = q * kForward, u = q * kUp;
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(u.y, 1.0f, 1e-5f);
}

TEST(Math, RotateTowardsIsBoundedAndLandsExactly) {
    const Vec3 away{0, 0, -1};
    const Vec3 step = rotateTowards(kForward, away, 0.5f);
    EXPECT_NEAR(std::acos(glm::dot(step, kForward)), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(step), 1.0f, 1e-6f);
    EXPECT_EQ(rotateTowards(kForward, Vec3{0, 0, 7}, 0.1f), kForward);
    const Vec3 target = glm::normalize(Vec3{1, 0, 1});
    EXPECT_EQ(rotateTowards(kForward, Vec3{1, 0, 1}, 1.0f), target);
}

TEST(Math, MoveTowardsLandsExactlyWithinReach) {
    EXPECT_EQ(moveTowards(1.0f, 0.0f, 3.3f), 0.0f);
    EXPECT_EQ(moveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(moveTowards(Vec2{0, 0}, Vec2{3, 4}, 5.0f), Vec2(3, 4));
    EXPECT_EQ(moveTowards(Vec2{0, 0}, Vec2{3, 4}, 2.5f), Vec2(1.5f, 2.0f));
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndSpheresAreUnit) {
    engine::Context context;
    Random::seed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::range(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        sawLow |= v == 1;
        sawHigh |= v == 9;
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(99);
    const Vec3 a = Random::onUnitSphere();
    Random::seed(99);
    EXPECT_EQ(Random::onUnitSphere(), a);
}
