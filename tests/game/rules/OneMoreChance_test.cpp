/*
 * Plays the built game scene through the offer of a second chance after a lost run. The fixture
 * loads the scene and keeps a raw pointer to its manager; the tests start a run, explode the
 * plane, let the game-over delay pass and read which screen is active. One test takes the offer,
 * checks what comes back and then loses again; the other loops over setups in which the offer must
 * not appear.
 */
#include <glm/glm.hpp>

#include "game/rules/FollowIcons.h"
#include "game/rules/Plane.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/SpawnerManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "scene/GameScene.h"
#include "screens/GUIManager.h"
#include "tests/support/ServicesFixture.h"

using State = VerdaxGameManager::GameState;

namespace {

class OneMoreChanceTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::PrefsStore::setInt("TUTORIALSHOWN", 1);
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        settle();
        gm = VerdaxGameManager::instance.get();
    }
    /// A missile placed and registered as its spawner would.
    engine::Ref<engine::SceneObject> missileAt(const engine::Vec3& at) {
        const auto& templates = SpawnerManager::instance->missilespawner->missiles;
        auto missile = scene->copy(templates.front(), at, engine::identityRotation());
        FollowIcons::instance->AssignLastMissile(*missile);
        return missile;
    }
    /// The plane is hit, and the one-second game-over delay runs out.
    void lose() {
        Plane::instance->Explode();
        seconds(1.1f);
        settle();
    }
    std::string screen() const { return GUIManager::instance->activeScreen(); }
    VerdaxGameManager* gm = nullptr;
};

TEST_F(OneMoreChanceTest, AWatchedVideoBringsThePlaneBackShieldedAndClearsTheMissilesAroundIt) {
    gm->StartGame();
    seconds(1.0f);
    // Position and heading are copied by value before the loss, because the plane they are read
    // from does not outlive it.
    const engine::Vec3 lostAt = Plane::instance->transform().position();
    const engine::Quat heading = Plane::instance->transform().rotation();
    // Distances of 2 and 30 units bracket the reach of the clearing: the test fixes only that it
    // ends somewhere between them.
    const auto near = missileAt(lostAt + engine::Vec3{2.0f, 0.0f, 0.0f});
    const auto far = missileAt(lostAt + engine::Vec3{30.0f, 0.0f, 0.0f});
    const int score = ScoreHandler::instance->score;

    lose();
    EXPECT_EQ(screen(), "oneMoreChance") << "offered instead of the game-over screen";
    EXPECT_EQ(gm->gameState, State::gameover);
    EXPECT_TRUE(gm->oneMoreChanceUsed);

    GUIManager::instance->HideOneMoreChanceGUI();  // as its video button does
    gm->ContinueAfterOneMoreChance();              // what a video watched to the end leads to
    ASSERT_TRUE(Plane::instance);
    EXPECT_EQ(Plane::instance->transform().position(), lostAt);
    // The absolute value is needed because q and -q describe the same rotation; for unit
    // quaternions a result of 1 means the same heading.
    EXPECT_NEAR(std::fabs(glm::dot(Plane::instance->transform().rotation(), heading)), 1.0f, 1e-5f);
    EXPECT_TRUE(Plane::instance->isInvulnerable);
    // The reference turns false once its object is destroyed.
    EXPECT_FALSE(near) << "removed";
    EXPECT_TRUE(far) << "out of reach, left in play";
    EXPECT_EQ(ScoreHandler::instance->score, score) << "removed without score";
    EXPECT_EQ(gm->gameState, State::game);
    EXPECT_TRUE(gm->gameWheelControl->activeSelf());
    seconds(2.9f);
    EXPECT_TRUE(Plane::instance->isInvulnerable);
    seconds(0.2f);
    EXPECT_FALSE(Plane::instance->isInvulnerable) << "three seconds of shield";

    lose();
    // The second loss belongs to the same run, so the flag set by the first one is still up and
    // rules out another offer.
    EXPECT_EQ(screen(), "gameOver") << "once per run";
    // One report for two losses: a run that was continued is not counted twice.
    EXPECT_EQ(engine::GamesServices::reportCount(Leaderboard::instance->leaderboardIdToUse), 1);
}

TEST_F(OneMoreChanceTest, NoOfferWithoutAReadyVideoOrWithAdsOff) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"ads disabled", [] { engine::PrefsStore::setInt("VANTORO_ADS_ENABLED", 0); }},
        {"no rewarded network",
         [] {
             AdNetworksManager::instance->rewardedVideoAdNetworkToUse =
                 AdNetworksManager::RewardedVideoAdNetworks::none;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reload replaces the scene, so the manager pointer kept from the old one has to be
        // fetched again once it has settled.
        scene->requestReload();
        settle();
        gm = VerdaxGameManager::instance.get();
        // Both conditions are put back to a state that allows the offer before the case spoils one
        // of them, so a case does not inherit the change made by the one before.
        engine::PrefsStore::setInt("VANTORO_ADS_ENABLED", 1);
        AdNetworksManager::instance->rewardedVideoAdNetworkToUse = AdNetworksManager::RewardedVideoAdNetworks::admob;
        c.arrange();
        gm->StartGame();
        seconds(0.5f);
        lose();
        EXPECT_EQ(screen(), "gameOver");
    }
}

}  // namespace
