#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// The player's settings (GameSettings), the settings screen with the gear buttons of the menu and the
/// pause screen that open it, the menu's quit button, and the controller's focus with its ring.
void buildSettings(engine::Scene& scene, GameSceneParts& parts);
