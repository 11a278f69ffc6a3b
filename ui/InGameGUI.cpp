#include "ui/InGameGUI.h"

#include <string>

#include "game/ScoreHandler.h"
#include "game/SoundsManager.h"
#include "game/VerdaxGameManager.h"
#include "ui/GUIManager.h"

void InGameGUI::onCreate() { instance = this; }

void InGameGUI::onUpdate() {
    // Between the plane's explosion and the game-over screen the screen stays, but its buttons say they
    // can no longer be pressed (Esc presses the same button).
    const bool live = runGoesOn();
    for (const auto* b : {&pauseButton, &tutorialButton})
        if (auto* button = b->get(); button && button->interactable != live) button->interactable = live;
    const ScoreHandler* score = ScoreHandler::instance.get();
    if (!score) return;
    if (scoreText) scoreText->text = std::to_string(score->score);
    if (specialPointsText) specialPointsText->text = std::to_string(score->specialPoints);
}

// Once the plane is gone the run is over: a pause opened during the game-over delay would hold back the
// game-over screen, and its home button would drop the run's end unreported.
bool InGameGUI::runGoesOn() const {
    return VerdaxGameManager::instance && VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::game;
}

void InGameGUI::OnPauseButtonClick() {
    if (!runGoesOn() || !GUIManager::instance || GUIManager::instance->freezingScreenOpen()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    GUIManager::instance->ShowPauseGUI();
}

void InGameGUI::OnTutorialButtonClick() {
    if (!runGoesOn() || !GUIManager::instance || GUIManager::instance->freezingScreenOpen()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    GUIManager::instance->ShowTutorialGUI();
}
