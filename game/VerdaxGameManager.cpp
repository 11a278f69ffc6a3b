/*
 * Drives a run from start to end. StartGame fixes the difficulty, resets the field and score,
 * shows the in-game screen and asks for the first point; GameOver starts a routine that waits,
 * then reports the result and raises the game-over screen. Managers are reached through their
 * shared instances, and an absent one is skipped. gameState tells which phase is on, while
 * runEndReported_ keeps a run's result from being counted twice.
 */
#include "game/VerdaxGameManager.h"

#include <fmt/format.h>

#include <string>

#include "game/BackgroundMusic.h"
#include "game/Difficulty.h"
#include "game/ItemDestroyer.h"
#include "game/Plane.h"
#include "game/PlayerManager.h"
#include "game/RelaxedOffer.h"
#include "game/ScoreHandler.h"
#include "game/SoundsManager.h"
#include "game/SpawnerManager.h"
#include "game/Timer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/ads/AdNetworksManager.h"
#include "services/social/Leaderboard.h"

void VerdaxGameManager::onCreate() {
    instance = engine::Ref<VerdaxGameManager>(this);
    engine::Time::setTargetFrameRate(60);
}

void VerdaxGameManager::StartGame() {
    // Read before anything is reset or spawned, so the whole run sees one level even if the stored
    // setting changes later.
    const Difficulty& difficulty = Difficulty::readAtRunStart();
    engine::Log::info(std::string("Run starts on ") + Difficulty::name(difficulty.level));
    if (auto music = BackgroundMusic::instance) {
        music->PlayMusic();
        music->FadeMusic(true);
    }
    ResetGame(true, true);
    if (auto score = ScoreHandler::instance) score->incrementNumberOfGames();  // once per press of play
    onShowInGameGUI.invoke();
    if (auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance) ads->ShowBanner();
    gameState = GameState::game;
    if (auto wheel = gameWheelControl.get()) wheel->setActive(true);
    if (auto img = wheelImg.get()) img->setEnabled(true);
    ResetGame(true, true);
    // Rearms the reporting in gameOverRoutine for the new run.
    runEndReported_ = false;
    // Has to follow the resets, as ResetGame clears points off the field.
    if (auto spawners = SpawnerManager::instance)
        if (auto coins = spawners->coinspawner) coins->CallSpawnItem(0.0f);  // the run's first point, at once
}

// Items are cleared whatever the flags say; passing false for resetScore keeps the score and the
// timer running on.
void VerdaxGameManager::ResetGame(bool resetScore, bool resetOneMoreChance) {
    if (!Plane::instance) {  // a run started without a reload: the last plane exploded
        if (auto players = PlayerManager::instance) players->SpawnNewPlane();
        if (auto wheel = gameWheelControl.get()) wheel->setActive(true);
    }
    if (auto destroyer = ItemDestroyer::instance) destroyer->ClearAllItems();
    if (resetOneMoreChance) oneMoreChanceUsed = false;
    if (resetScore) {
        if (auto score = ScoreHandler::instance) score->reset();
        if (auto t = timer.get()) t->ResetTimer();
    }
}

void VerdaxGameManager::GameOver(float delay) {
    if (auto music = BackgroundMusic::instance) music->FadeMusic(false);
    startRoutine(gameOverRoutine(delay));
}

engine::Routine VerdaxGameManager::gameOverRoutine(float delay) {
    // State and wheel change before the wait, so the run counts as over during the delay while the
    // screen is still to come.
    gameState = GameState::gameover;
    if (auto wheel = gameWheelControl.get()) wheel->setActive(false);
    co_await engine::WaitSeconds{delay};
    if (auto sounds = SoundsManager::instance) sounds->PlayGameOverSound();
    // The old value is kept before the flag is set, so a second pass for the same run still plays
    // the sound and raises the screen but skips the reports.
    const bool firstEndOfRun = !runEndReported_;
    runEndReported_ = true;
    if (auto t = timer.get(); t && firstEndOfRun) {
        engine::Log::info(fmt::format("Run over after {:.1f} s with {} score on {}", t->timer,
                                      ScoreHandler::instance ? ScoreHandler::instance->score : 0,
                                      Difficulty::name(Difficulty::current().level)));
        RelaxedOffer::recordRun(t->timer);  // before the game-over screen asks
    }
    const auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance;
    if (ads) ads->HideBanner();
    if (auto board = Leaderboard::instance; board && firstEndOfRun)
        board->reportScore(static_cast<std::int64_t>(ScoreHandler::instance ? ScoreHandler::instance->score : 0));
    onShowGameOverGUI.invoke();
    if (firstEndOfRun && !onInterstitialClosed_)
        onInterstitialClosed_ =
            std::make_shared<std::function<void()>>([] { engine::Log::info("Interstitial Closed"); });
    // The pointer is filled by the lines above on the first end of any run, so it can be
    // dereferenced here.
    if (firstEndOfRun && ads) ads->ShowInterstitial(*onInterstitialClosed_);
}
