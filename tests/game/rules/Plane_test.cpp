/*
 * Follows the plane through missile hits, with and without protection, and checks the explosions,
 * the end of the run and the ring that marks the protection. Hits come either from missile
 * templates placed within reach, which take effect when a frame is stepped, or from calling the
 * hit method directly. Protection is timed in scaled seconds, so the tests step just short of its
 * end and then just past it.
 */
#include "game/rules/Plane.h"

#include "game/effects/ExplosionFlash.h"
#include "tests/game/RunFixture.h"

using namespace engine;
using State = VerdaxGameManager::GameState;

namespace {

class PlaneTest : public test::RunFixture {};

TEST_F(PlaneTest, AMissileEndsTheRunWithOneExplosionWhereThePlaneWas) {
    startRun();
    SceneObject& plane = makePlane({4, 0, 2});
    frames(1);
    // Two missiles at once: still one plane explosion and one game over.
    place(*missileTemplate, {4, 0, 2.2f});
    place(*missileTemplate, {4.2f, 0, 2});
    // Placing the missiles changes nothing yet; contact is dealt with in the next frame.
    EXPECT_TRUE(Plane::instance);
    frames(1);
    EXPECT_FALSE(Plane::instance);
    EXPECT_FALSE(CarMovementManager::instance);
    EXPECT_EQ(gm->gameState, State::gameover);
    EXPECT_EQ(liveExplosions(), 3u) << "one for the plane and one per missile";
    bool explosionAtPlane = false;
    for (Component* c : scene->all<ParticleSystem>())
        explosionAtPlane |= glm::length(c->transform().position() - Vec3{4, 0, 2}) < 1e-5f;
    // The missiles' explosions lie 0.2 away, far outside the 1e-5 tolerance, so only one at the
    // plane's own position can satisfy this.
    EXPECT_TRUE(explosionAtPlane);
    (void)plane;
}

TEST_F(PlaneTest, ThePlanesOwnExplosionIsTheLargeOneAFireballThatSwellsAndFades) {
    SceneObject& big = scene->createTemplate("PlaneExplosion");
    big.add<ParticleSystem>();
    auto& flash = big.add<ExplosionFlash>();
    // The sprite belongs to a child of the explosion template, and the spawned copy must refer to
    // its own child: the checks below read position, scale and visibility through that reference.
    flash.sprite = Ref<SpriteRenderer>(scene->createTemplate("Fireball", &big).add<SpriteRenderer>());
    explosions->planeExplosionEffect = big.ref();
    startRun();
    makePlane({4, 0, 2});
    place(*missileTemplate, {4, 0, 2.2f});
    frames(2);
    ASSERT_EQ(scene->all<ExplosionFlash>().size(), 1u) << "the plane's, and none for the missile";
    auto* fireball = static_cast<ExplosionFlash*>(scene->all<ExplosionFlash>().front())->sprite.get();
    ASSERT_TRUE(fireball);
    EXPECT_LT(glm::length(fireball->transform().position() - Vec3{4, 0, 2}), 1e-5f);
    const float early = fireball->transform().localScale.x;
    // The duration is read from the template's component. Half of it shows the growth; the full
    // length added afterwards takes the fireball well past its end.
    seconds(flash.seconds * 0.5f);
    EXPECT_GT(fireball->transform().localScale.x, early * 2.0f) << "it swells";
    EXPECT_TRUE(fireball->shown);
    seconds(flash.seconds);
    EXPECT_FALSE(fireball->shown) << "and is gone once faded";
    EXPECT_EQ(liveExplosions(), 2u) << "the missile's own explosion is the usual one";
}

TEST_F(PlaneTest, ABonusProtectsForItsTimeThenTheRingGoes) {
    makePlane();
    auto plane = Plane::instance;
    frames(1);
    EXPECT_FALSE(plane->invulnerabilityCircle->enabled());
    plane->TriggerInvulnerability();
    frames(1);
    EXPECT_TRUE(plane->isInvulnerable);
    EXPECT_TRUE(plane->invulnerabilityCircle->enabled());

    // A pause holds the protection.
    Time::setTimeScale(0.0f);
    // Ten seconds is twice the protection time, so a timer that ignored the time scale would have
    // run out here.
    seconds(10.0f);
    Time::setTimeScale(1.0f);
    EXPECT_TRUE(plane->isInvulnerable);

    // A missile meanwhile explodes on the plane and leaves it flying.
    Ref<SceneObject> m = place(*missileTemplate, {0, 0, 0.3f}).ref();
    // The direct call comes on top of the placed missile, so the protection has to hold against
    // both.
    plane->HitByMissile();
    frames(1);
    EXPECT_FALSE(m);
    EXPECT_TRUE(Plane::instance);

    // With the two single frames before it this makes about 4.83 s of running time; the next 0.2 s
    // crosses the five-second end.
    seconds(4.8f);
    EXPECT_TRUE(plane->isInvulnerable);
    seconds(0.2f);
    EXPECT_FALSE(plane->isInvulnerable);
    // The ring is checked a frame after the flag falls, as it was a frame after the flag rose.
    frames(1);
    EXPECT_FALSE(plane->invulnerabilityCircle->enabled());
}

TEST_F(PlaneTest, ALaterBonusIsNotCutShortByAnEarlierOne) {
    makePlane();
    auto plane = Plane::instance;
    plane->TriggerInvulnerability();
    seconds(3.0f);
    plane->TriggerInvulnerability();
    seconds(4.9f);  // the first bonus has run out by now
    // Now 7.9 s after the first bonus but 4.9 s after the second. If the end of the first still
    // cleared the flag, protection would have stopped at 5 s.
    EXPECT_TRUE(plane->isInvulnerable);
    seconds(0.2f);
    EXPECT_FALSE(plane->isInvulnerable);
}

TEST_F(PlaneTest, HitByMissileOnlyHurtsAVulnerablePlane) {
    startRun();
    makePlane();
    // Setting the flag directly starts no countdown, so it stays as set until the test clears it.
    Plane::instance->isInvulnerable = true;
    Plane::instance->HitByMissile();
    frames(1);
    EXPECT_TRUE(Plane::instance);
    EXPECT_EQ(gm->gameState, State::game);
    Plane::instance->isInvulnerable = false;
    Plane::instance->HitByMissile();
    frames(1);
    EXPECT_FALSE(Plane::instance);
    EXPECT_EQ(gm->gameState, State::gameover);
}

}  // namespace
