/*
 * Drives the built game scene through its core run cycle: starting from the menu, ending with a
 * delay, and starting again. The fixture loads the scene, steps one frame and keeps the manager;
 * the tests change its state and watch the score, the stored records and the run timer react.
 */
#include "game/rules/VerdaxGameManager.h"

#include "game/rules/ScoreHandler.h"
#include "game/rules/Timer.h"
#include "scene/GameScene.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

using engine::PrefsStore;
using State = VerdaxGameManager::GameState;

namespace {
class RunCoreTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        frames(1);
        gm = VerdaxGameManager::instance.get();
        ASSERT_NE(gm, nullptr);
    }
    test::PrefsMemory prefs;
    VerdaxGameManager* gm = nullptr;
};
}  // namespace

TEST_F(RunCoreTest, OnePressOfPlayCountsOneGameAndStartsTheRun) {
    EXPECT_EQ(gm->gameState, State::menu);
    // The score and the flag are given leftover values first, so the checks below prove that
    // starting a run resets them.
    ScoreHandler::instance->score = 30;
    gm->oneMoreChanceUsed = true;
    gm->StartGame();
    EXPECT_EQ(gm->gameState, State::game);
    EXPECT_EQ(ScoreHandler::instance->numberOfGames, 1);
    EXPECT_EQ(PrefsStore::getInt("NUMBEROFGAMES"), 1);
    EXPECT_EQ(ScoreHandler::instance->score, 0);
    EXPECT_FALSE(gm->oneMoreChanceUsed);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(RunCoreTest, TheGameOverRoutineSetsTheStateAtOnceAndWaitsScaledTime) {
    gm->StartGame();
    frames(10);
    gm->GameOver(1.0f);
    EXPECT_EQ(gm->gameState, State::gameover) << "the first step runs within the call";
    engine::Time::setTimeScale(0.0f);
    // Three seconds at time scale 0 is longer than the one-second wait, so a wait in real time
    // would be over before the score is added.
    seconds(3.0f);
    engine::Time::setTimeScale(1.0f);
    ScoreHandler::instance->increaseScore(5);  // scored during the delay: counts for the run
    seconds(1.1f);
    EXPECT_EQ(ScoreHandler::instance->score, 5);
    EXPECT_EQ(PrefsStore::getInt("LIFETIMESCORE"), 5);
}

TEST_F(RunCoreTest, TheTimerCountsOnlyDuringARunAndResetsAtTheNextStart) {
    Timer* timer = Timer::instance.get();
    ASSERT_NE(timer, nullptr);
    seconds(1.0f);
    EXPECT_EQ(timer->timer, 0.0f) << "the menu adds nothing";
    gm->StartGame();
    seconds(2.0f);
    // The tolerance of 0.03 s allows for about two frames at 60 per second.
    EXPECT_NEAR(timer->timer, 2.0f, 0.03f);
    gm->GameOver(0.0f);
    seconds(1.0f);
    EXPECT_NEAR(timer->timer, 2.0f, 0.03f) << "the game-over screen adds nothing";
    // The timer keeps its last value through the game-over screen and is cleared within this call,
    // without a frame in between.
    gm->StartGame();
    EXPECT_EQ(timer->timer, 0.0f);
}
