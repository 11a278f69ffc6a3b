#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// Builds the game's one scene: the run core first, then the run, the screens, the shop and the services.
void buildGameScene(engine::Scene& scene);

/// The run's managers: game manager, player manager, events collection, score and timer.
void buildRunCore(engine::Scene& scene, GameSceneParts& parts);
