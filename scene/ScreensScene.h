#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// Builds the game's screens with what they need around them: the sound objects, the screen manager with
/// the desktop shortcuts, the seven screens (main menu, in-game, pause, tutorial, game over, one more
/// chance, toast) and the game manager's screen events.
void buildScreens(engine::Scene& scene, GameSceneParts& parts);
