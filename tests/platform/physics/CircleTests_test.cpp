#include "platform/physics/CircleTests.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

using namespace engine;

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

testing::AssertionResult sameBox(const b2AABB& a, const b2AABB& b) {
    if (bits(a.lowerBound.x) == bits(b.lowerBound.x) && bits(a.lowerBound.y) == bits(b.lowerBound.y) &&
        bits(a.upperBound.x) == bits(b.upperBound.x) && bits(a.upperBound.y) == bits(b.upperBound.y))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the boxes differ";
}

/// Two placed circles.
struct Pair {
    b2CircleShape a, b;
    b2Transform xfA, xfB;
};

/// Placements of every kind: turned or not, centres on and off the body, pairs that just touch or just miss
/// (a few units in the last place either side of the sum of the radii), on one another, or far apart.
Pair anyPair(std::mt19937& random, int i) {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    Pair p;
    p.a.m_radius = uniform(0.005f, 3.0f);
    p.b.m_radius = uniform(0.005f, 3.0f);
    if (i % 3 == 0) p.a.m_p.Set(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
    if (i % 5 == 0) p.b.m_p.Set(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
    p.xfA.Set(b2Vec2(uniform(-500.0f, 500.0f), uniform(-500.0f, 500.0f)), uniform(-7.0f, 7.0f));
    float gap = p.a.m_radius + p.b.m_radius;
    const int nudges = std::uniform_int_distribution<int>(-6, 6)(random);
    for (int k = 0; k < std::abs(nudges); ++k) gap = std::nextafter(gap, nudges > 0 ? 1e9f : -1e9f);
    if (i % 11 == 0) gap = uniform(0.0f, 1e-6f);
    if (i % 13 == 0) gap = uniform(0.0f, 20.0f);
    const float along = uniform(-3.2f, 3.2f);
    const b2Rot turnB(uniform(-7.0f, 7.0f));
    const b2Vec2 centreB = b2Mul(p.xfA, p.a.m_p) + gap * b2Vec2(std::cos(along), std::sin(along));
    p.xfB = b2Transform(centreB - b2Mul(turnB, p.b.m_p), turnB);
    return p;
}

TEST(CircleTests, AnswerAsBox2DsOwnRoutinesDoToTheBit) {
    std::mt19937 random(77);
    int touching = 0, near = 0;
    for (int i = 0; i < 200000; ++i) {
        const Pair p = anyPair(random, i);
        const bool theirs = b2TestOverlap(&p.a, 0, &p.b, 0, p.xfA, p.xfB);
        ASSERT_EQ(circlesOverlap(p.a, p.xfA, p.b, p.xfB), theirs) << "pair " << i;
        touching += theirs;
        const float apart = b2Distance(b2Mul(p.xfA, p.a.m_p), b2Mul(p.xfB, p.b.m_p));
        near += std::fabs(apart - (p.a.m_radius + p.b.m_radius)) < 1e-5f;

        b2AABB ours, library;
        circleBox(ours, p.a, p.xfA);
        p.a.ComputeAABB(&library, p.xfA, 0);
        ASSERT_TRUE(sameBox(ours, library)) << "pair " << i;
    }
    // Both answers and the edge between them must have been met often.
    EXPECT_GT(touching, 40000);
    EXPECT_LT(touching, 160000);
    EXPECT_GT(near, 50000);
}

}  // namespace
