/*
 * Keeps two menu labels in step with the score data and turns button presses into a run, the shop
 * or the store page. onCreate saves the scene's label texts, which onUpdate uses as prefixes. Play
 * and shop both hide the menu and act only while it is still active, so the first press wins.
 */
#include "ui/MainMenuGUI.h"

#include <string>

#include "game/ScoreHandler.h"
#include "game/SoundsManager.h"
#include "game/VerdaxGameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/services/UrlOpener.h"
#include "services/social/RateManager.h"
#include "ui/GUIManager.h"

void MainMenuGUI::onCreate() {
    instance = this;
    if (highscoreText) originalHighScoreText = highscoreText->text;
    if (gamesPlayedText) originalGamesPlayedText = gamesPlayedText->text;
}

void MainMenuGUI::onUpdate() {
    const ScoreHandler* score = ScoreHandler::instance.get();
    if (!score) return;
    // Rebuilt from the saved label on each update: with the label "Best " and a high score of 12
    // the text stays "Best 12", where appending to the text itself would grow it to "Best 1212".
    if (highscoreText) highscoreText->text = originalHighScoreText + std::to_string(score->highScore);
    if (gamesPlayedText) gamesPlayedText->text = originalGamesPlayedText + std::to_string(score->numberOfGames);
}

void MainMenuGUI::OnRateButtonClick() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto rate = RateManager::instance) engine::UrlOpener::open(rate->androidAppStoreUrl);
}

void MainMenuGUI::OnPlayButtonClick() {
    // A second press before the menu is gone (a double click, a key and a click in one frame) starts nothing.
    auto* gm = VerdaxGameManager::instance.get();
    if (!gm || gm->gameState != VerdaxGameManager::GameState::menu || !object().activeInHierarchy()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    gm->StartGame();
    object().setActive(false);
}

void MainMenuGUI::OnShopButtonClick() {
    if (!object().activeInHierarchy()) return;  // a second press in the same frame opens nothing twice
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    object().setActive(false);
    if (GUIManager::instance) GUIManager::instance->ShowShopGUI();
}
