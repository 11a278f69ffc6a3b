/*
 * Covers what the plane gains from points and bonuses, what a missile does to them, and the timing
 * of the score pop-up. The fixture adds a spawner that serves points on request only and registers
 * it with the spawner manager, so that a taken point can ask for its successor. The tests then
 * place copies of templates near the plane and step frames or seconds.
 */
#include "game/effects/Plus10Text.h"
#include "game/rules/ImmortalityBonus.h"
#include "game/rules/Point.h"
#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

class PickupsTest : public test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        scene->beginBuild();  // fields first, hooks after
        SceneObject& o = scene->create("Spawners");
        coins = &o.add<SpawnInPlaneRadius>();
        coins->objectTypeSpawn = SpawnInPlaneRadius::ObjectTypeSpawn::points;
        coins->spawnWhenTaken = true;
        coins->spawnAtStart = false;
        coins->points = {pointTemplate->ref()};
        o.add<SpawnerManager>().coinspawner = Ref<SpawnInPlaneRadius>(coins);
        scene->endBuild();
        startRun();
    }
    SpawnInPlaneRadius* coins = nullptr;
};

TEST_F(PickupsTest, APointGivesOneStoredCoinTenScoreAndAsksForTheNext) {
    SceneObject& plane = makePlane();
    frames(1);
    Ref<SceneObject> point = place(*pointTemplate, {0, 0, 0.5f}).ref();
    frames(1);
    EXPECT_FALSE(point);
    EXPECT_EQ(score->specialPoints, 1);
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 1);
    EXPECT_EQ(score->score, 10);
    EXPECT_TRUE(icons->SpawnedPoint.empty());
    // Checks at about 1.9 s and 2.1 s bracket the successor's delay: nothing before two seconds,
    // one point after.
    seconds(1.9f);
    EXPECT_EQ(live<Point>(), 0u);
    seconds(0.2f);
    ASSERT_EQ(icons->SpawnedPoint.size(), 1u);
    const Vec3 d = icons->SpawnedPoint.front()->transform().root().position() - plane.transform().position();
    // The fixture sets no radius, so 15 is the spawner's own default distance from the plane.
    EXPECT_NEAR(glm::length(d), 15.0f, 1e-4f);
}

TEST_F(PickupsTest, ABonusProtectsThePlaneAndGivesNothingElse) {
    makePlane();
    frames(1);
    place(*bonusTemplate, {0.3f, 0, 0});
    frames(1);
    EXPECT_EQ(live<ImmortalityBonus>(), 0u);
    EXPECT_TRUE(Plane::instance->isInvulnerable);
    EXPECT_EQ(score->score, 0);
    EXPECT_EQ(score->specialPoints, 0);
    EXPECT_TRUE(icons->SpawnedBonus.empty());
    // Just over the five seconds that the protection lasts.
    seconds(5.1f);
    EXPECT_FALSE(Plane::instance->isInvulnerable);
    EXPECT_EQ(live<Point>(), 0u) << "a bonus asks for no successor";
}

TEST_F(PickupsTest, AMissilePassingThroughAPickupLeavesIt) {
    place(*pointTemplate, {0, 0, 0});
    place(*bonusTemplate, {0.2f, 0, 0});
    // The missile sits 0.1 from each pickup and no plane exists, so a pickup that reacted to just
    // anything touching it would be gone after these frames.
    place(*missileTemplate, {0.1f, 0, 0});
    frames(3);
    EXPECT_EQ(live<Point>(), 1u);
    EXPECT_EQ(live<ImmortalityBonus>(), 1u);
    EXPECT_EQ(live<Missile>(), 1u);
}

TEST_F(PickupsTest, PopUpShowsASecondThenFadesOutOverTheNext) {
    const Rgba original = popupText->color;
    EXPECT_FALSE(popupText->enabled()) << "hidden from the start";
    popup->Show("10");
    EXPECT_EQ(popupText->text, "+10");
    seconds(0.98f);
    EXPECT_EQ(popupText->color, original);
    seconds(0.5f);
    // At 1.48 s the fade has run for 0.48 s of its one second, which leaves an alpha near 0.52,
    // inside the tolerance.
    EXPECT_NEAR(popupText->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(popupText->enabled());
    seconds(0.6f);
    EXPECT_FALSE(popupText->enabled());
    popup->Show("7");
    EXPECT_EQ(popupText->text, "+7");
    EXPECT_EQ(popupText->color, original) << "every pop-up starts from the original colour";
}

TEST_F(PickupsTest, APopUpShownDuringAnEarlierFadeGetsItsOwnFullShowAndFade) {
    const Rgba original = popupText->color;
    popup->Show("10");
    seconds(1.5f);
    popup->Show("10");
    seconds(0.9f);  // the first fade would have hidden it by now
    EXPECT_TRUE(popupText->enabled());
    // This is 2.4 s after the first call but only 0.9 s after the second, so the text must still
    // be in its full-colour second.
    EXPECT_EQ(popupText->color, original);
    // Brings the second pop-up to 2.1 s, past its own show and fade.
    seconds(1.2f);
    EXPECT_FALSE(popupText->enabled());
}

}  // namespace
