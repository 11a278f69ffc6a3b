/*
 * Drives a run from the press of play to its reported end. Starting picks the difficulty, clears
 * the field and the counters and sets the game state that the timer and the spawners watch. A lost
 * plane starts the game-over routine, which after its delay either offers one more chance and
 * stops, or reports the run and shows the game-over screen. An accepted offer puts the plane back
 * and resumes the same run; a declined one sends the routine round again with the chance spent.
 */
#include "game/rules/VerdaxGameManager.h"

#include <fmt/format.h>

#include <string>

#include "ads/AdNetworksManager.h"
#include "game/rules/ItemDestroyer.h"
#include "game/rules/Plane.h"
#include "game/rules/PlayerManager.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/SpawnerManager.h"
#include "game/rules/Timer.h"
#include "game/settings/Difficulty.h"
#include "game/settings/RelaxedOffer.h"
#include "game/sound/BackgroundMusic.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "social/Leaderboard.h"

void VerdaxGameManager::onCreate() {
    instance = engine::Ref<VerdaxGameManager>(this);
    engine::Time::setTargetFrameRate(60);
}

void VerdaxGameManager::StartGame() {
    // Read before this run is counted: on the third run it is 2, which still falls under the limit
    // of 3 for First flights. Read after the increment it would be 3, and that run would lose the
    // gentler level.
    const std::int32_t runsBefore = ScoreHandler::instance ? ScoreHandler::instance->numberOfGames : 0;
    const Difficulty& difficulty = Difficulty::readAtRunStart(runsBefore);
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
    // Both flags belong to the run before; left set, the first would keep this run from being
    // reported or offered a chance.
    runEndReported_ = false;
    chanceOffered_ = false;
    if (auto spawners = SpawnerManager::instance)
        if (auto coins = spawners->coinspawner) coins->CallSpawnItem(0.0f);  // the run's first point, at once
}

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
    // The plane calls this from its explosion, while it still stands where it was hit.
    if (auto plane = Plane::instance) {
        // Kept as values because the run is resumed only once the plane is gone. When a declined
        // chance calls this again without a plane, the stored place stays as it was.
        lostAt_ = plane->transform().position();
        lostHeading_ = plane->transform().rotation();
    }
    if (auto music = BackgroundMusic::instance) music->FadeMusic(false);
    startRoutine(gameOverRoutine(delay));
}

bool VerdaxGameManager::offerOneMoreChance() {
    // With no listener no screen would appear to answer the offer, and the run would hang between
    // going on and ending.
    if (oneMoreChanceUsed || runEndReported_ || onOfferOneMoreChance.listeners.empty()) return false;
    const auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance;
    if (!ads || !ads->RewardedVideoLoaded() || !ads->AdsEnabled() || !ads->object().activeInHierarchy()) return false;
    oneMoreChanceUsed = true;  // once per run, whatever the player answers
    // Set before the event, so a listener that answers at once finds the offer open.
    chanceOffered_ = true;
    engine::Log::info("One more chance offered");
    onOfferOneMoreChance.invoke();
    return true;
}

void VerdaxGameManager::ContinueAfterOneMoreChance() {
    // Needs an open offer, a lost run and no plane on the field. A second call finds the offer
    // closed and does nothing, so two planes cannot come from one chance.
    if (!chanceOffered_ || gameState != GameState::gameover || Plane::instance) return;
    chanceOffered_ = false;
    engine::Log::info("One more chance taken: the run goes on");
    // Nearby missiles go before the plane returns to the same spot. Score and timer are left
    // alone, as this is still the same run.
    if (auto destroyer = ItemDestroyer::instance) destroyer->ClearMissilesAround(lostAt_, oneMoreChanceClearRadius);
    if (auto players = PlayerManager::instance) players->SpawnPlaneAt(lostAt_, lostHeading_);
    // Must follow the spawn: the instance looked up here is the new plane.
    if (auto plane = Plane::instance) plane->Shield(oneMoreChanceShieldSeconds);
    gameState = GameState::game;
    if (auto wheel = gameWheelControl.get()) wheel->setActive(true);
    if (auto img = wheelImg.get()) img->setEnabled(true);
    if (auto music = BackgroundMusic::instance) {
        music->PlayMusic();
        music->FadeMusic(true);
    }
    onShowInGameGUI.invoke();
}

void VerdaxGameManager::EndRunWithoutOneMoreChance() {
    if (gameState != GameState::gameover || runEndReported_) return;  // already going on, or already over
    chanceOffered_ = false;
    // Makes the routine started below refuse another offer and go on to the game-over screen.
    oneMoreChanceUsed = true;
    GameOver(0.0f);
}

void VerdaxGameManager::ReportRunEnd() {
    if (runEndReported_) return;
    // Set before the reporting, so later calls for the same run add no second entry to the
    // short-run count or the leaderboard.
    runEndReported_ = true;
    const int score = ScoreHandler::instance ? ScoreHandler::instance->score : 0;
    if (auto t = timer.get()) {
        engine::Log::info(fmt::format("Run over after {:.1f} s with {} score on {}", t->timer, score,
                                      Difficulty::name(Difficulty::current().level)));
        RelaxedOffer::recordRun(t->timer);
    }
    if (auto board = Leaderboard::instance) board->reportScore(static_cast<std::int64_t>(score));
}

engine::Routine VerdaxGameManager::gameOverRoutine(float delay) {
    // Set before the delay, so the timer stops counting and periodic spawns cease while the
    // explosion plays out.
    gameState = GameState::gameover;
    if (auto wheel = gameWheelControl.get()) wheel->setActive(false);
    co_await engine::WaitSeconds{delay};
    // Nothing is reported while the offer is open; the player's answer decides whether the run
    // resumes or this routine runs again.
    if (offerOneMoreChance()) co_return;
    chanceOffered_ = false;
    if (auto sounds = SoundsManager::instance) sounds->PlayGameOverSound();
    // Taken before the report sets the flag, as it would be false afterwards. If the end was
    // already reported during the delay, the screen still appears but no interstitial does.
    const bool firstEndOfRun = !runEndReported_;
    ReportRunEnd();  // before the game-over screen asks for the short-run count
    const auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance;
    if (ads) ads->HideBanner();
    onShowGameOverGUI.invoke();
    // Held in a member and reused, so the function handed to the ads outlives this routine.
    if (firstEndOfRun && !onInterstitialClosed_)
        onInterstitialClosed_ =
            std::make_shared<std::function<void()>>([] { engine::Log::info("Interstitial Closed"); });
    if (firstEndOfRun && ads) ads->ShowInterstitial(*onInterstitialClosed_);
}
