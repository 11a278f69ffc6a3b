#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <numbers>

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

/// The heading of a forward vector in the play plane, in radians from +Z towards +X.
float headingOf(const Vec3& f) { return std::atan2(f.x, f.z); }

TEST(Math, YawTowardsTurnsAsRotateTowardsThenLookRotation) {
    // Against the turn worked out in double precision, and the general pair (whose acos is coarse near 0).
    engine::Context context;
    Random::seed(3);
    for (int i = 0; i < 20000; ++i) {
        const float fromDegrees = Random::range(-180.0f, 180.0f);
        const Quat from = angleAxisDegrees(fromDegrees, kUp);
        const Vec3 target{Random::range(-50.0f, 50.0f), Random::range(-5.0f, 5.0f), Random::range(-50.0f, 50.0f)};
        const float most = Random::range(0.0f, 0.3f);
        const Quat planar = yawTowards(from, target, most);
        ASSERT_EQ(planar.x, 0.0f);
        ASSERT_EQ(planar.z, 0.0f);
        ASSERT_NEAR(glm::length(planar), 1.0f, 1e-6f);

        const double start = std::atan2(static_cast<double>((from * kForward).x), (from * kForward).z);
        const double left = std::remainder(std::atan2(target.x, target.z) - start, 2.0 * std::numbers::pi);
        const double want = start + std::clamp(left, -static_cast<double>(most), static_cast<double>(most));
        const Vec3 b = planar * kForward;
        ASSERT_NEAR(std::remainder(std::atan2(b.x, b.z) - want, 2.0 * std::numbers::pi), 0.0, 2e-6) << i;

        const Vec3 a = lookRotation(rotateTowards(from * kForward, {target.x, 0.0f, target.z}, most)) * kForward;
        ASSERT_NEAR(a.x, b.x, 1e-3f) << i;
        ASSERT_NEAR(a.z, b.z, 1e-3f) << i;
    }
}

TEST(Math, YawTowardsIsBoundedLandsOnTheTargetAndStaysUnitTurnAfterTurn) {
    struct Case {
        float fromDegrees;
        Vec3 target;
        float most;
        float expectDegrees;
    };
    const Case cases[] = {
        {0, {1, 0, 1}, 1.0f, 45},                    // within reach: lands on the target's heading
        {0, {1, 0, 1}, 0.1f, 5.729578f},             // out of reach: turns by the most, towards +X
        {0, {-1, 0, 1}, 0.1f, -5.729578f},           // the other side
        {170, {-1, 0, -1}, 0.2f, 170 + 11.459156f},  // across the ±180° seam, the short way
        {0, {0, 0, -3}, 0.5f, 28.647890f},           // straight behind: either way, by the most
        {30, {0, 0, 0}, 0.5f, 30},                   // no target: no turn
        {30, {5, 0, 0}, 0.0f, 30},                   // no turn allowed
        {0, {0, 0, -3}, 7.0f, 180},                  // more than half a turn allowed: lands
    };
    for (const Case& c : cases) {
        const Quat q = yawTowards(angleAxisDegrees(c.fromDegrees, kUp), c.target, c.most);
        const float got = headingOf(q * kForward) * kRad2Deg;
        const float want = std::remainder(c.expectDegrees, 360.0f);
        EXPECT_NEAR(std::remainder(got - want, 360.0f), 0.0f, 1e-3f)
            << c.fromDegrees << " -> " << c.target.x << "," << c.target.z << " by " << c.most;
    }

    // Chasing a target that circles for a long time keeps the rotation a unit turn about +Y.
    Quat q = identityRotation();
    for (int i = 0; i < 100000; ++i) {
        const float t = static_cast<float>(i) * 0.01f;
        q = yawTowards(q, Vec3{std::cos(t), 0.0f, std::sin(t * 1.7f)}, 0.05f);
    }
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);

    // A tilted rotation is turned the general way and comes out upright.
    const Quat tilted = yawTowards(angleAxisDegrees(20.0f, kRight), Vec3{1, 0, 0}, 4.0f);
    EXPECT_NEAR((tilted * kForward).x, 1.0f, 1e-5f);
    EXPECT_NEAR((tilted * kUp).y, 1.0f, 1e-5f);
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
