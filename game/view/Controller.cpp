/*
 * Compares the indicator's active state with the game state each frame and switches it only on a
 * mismatch. A missing game manager counts as no run.
 */
#include "game/view/Controller.h"

#include "game/rules/VerdaxGameManager.h"

void Controller::onCreate() { instance = engine::Ref<Controller>(this); }

void Controller::onUpdate() {
    auto* root = MainController.get();
    if (!root) return;
    const auto gm = VerdaxGameManager::instance;
    const bool inRun = gm && gm->gameState == VerdaxGameManager::GameState::game;
    if (root->activeSelf() && !inRun)
        root->setActive(false);
    else if (!root->activeSelf() && inRun)
        root->setActive(true);
}
