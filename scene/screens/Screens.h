#pragma once
#include "scene/GameSceneParts.h"
#include "scene/screens/ScreenBuilder.h"
#include "screens/DesktopShortcuts.h"
#include "screens/GUIManager.h"

/// The builders of the game's seven screens, one file each, and what they share while they build: the
/// builder, the screen manager, the desktop shortcuts and the parts handed on to later builders.
namespace gamescreens {

struct Screens {
    ScreenBuilder& b;
    GUIManager& manager;
    DesktopShortcuts& shortcuts;
    GameSceneParts& parts;
};

void buildMainMenu(Screens& x);
void buildInGame(Screens& x);
void buildPause(Screens& x);
/// Also opens the tutorial on a first flight: it listens to the main menu's play button.
void buildTutorial(Screens& x);
void buildGameOver(Screens& x);
void buildOneMoreChance(Screens& x);
void buildToast(Screens& x);

}  // namespace gamescreens
