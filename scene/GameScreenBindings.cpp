/*
 * Connects the game manager's events to the screens. The listeners look up the screen instances
 * when an event fires, so binding may come before the screens exist, and a missing one is skipped.
 */
#include "scene/GameScreenBindings.h"

#include "game/rules/VerdaxGameManager.h"
#include "platform/core/SceneObject.h"
#include "screens/GUIManager.h"
#include "screens/InGameGUI.h"

void bindGameScreens(VerdaxGameManager& manager) {
    manager.onShowInGameGUI.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowInGameGUI();
    });
    manager.onOfferOneMoreChance.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowOneMoreChanceGUI();
    });
    manager.onShowGameOverGUI.listeners.push_back([] {
        if (auto gui = GUIManager::instance) gui->ShowGameOverGUI();
        if (auto hud = InGameGUI::instance) hud->object().setActive(false);
    });
}
