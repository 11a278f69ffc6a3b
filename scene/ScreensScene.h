#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// The screens (main menu, in-game, pause, tutorial, game over, one more chance), the screen manager,
/// the desktop shortcuts and the sound objects.
void buildScreens(engine::Scene& scene, GameSceneParts& parts);

class VerdaxGameManager;
/// The game manager's screen events: the in-game screen as a run starts, the game-over screen in its place
/// at the end of the game-over delay.
void bindGameScreens(VerdaxGameManager& manager);
