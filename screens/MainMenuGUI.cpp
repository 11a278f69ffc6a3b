/*
 * Runs the main menu: it completes two scene labels with live numbers, and starts a run by a
 * click, by a click made too early, or by itself after "play again". All three ways end in the
 * play button's click where there is one, so its listeners run the same each time. Starting a run
 * or opening the shop deactivates the menu, which is why the update checks after each possible
 * start whether the menu is still active.
 */
#include "screens/MainMenuGUI.h"

#include <string>

#include "game/rules/ScoreHandler.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "screens/GUIManager.h"
#include "screens/ReplayOffer.h"
#include "social/RateManager.h"

namespace {
// The flag is static and would otherwise keep its value when the context starts over, so a run
// requested earlier could begin unasked.
const engine::Context::StartOver noRunWaiting{[] { MainMenuGUI::startRunOnNextLoad = false; }};
}  // namespace

void MainMenuGUI::onCreate() {
    instance = this;
    // Kept apart because the update rewrites the whole text each frame. Appending to the shown
    // text would pile the numbers up: a score of 12 would read 1212 in the second frame.
    if (highscoreText) originalHighScoreText = highscoreText->text;
    if (gamesPlayedText) originalGamesPlayedText = gamesPlayedText->text;
    // Before the screen's pop-in shrinks play to nothing (its elements wake after the screen).
    if (auto* play = playButton.get())
        if (auto* rt = play->object().get<engine::RectTransform>()) playRestingRect_ = rt->screenRect();
}

void MainMenuGUI::takeEarlyPress() {
    engine::Button* play = playButton.get();
    auto* rt = play ? play->object().get<engine::RectTransform>() : nullptr;
    if (!rt) return;
    const bool grown = play->transform().localScale.x >= 0.95f;
    // Recorded only at 0.95 of full scale or more, so the shrunken rectangle of the pop-in never
    // replaces the resting one. With play at scale 0.5, a press and release inside the resting
    // place are remembered, and play is clicked in the first update that finds it grown,
    // interactable and enabled.
    if (grown) playRestingRect_ = rt->screenRect();  // follows a resized window
    const bool pressable = grown && play->interactable && play->isActiveAndEnabled();
    using engine::Input;
    const engine::Vec2 at = Input::pointerPosition();
    // Each new press decides afresh. One made while play is pressable clears the mark, leaving the
    // click to the button itself, so it does not count twice.
    if (Input::pointerPressedThisFrame()) earlyPress_ = !pressable && playRestingRect_.contains(at);
    if (earlyPress_ && Input::pointerReleasedThisFrame()) {
        earlyPress_ = false;
        earlyClick_ = playRestingRect_.contains(at);
    }
    if (earlyClick_ && pressable) {
        // Cleared before the click, so one early click presses play only once.
        earlyClick_ = false;
        play->click();
    }
}

void MainMenuGUI::onUpdate() {
    // In the first frame's updates, once every component of the new load has started.
    if (startRunOnNextLoad) {
        // Cleared before the start is tried, so a start that fails is not repeated in every frame
        // and the menu stays usable.
        startRunOnNextLoad = false;
        PlayAtOnce();
        if (!object().activeInHierarchy()) return;
    }
    takeEarlyPress();
    // The early press may just have started the run and hidden the menu.
    if (!object().activeInHierarchy()) return;
    ReplayOffer::showIfKept(watchBestButton.get(), ReplayOffer::Run::best);
    const ScoreHandler* score = ScoreHandler::instance.get();
    if (!score) return;
    if (highscoreText) highscoreText->text = originalHighScoreText + std::to_string(score->highScore);
    if (gamesPlayedText) gamesPlayedText->text = originalGamesPlayedText + std::to_string(score->numberOfGames);
}

void MainMenuGUI::OnRateButtonClick() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto rate = RateManager::instance) rate->rateGame();
}

void MainMenuGUI::OnPlayButtonClick() {
    // A second press before the menu is gone (a double click, a key and a click in one frame) starts nothing.
    auto* gm = VerdaxGameManager::instance.get();
    if (!gm || gm->gameState != VerdaxGameManager::GameState::menu || !object().activeInHierarchy()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    gm->StartGame();
    object().setActive(false);
}

void MainMenuGUI::PlayAtOnce() {
    auto* gm = VerdaxGameManager::instance.get();
    // Clicks the button instead of calling `OnPlayButtonClick`, so whatever else the scene
    // attached to play runs too. The direct call below is reached only if the game is still in its
    // menu state with the menu active.
    if (auto* play = playButton.get()) play->click();
    if (gm && gm->gameState == VerdaxGameManager::GameState::menu && object().activeInHierarchy()) {
        OnPlayButtonClick();  // a menu without its button in the scene
        if (gm->gameState == VerdaxGameManager::GameState::menu)
            engine::Log::warning("the next run could not start by itself; press play on the menu");
    }
}

void MainMenuGUI::OnShopButtonClick() {
    if (!object().activeInHierarchy()) return;  // a second press in the same frame opens nothing twice
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    // Going inactive first makes the guard above reject a second press in the same frame.
    object().setActive(false);
    if (GUIManager::instance) GUIManager::instance->ShowShopGUI();
}

void MainMenuGUI::OnWatchBestClick() {
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    ReplayOffer::ask(ReplayOffer::Run::best);
}
