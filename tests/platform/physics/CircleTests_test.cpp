#include "platform/physics/CircleTests.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

using namespace engine;

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

/// Placements of every kind: turned or not, centres on and off the body, pairs that just touch, just miss,
/// sit on one another or far apart; both routines must say the same of each.
TEST(CircleTests, AnswerAsBox2DsOwnRoutinesDoToTheBit) {
    std::mt19937 random(77);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int touching = 0, near = 0;
    for (int i = 0; i < 200000; ++i) {
        b2CircleShape a, b;
        a.m_radius = uniform(0.005f, 3.0f);
        b.m_radius = uniform(0.005f, 3.0f);
        if (i % 3 == 0) a.m_p.Set(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
        if (i % 5 == 0) b.m_p.Set(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
        b2Transform xfA(b2Vec2(uniform(-500.0f, 500.0f), uniform(-500.0f, 500.0f)), b2Rot(uniform(-7.0f, 7.0f)));
        // B's centre at a distance of about the sum of the radii, nudged by a few units in the last place.
        const float along = uniform(-3.2f, 3.2f);
        float gap = a.m_radius + b.m_radius;
        for (int k = std::uniform_int_distribution<int>(-6, 6)(random); k != 0; k += k > 0 ? -1 : 1)
            gap = std::nextafter(gap, k > 0 ? 1e9f : -1e9f);
        if (i % 11 == 0) gap = uniform(0.0f, 1e-6f);  // nearly on top of each other
        if (i % 13 == 0) gap = uniform(0.0f, 20.0f);
        const b2Vec2 centreA = b2Mul(xfA, a.m_p);
        const b2Rot turnB(uniform(-7.0f, 7.0f));
        const b2Vec2 want = centreA + gap * b2Vec2(std::cos(along), std::sin(along));
        const b2Transform xfB(want - b2Mul(turnB, b.m_p), turnB);

        const bool theirs = b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
        ASSERT_EQ(circlesOverlap(a, xfA, b, xfB), theirs) << "pair " << i;
        touching += theirs;
        near += std::fabs(b2Distance(centreA, b2Mul(xfB, b.m_p)) - (a.m_radius + b.m_radius)) < 1e-5f;

        b2AABB ours, library;
        circleBox(ours, a, xfA);
        a.ComputeAABB(&library, xfA, 0);
        ASSERT_EQ(bits(ours.lowerBound.x), bits(library.lowerBound.x)) << "box " << i;
        ASSERT_EQ(bits(ours.lowerBound.y), bits(library.lowerBound.y)) << "box " << i;
        ASSERT_EQ(bits(ours.upperBound.x), bits(library.upperBound.x)) << "box " << i;
        ASSERT_EQ(bits(ours.upperBound.y), bits(library.upperBound.y)) << "box " << i;
    }
    // Both answers and the edge between them must have been met often.
    EXPECT_GT(touching, 40000);
    EXPECT_LT(touching, 160000);
    EXPECT_GT(near, 50000);
}

}  // namespace
