/*
 * Refreshes the score, best, coin and time texts each frame while the screen is up, and turns its
 * button presses into a scene reload, a replay, the shop or a rewarded video for coins. Play and
 * the way back to the menu take the same reload and differ only in the static flag they leave for
 * the next scene's menu, which therefore has to be set by both. The video's answer comes through a
 * callback that can outlive the screen, so it finds the screen by handle and pays the player
 * directly when the screen is gone.
 */
#include "screens/GameOverGUI.h"

#include <fmt/format.h>

#include <string>

#include "ads/AdNetworksManager.h"
#include "game/helpers/Util.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/Timer.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/settings/Difficulty.h"
#include "game/settings/RelaxedOffer.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "screens/GUIManager.h"
#include "screens/MainMenuGUI.h"
#include "screens/ReplayOffer.h"
#include "screens/Toast.h"
#include "social/Leaderboard.h"
#include "social/ShareManager.h"

void GameOverGUI::onEnable() {
    if (!RelaxedOffer::dueNow()) return;
    RelaxedOffer::markOffered();  // asked once, whatever the answer
    // The answer's lambda captures nothing of this screen, so it still works if the player takes
    // the offer after the screen has closed or the scene has reloaded.
    Toast::show("Short runs? Relaxed sends missiles later.", "TRY RELAXED", [] {
        Difficulty::store(Difficulty::Level::Relaxed);
        Toast::show("Relaxed from the next run on");
    });
}

void GameOverGUI::onUpdate() {
    const ScoreHandler* score = ScoreHandler::instance.get();
    if (!score) return;
    if (scoreText) scoreText->text = std::to_string(score->score);
    if (highScoreText) highScoreText->text = std::to_string(score->highScore);
    if (diamondText) diamondText->text = std::to_string(score->specialPoints);
    if (timeText && Timer::instance) timeText->text = "TIME  " + Util::getDurationString(Timer::instance->timer);
    // The mark follows the flag both ways but is switched only when the two differ, so a settled
    // mark gets no `setActive` call in each frame.
    if (auto* mark = newBestMark.get(); mark && mark->activeSelf() != score->highscoreScoredInThisSession)
        mark->setActive(score->highscoreScoredInThisSession);
    ReplayOffer::showIfKept(watchBestButton.get(), ReplayOffer::Run::best);
    ReplayOffer::showIfKept(watchLastButton.get(), ReplayOffer::Run::last);
}

void GameOverGUI::OnWatchBestClick() { watch(ReplayOffer::Run::best); }
void GameOverGUI::OnWatchLastClick() { watch(ReplayOffer::Run::last); }

void GameOverGUI::watch(ReplayOffer::Run run) {
    // A press can still arrive in the frame in which the screen was hidden or a reload was
    // requested; it then neither sounds nor asks for a replay.
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    ReplayOffer::ask(run);
}

void GameOverGUI::OnGetCoinButtonClick() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance) {
        // A handle instead of `this`, because a reload may destroy the component before the video
        // closes; the lookup then gives null instead of a dangling pointer.
        const engine::Handle self = handle();
        ads->ShowRewardedVideo([self](bool watched) {
            if (auto* over = engine::Ref<GameOverGUI>::fromHandle(self).get()) {
                over->coinReward(watched);
                return;
            }
            // The screen went with a reload while the video played: a watched video still pays.
            const VerdaxGameManager* gm = VerdaxGameManager::instance.get();
            // Fetched when the answer comes, so the coins go to the score handler that exists
            // then. The screen's events are not raised here, since the screen that owned them no
            // longer exists.
            if (watched && gm && ScoreHandler::instance)
                ScoreHandler::instance->increaseSpecialPoints(
                    engine::Random::range(gm->minCoinsToAddOnReward, gm->maxCointsToAddOnReward));
        });
    }
    // Switched off right after the request, so a second press cannot ask for another video while
    // the first one plays.
    if (auto button = GetCoinButton.get()) button->interactable = false;
}

void GameOverGUI::OnLeaderboardButtonClick() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto board = Leaderboard::instance) board->showLeaderboard();
}

void GameOverGUI::OnShareButtonClick() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto share = ShareManager::instance) share->share();
}

void GameOverGUI::OnPlayButtonClick() {
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    // Static, so the value survives the reload; the new menu's first update reads and clears it.
    MainMenuGUI::startRunOnNextLoad = true;  // the reloaded scene flies at once, not from its menu
    scene().requestReload();
    // Nothing else on this screen may act in the frame that is left before the reload.
    for (engine::Button* b : object().getAllInChildren<engine::Button>()) b->interactable = false;
}

void GameOverGUI::GoToMenu() {
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    MainMenuGUI::startRunOnNextLoad = false;
    scene().requestReload();
    for (engine::Button* b : object().getAllInChildren<engine::Button>()) b->interactable = false;
}

void GameOverGUI::OnBallShopClick() {
    // After play was pressed the scene is about to reload: the shop would open for a single frame.
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    // Hidden before the shop opens, so that the two screens are not active together and a second
    // press in this frame stops at the guard above.
    Deactivate();
    if (GUIManager::instance) GUIManager::instance->ShowShopGUI();
}

void GameOverGUI::Deactivate() { object().setActive(false); }

void GameOverGUI::coinReward(bool watched) {
    if (!watched) {
        onGetCoinVideoSkipped.invoke();
        return;
    }
    onGetCoinVideoEntirelyWatched.invoke();
    const VerdaxGameManager* gm = VerdaxGameManager::instance.get();
    ScoreHandler* score = ScoreHandler::instance.get();
    if (!gm || !score) return;
    // Drawn once and kept, so the balance, the log and the event all carry the same number. With
    // no manager or score handler, the watched event has already fired but no grant event follows.
    const std::int32_t coins = engine::Random::range(gm->minCoinsToAddOnReward, gm->maxCointsToAddOnReward);
    score->increaseSpecialPoints(coins);
    engine::Log::info(fmt::format("Coins granted: +{}", coins));
    onCoinsGranted.invoke(coins);
}
