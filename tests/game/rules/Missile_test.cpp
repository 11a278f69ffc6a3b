/*
 * Checks a missile's steering, speed cap and contacts by stepping the fixture's scene and
 * comparing with worked-out numbers. Contacts come from the physics system and lead on to the
 * score, the popup, the explosions and the icon lists, so the tests read those managers to see
 * what a touch did.
 */
#include "game/rules/Missile.h"

#include <cmath>

#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

class MissileTest : public test::RunFixture {};

TEST_F(MissileTest, NoseTurnsTowardsThePlaneNoFasterThanItsSteeringPower) {
    // The plane stands still behind the missile; a missile without a body only turns.
    struct Case {
        float steeringPower;
        int framesToFace;  // ceil(pi / (power * 0.02))
    };
    for (const Case c : {Case{3.0f, 53}, Case{1.5f, 105}}) {
        // The missile starts facing +Z and the plane is at -Z, so it has to turn by pi, the
        // longest way there is.
        SceneObject& plane = makePlane({0, 0, -10});
        SceneObject& m = scene->create("Turner");
        m.add<Missile>().steeringPower = c.steeringPower;
        const auto facing = [&] {
            return glm::dot(m.transform().forward(),
                            glm::normalize(plane.transform().position() - m.transform().position()));
        };
        // One frame short, both cases have turned 3.12 rad (52 * 0.06 or 104 * 0.03) and still
        // lack about 0.02.
        frames(c.framesToFace - 1);
        EXPECT_LT(facing(), 0.9999f) << c.steeringPower;
        // Rounding can push the dot product slightly past 1, where acos would give NaN.
        EXPECT_NEAR(std::acos(std::clamp(facing(), -1.0f, 1.0f)), kPi - (c.framesToFace - 1) * c.steeringPower * kFrame,
                    1e-3f);
        frames(1);
        EXPECT_NEAR(facing(), 1.0f, 1e-6f) << "the last step lands exactly on the plane";
        // With the target exactly behind, many axes would do for the turn; only the vertical one
        // keeps the missile upright.
        EXPECT_NEAR(m.transform().up().y, 1.0f, 1e-5f) << "stays upright";
        scene->destroy(plane);
        scene->destroy(m);
        frames(1);
    }
}

TEST_F(MissileTest, SpeedIsCappedAtTheStartOfEveryFrame) {
    // Far enough not to be reached: 100 frames of 0.1 s at 7.5 units per second cover at most
    // about 75 units.
    makePlane({0, 0, 500});
    for (const float cap : {7.5f, 3.0f}) {
        SceneObject& m = place(*missileTemplate, {0, 0, 0});
        m.get<Missile>()->maxVelocity = cap;
        auto* body = m.get<Rigidbody>();
        float fastest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            frames(1, 0.1f);  // several steps per frame may push above the cap in between
            fastest = std::max(fastest, glm::length(body->velocity));
        }
        EXPECT_LE(fastest, cap + 1e-4f);
        // The missile must also come up to the cap, or one that hardly moves would pass the check
        // above.
        EXPECT_GT(fastest, cap - 1e-3f);
        scene->destroy(m);
        frames(1);
    }
}

TEST_F(MissileTest, TwoMissilesThatTouchExplodeOnceEachAndScoreFiveEach) {
    startRun();
    // Held by Ref because both objects are gone after the frame; a Ref then tests false, while a
    // plain reference would dangle.
    Ref<SceneObject> a = place(*missileTemplate, {0, 0, 0}).ref();
    Ref<SceneObject> b = place(*missileTemplate, {0.2f, 0, 0}).ref();
    frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Each missile adds its own five for the one contact, and the popup shows the sum.
    EXPECT_EQ(score->score, 10);
    EXPECT_EQ(liveExplosions(), 2u);
    EXPECT_TRUE(icons->SpawnedMissile.empty());
    EXPECT_TRUE(popupText->enabled());
    EXPECT_EQ(popupText->text, "+10");
    frames(5);
    EXPECT_EQ(score->score, 10) << "no second contact from the same pair";
    EXPECT_EQ(liveExplosions(), 2u);
}

// The other object has just a tag and a collider. Tagged "Player" it sets the missile off even
// without a Plane component, and no case scores.
TEST_F(MissileTest, WhatATouchDoesDependsOnlyOnTheOtherSidesTag) {
    struct Case {
        std::string tag;
        bool missileExplodes;
        int score;
    };
    const Case cases[] = {{"Player", true, 0}, {"Untagged", false, 0}, {"Point", false, 0}};
    for (const Case& c : cases) {
        SceneObject& other = scene->create("Other");
        other.tag = c.tag;
        other.add<CircleCollider>();
        Ref<SceneObject> m = place(*missileTemplate, {0, 0, 0.3f}).ref();
        frames(1);
        EXPECT_EQ(!m, c.missileExplodes) << c.tag;
        EXPECT_EQ(score->score, c.score) << c.tag;
        EXPECT_EQ(liveExplosions(), c.missileExplodes ? 1u : 0u) << c.tag;
        scene->destroy(other);
        scene->destroy(m);
        // Longer than the explosion's two seconds, so the next case counts from zero.
        seconds(3.0f);  // explosions clear themselves
    }
}

TEST_F(MissileTest, WithoutAPlaneMissilesCoastStraightAndStillScoreOnEachOther) {
    SceneObject& m = place(*missileTemplate, {0, 0, 0});
    // A quarter turn about the vertical points the nose from +Z to +X, so coasting shows in x
    // while z stays at 0.
    m.transform().localRotation = angleAxisDegrees(90.0f, kUp);
    seconds(1.0f);
    EXPECT_NEAR(m.transform().forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(m.transform().position().z, 0.0f, 1e-4f);
    EXPECT_GT(m.transform().position().x, 1.0f);
    // The newcomer is not rotated, so half a length and half a width, 0.5 + 0.15, exceed the 0.3
    // between them and they overlap at once.
    place(*missileTemplate, m.transform().position() + Vec3{0.3f, 0, 0});
    frames(1);
    EXPECT_EQ(score->score, 10);
}

}  // namespace
