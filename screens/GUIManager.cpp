/*
 * Opens and closes the game's screens for the rest of the code and reports which are open. Most
 * are switched through their scene object, the tutorial and pause through their own `Activate`,
 * and the shop through its handler. The shop and the main menu also set the game state, which is
 * the only sign by which the shop counts as open here.
 */
#include "screens/GUIManager.h"

#include "game/rules/VerdaxGameManager.h"
#include "game/shop/ShopHandler.h"
#include "platform/core/Time.h"
#include "screens/GUICanvas.h"
#include "screens/GameOverGUI.h"
#include "screens/InGameGUI.h"
#include "screens/MainMenuGUI.h"
#include "screens/OneMoreChanceGUI.h"
#include "screens/PauseGUI.h"
#include "screens/TutorialGUI.h"

// A screen in its timed removal is still active, so `setActive(true)` alone would leave the
// removal running and the screen would hide soon after. `activateCanvas` cancels the removal
// first.
void showScreen(engine::SceneObject& screen) {
    if (auto* canvas = screen.get<GUICanvas>(); canvas && canvas->removing()) {
        canvas->activateCanvas();
        return;
    }
    screen.setActive(true);
}

namespace {
template <class T>
void show(const engine::Ref<T>& screen) {
    if (screen) showScreen(screen->object());
}
template <class T>
void hide(const engine::Ref<T>& screen) {
    // Hides at once, without the canvas's disappear effects or wait.
    if (screen) screen->object().setActive(false);
}
template <class T>
bool open(const engine::Ref<T>& screen) {
    // A screen still in its timed removal counts as open; an unset reference counts as closed.
    return screen && screen->object().activeInHierarchy();
}
}  // namespace

void GUIManager::onCreate() {
    instance = this;
    // A fresh scene has no pause or tutorial screen open, so nothing may stay frozen from the last one.
    if (engine::Time::timeScale() == 0.0f) engine::Time::setTimeScale(1.0f);
}

void GUIManager::ShowInGameGUI() { show(inGameGUI); }
void GUIManager::ShowGameOverGUI() { show(gameOverGUI); }
void GUIManager::HideGameOverGUI() { hide(gameOverGUI); }
void GUIManager::ShowTutorialGUI() {
    if (tutorialGUI) tutorialGUI->Activate();
}
void GUIManager::HideTutorialGUI() {
    if (tutorialGUI) tutorialGUI->Deactivate();
}
void GUIManager::ShowPauseGUI() {
    if (pauseGUI) pauseGUI->Activate();
}
void GUIManager::ShowOneMoreChanceGUI() { show(oneMoreChanceGUI); }
void GUIManager::HideOneMoreChanceGUI() { hide(oneMoreChanceGUI); }

void GUIManager::ShowShopGUI() {
    if (ShopHandler::instance) ShopHandler::instance->Activate();
    if (VerdaxGameManager::instance) VerdaxGameManager::instance->gameState = VerdaxGameManager::GameState::shop;
}

void GUIManager::ShowMainMenuGUI() {
    // Set before the screen is shown, so that whatever runs on its activation already finds the
    // state `menu`.
    if (VerdaxGameManager::instance) VerdaxGameManager::instance->gameState = VerdaxGameManager::GameState::menu;
    show(mainMenuGUI);
}

bool GUIManager::freezingScreenOpen() const { return open(pauseGUI) || open(tutorialGUI); }

// With the pause over a run the list is "pause", "inGame", so this gives "pause".
std::string GUIManager::activeScreen() const {
    const std::vector<std::string> screens = openScreens();
    return screens.empty() ? "none" : screens.front();
}

std::vector<std::string> GUIManager::openScreens() const {
    // Topmost first: the frozen screens lie over the in-game screen.
    std::vector<std::string> out;
    if (open(tutorialGUI)) out.emplace_back("tutorial");
    if (open(pauseGUI)) out.emplace_back("pause");
    if (open(oneMoreChanceGUI)) out.emplace_back("oneMoreChance");
    if (open(gameOverGUI)) out.emplace_back("gameOver");
    if (open(mainMenuGUI)) out.emplace_back("mainMenu");
    if (open(inGameGUI)) out.emplace_back("inGame");
    // Added last, so `activeScreen` names the shop only when no other screen is open.
    if (VerdaxGameManager::instance && VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::shop)
        out.emplace_back("shop");
    return out;
}
