/*
 * Checks what ClearAllItems takes away and what it leaves alone: items and their list entries go,
 * while the plane, the score, running explosions and waiting spawn requests stay. Explosions end
 * by their own timer instead.
 */
#include "game/rules/ItemDestroyer.h"

#include "game/view/CloudsSpawner.h"
#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

class CleanupTest : public test::RunFixture {};

TEST_F(CleanupTest, ClearingRemovesEveryItemAndNothingElse) {
    startRun();
    ItemDestroyer::instance->ClearAllItems();  // an empty field
    EXPECT_TRUE(icons->SpawnedMissile.empty());

    makePlane({100, 0, 0});
    // Five units apart and far from the plane, so nothing touches and any change of score would
    // come from the clearing.
    for (int i = 0; i < 4; ++i) place(*missileTemplate, {i * 5.0f, 0, 0});
    place(*pointTemplate, {0, 0, 10});
    place(*bonusTemplate, {0, 0, 20});
    explosions->SpawnExplosion({0, 0, -10});
    frames(1);
    ItemDestroyer::instance->ClearAllItems();
    // The lists are empty at once; the objects are counted only after a further frame.
    EXPECT_TRUE(icons->SpawnedMissile.empty());
    EXPECT_TRUE(icons->SpawnedPoint.empty());
    EXPECT_TRUE(icons->SpawnedBonus.empty());
    frames(1);
    EXPECT_EQ(live<Missile>() + live<Point>() + live<ImmortalityBonus>(), 0u);
    EXPECT_EQ(liveExplosions(), 1u) << "explosions are left to themselves";
    EXPECT_EQ(score->score, 0);
    EXPECT_TRUE(Plane::instance);
}

TEST_F(CleanupTest, ExplosionsRemoveThemselvesAfterTheirTimeOfGameTime) {
    explosions->SpawnExplosion({1, 0, 1});
    // Five seconds at time scale 0 must not use up the two seconds an explosion lives.
    Time::setTimeScale(0.0f);
    seconds(5.0f);
    Time::setTimeScale(1.0f);
    seconds(1.9f);
    EXPECT_EQ(liveExplosions(), 1u);
    seconds(0.2f);
    EXPECT_EQ(liveExplosions(), 0u);
}

TEST_F(CleanupTest, ARequestWaitingDuringAClearingIsStillServed) {
    startRun();
    makePlane();
    // The spawner's fields are set between beginBuild and endBuild, so it is fully configured when
    // the build ends.
    scene->beginBuild();
    SceneObject& o = scene->create("Spawner");
    auto& s = o.add<SpawnInPlaneRadius>();
    s.objectTypeSpawn = SpawnInPlaneRadius::ObjectTypeSpawn::points;
    s.spawnWhenTaken = true;
    s.spawnAtStart = false;
    s.points = {pointTemplate->ref()};
    scene->endBuild();
    s.CallSpawnItem(1.0f);
    // The clearing falls about 0.1 s into the one-second wait; another second then carries the
    // request past its due time.
    frames(5);
    ItemDestroyer::instance->ClearAllItems();
    seconds(1.0f);
    EXPECT_EQ(live<Point>(), 1u);
}

}  // namespace
