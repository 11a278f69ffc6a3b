#include "screens/InGameGUI.h"

#include <string>

#include "game/rules/ScoreHandler.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/sound/SoundsManager.h"
#include "screens/GUIManager.h"

void InGameGUI::onCreate() { instance = this; }

void InGameGUI::onUpdate() {
    // Between the plane's explosion and the game-over screen the buttons still open their screens (the
    // delay waits on game time while they freeze it); under the one-more-chance offer they cannot be pressed.
    const bool live = runGoesOn();
    for (const auto* b : {&pauseButton, &tutorialButton})
        if (auto* button = b->get(); button && button->interactable != live) button->interactable = live;
    const ScoreHandler* score = ScoreHandler::instance.get();
    if (!score) return;
    if (scoreText) scoreText->text = std::to_string(score->score);
    if (specialPointsText) specialPointsText->text = std::to_string(score->specialPoints);
}

bool InGameGUI::runGoesOn() const {
    const VerdaxGameManager* gm = VerdaxGameManager::instance.get();
    return gm && (gm->gameState == VerdaxGameManager::GameState::game || gm->runEndPending());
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
