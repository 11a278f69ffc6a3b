/*
 * Puts the screen manager and shortcuts on one object, then hands both, with a shared builder and
 * the scene's parts, to each screen's build function in turn.
 */
#include "scene/ScreensScene.h"

#include "game/rules/VerdaxGameManager.h"
#include "scene/GameScreenBindings.h"
#include "scene/SoundObjects.h"
#include "scene/screens/Screens.h"
#include "screens/DesktopShortcuts.h"
#include "screens/GUIManager.h"

using engine::SceneObject;

void buildScreens(engine::Scene& scene, GameSceneParts& parts) {
    buildSounds(scene);
    // Without a game manager the binding is skipped and the screens are still built.
    if (auto* manager = parts.managers ? parts.managers->get<VerdaxGameManager>() : nullptr) bindGameScreens(*manager);
    gamescreens::ScreenBuilder b{scene};
    SceneObject& managerObject = scene.create("GUIManager");
    auto& manager = managerObject.add<GUIManager>();
    auto& shortcuts = managerObject.add<DesktopShortcuts>();
    // buildSettings and buildShop find the manager and shortcuts through this reference and skip
    // that wiring when it is empty, so they must run later.
    parts.screens = managerObject.ref();

    gamescreens::Screens screens{b, manager, shortcuts, parts};
    gamescreens::buildMainMenu(screens);
    gamescreens::buildInGame(screens);
    gamescreens::buildPause(screens);
    gamescreens::buildTutorial(screens);
    gamescreens::buildGameOver(screens);
    gamescreens::buildOneMoreChance(screens);
    gamescreens::buildToast(screens);
}
