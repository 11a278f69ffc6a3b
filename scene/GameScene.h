#pragma once
#include "platform/core/Scene.h"

/// Builds the game's one scene: managers, screens, templates and their settings.
void buildGameScene(engine::Scene& scene);
