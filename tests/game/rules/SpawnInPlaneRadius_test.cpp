/*
 * Checks where, when and from which list the spawner creates missiles, points and bonuses. The
 * helper builds a spawner with a template of each kind and lets a test adjust it before its hooks
 * run. Spawns come from three sources: a request at the start, a repeating period, and explicit
 * calls with a delay. Each needs a run in progress, so much of the file steps time around the
 * start or end of a run and counts live objects. The last test feeds in unusable template lists
 * and counts the warnings.
 */
#include "game/rules/SpawnInPlaneRadius.h"

#include <functional>

#include "game/rules/Timer.h"
#include "game/settings/Difficulty.h"
#include "tests/game/RunFixture.h"

using namespace engine;
using Kind = SpawnInPlaneRadius::ObjectTypeSpawn;

namespace {

class SpawnerTest : public test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // Changed on the template, so the missiles copied from it start with the same zero speed.
        missileTemplate->get<Missile>()->SpeedMultiplier = 0.0f;  // they stay where they appear
    }
    // Builds one spawner with a template for each kind. The returned reference is valid only until
    // the spawner's object is destroyed.
    SpawnInPlaneRadius& makeSpawner(Kind kind, bool whenTaken, bool atStart,
                                    const std::function<void(SpawnInPlaneRadius&)>& configure = {}) {
        scene->beginBuild();  // fields first, hooks after
        SceneObject& o = scene->create("Spawner");
        auto& s = o.add<SpawnInPlaneRadius>();
        s.objectTypeSpawn = kind;
        s.spawnWhenTaken = whenTaken;
        s.spawnAtStart = atStart;
        s.missiles = {missileTemplate->ref()};
        s.points = {pointTemplate->ref()};
        s.bonus = {bonusTemplate->ref()};
        // Runs last, so a test can override any field set above, and still before the hooks see
        // them.
        if (configure) configure(s);
        scene->endBuild();
        return s;
    }
};

TEST_F(SpawnerTest, ItemsAppearOnTheCircleAroundThePlaneAtItsHeight) {
    startRun();
    SceneObject& plane = makePlane({3, 0.5f, -2});
    for (const float radius : {15.0f, 4.0f}) {
        auto& s = makeSpawner(Kind::points, true, false);
        // Set after the hooks have run, so the radius must be read when an item is spawned, not
        // once at creation.
        s.spawnRadius = radius;
        // Twenty requests without delay are all served in the single frame that follows, giving
        // twenty positions to check.
        for (int i = 0; i < 20; ++i) s.CallSpawnItem(0.0f);
        frames(1);
        ASSERT_EQ(icons->SpawnedPoint.size(), 20u);
        for (const auto& entry : icons->SpawnedPoint) {
            const Vec3 p = entry->transform().root().position();
            const Vec3 d = p - plane.transform().position();
            // Only x and z enter the distance, since the circle is horizontal; the height is
            // checked on its own in the next line.
            EXPECT_NEAR(glm::length(Vec2{d.x, d.z}), radius, 1e-4f);
            EXPECT_FLOAT_EQ(d.y, 0.0f);
            EXPECT_EQ(entry->transform().root().rotation(), identityRotation());
        }
        // The items and the spawner go before the next radius, otherwise the list would hold 40
        // entries in the second round and mix both circles.
        ItemDestroyer::instance->ClearAllItems();
        scene->destroy(s.object());
        frames(1);
    }
}

TEST_F(SpawnerTest, PeriodRunsFromLoadAndOnlyServesARun) {
    makePlane();
    makeSpawner(Kind::missiles, false, true);  // defaults: every 5 s, 2 s after the tick, one at start
    seconds(6.0f);
    EXPECT_EQ(live<Missile>(), 0u) << "nothing in the menu";
    startRun();
    frames(1);
    EXPECT_EQ(live<Missile>(), 0u);
    frames(1);
    EXPECT_EQ(live<Missile>(), 1u) << "the start request, in the frame after the run starts";
    // Ticks at 5 (menu, skipped), 10, 15 s after load; each item 2 s after its tick.
    seconds(5.9f);  // t = 11.94
    EXPECT_EQ(live<Missile>(), 1u);
    seconds(0.1f);  // t = 12.04
    EXPECT_EQ(live<Missile>(), 2u);
    // t = 17.04 s, just past the item due 2 s after the tick at 15 s.
    seconds(5.0f);
    EXPECT_EQ(live<Missile>(), 3u);
}

TEST_F(SpawnerTest, ARelaxedRunHoldsItsFirstMissileBackAndSkipsTheTicksDueBeforeIt) {
    PrefsStore::setInt(Difficulty::kSettingKey, 1);
    // The hold is taken from the difficulty settings instead of being written out, so the times
    // below follow it if it is tuned.
    const float hold = Difficulty::readAtRunStart(Difficulty::kFirstFlightsRuns).firstMissileSeconds;
    ASSERT_GT(hold, 5.0f) << "the story below needs the first tick's item (at 2 s) inside the hold";
    scene->beginBuild();
    scene->create("Clock").add<Timer>();  // the run's own clock, which the hold reads
    scene->endBuild();
    // Undoes the zero from the fixture: with a speed of 0 the scaled product checked at the end
    // would be 0 for any scale.
    missileTemplate->get<Missile>()->SpeedMultiplier = 20.0f;
    makePlane();
    // A short period: ticks every 2 s from load, each item 2 s after its tick (4, 6, 8 ... s).
    makeSpawner(Kind::missiles, false, true, [](SpawnInPlaneRadius& s) { s.secondsToSpawn = 2.0f; });
    startRun();
    seconds(hold - 0.1f);
    EXPECT_EQ(live<Missile>(), 0u) << "neither the start request nor the items due at 4 s";
    seconds(0.2f);
    EXPECT_EQ(live<Missile>(), 1u) << "the start request, once the hold is over";
    // Items fall due every 2 s, so a window of that length adds exactly one.
    seconds(2.0f);
    EXPECT_EQ(live<Missile>(), 2u) << "the period goes on as before";
    // The missiles of a relaxed run push with a share of the force.
    Missile* missile = scene->findObjectOfType<Missile>();
    ASSERT_NE(missile, nullptr);
    // The scale is applied to the spawned copy. Applied to the template it would carry over into
    // later spawns and multiply up.
    EXPECT_FLOAT_EQ(missile->SpeedMultiplier, 20.0f * Difficulty::current().missileForceScale);
    EXPECT_FLOAT_EQ(missileTemplate->get<Missile>()->SpeedMultiplier, 20.0f) << "the template stays as it was";
}

TEST_F(SpawnerTest, OnRequestOnlyAndEachKindFromItsOwnList) {
    makePlane();
    startRun();
    auto& points = makeSpawner(Kind::points, true, false);
    auto& bonus = makeSpawner(Kind::bonus, true, false);
    // Twenty seconds is four of the default five-second periods, enough for a period to show
    // itself if one were running.
    seconds(20.0f);
    EXPECT_EQ(live<Point>() + live<ImmortalityBonus>(), 0u) << "no period when spawned on request";
    points.CallSpawnItem(0.5f);
    bonus.CallSpawnItem(0.0f);
    // Between the two delays: the bonus asked for at 0 s is there, the point asked for at 0.5 s is
    // not. The next 0.3 s brings the total to 0.6 s.
    seconds(0.3f);
    EXPECT_EQ(live<ImmortalityBonus>(), 1u);
    EXPECT_EQ(live<Point>(), 0u);
    seconds(0.3f);
    EXPECT_EQ(live<Point>(), 1u);
    EXPECT_EQ(icons->SpawnedPoint.size(), 1u);
    EXPECT_EQ(icons->SpawnedBonus.size(), 1u);
    EXPECT_EQ(live<Missile>(), 0u);
}

TEST_F(SpawnerTest, ARequestWaitsForTheRunButDiesWithThePlane) {
    SceneObject& plane = makePlane();
    auto& s = makeSpawner(Kind::points, true, false);
    s.CallSpawnItem(1.0f);
    // Ten times the requested delay, and still nothing is spawned as long as no run has started.
    seconds(10.0f);
    EXPECT_EQ(live<Point>(), 0u);
    startRun();
    seconds(1.1f);
    EXPECT_EQ(live<Point>(), 1u) << "made in the menu, served in the run";

    s.CallSpawnItem(1.0f);
    // Gives the request two frames to get going, so that the plane disappears in the middle of its
    // delay.
    frames(2);
    scene->destroy(plane);  // the run ends during the delay
    gm->gameState = VerdaxGameManager::GameState::gameover;
    seconds(2.0f);
    // Still the one point from before: the second request was dropped, not postponed.
    EXPECT_EQ(live<Point>(), 1u);
    EXPECT_EQ(icons->SpawnedPoint.size(), 1u);
}

TEST_F(SpawnerTest, ABadTemplateListSkipsTheSpawnWithOneWarningAndTheRunGoesOn) {
    makePlane();
    startRun();
    // Each of these templates lacks one required part: the first has no Missile component, the
    // second no SpriteRenderer.
    SceneObject& noRule = scene->createTemplate("BareMissile");
    noRule.add<SpriteRenderer>();
    noRule.add<BoxCollider>();
    SceneObject& noPicture = scene->createTemplate("BlindPoint");
    noPicture.add<Point>();
    noPicture.add<CircleCollider>();
    struct Case {
        Kind kind;
        std::vector<Ref<SceneObject>> list;
        std::string warning;
    };
    const Case cases[] = {
        {Kind::missiles, {}, "warning: spawner 'Spawner' skipped a spawn of missiles: its template list is empty"},
        {Kind::missiles,
         {noRule.ref()},
         "warning: spawner 'Spawner' skipped a spawn of missiles: template 'BareMissile' has no Missile"},
        {Kind::points,
         {noPicture.ref()},
         "warning: spawner 'Spawner' skipped a spawn of points: template 'BlindPoint' has no SpriteRenderer"},
        {Kind::bonus,
         {Ref<SceneObject>{}},
         "warning: spawner 'Spawner' skipped a spawn of bonus: template 0 is missing"},
    };
    for (const Case& c : cases) {
        auto& s = makeSpawner(c.kind, false, true, [&](SpawnInPlaneRadius& sp) {
            sp.secondsToSpawn = 1.0f;
            sp.spawnSecondsOffset = 0.0f;
            // All three kinds get the faulty list, so the case applies whichever kind it names.
            sp.missiles = sp.points = sp.bonus = c.list;
        });
        frames(2);
        // The first warning comes from the start request.
        EXPECT_EQ(Log::count(c.warning), 1) << c.warning;
        seconds(1.1f);
        // The second comes from the tick at 1 s, which has no extra offset here; a failed spawn
        // does not stop the period.
        EXPECT_EQ(Log::count(c.warning), 2) << "the period goes on: " << c.warning;
        EXPECT_EQ(scene->objectCount(), 5u) << "managers, popup, plane and its ring, spawner: nothing spawned";
        // Without this the old spawner would keep ticking and add to the object count of the next
        // case.
        scene->destroy(s.object());
        frames(1);
    }
}

}  // namespace
