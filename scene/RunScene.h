#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// Builds the run: the plane's and the items' templates, the spawners, the indicators, the camera, the
/// ground, the clouds, the steering wheel with its touch indicator and the run's own interface overlay.
void buildRun(engine::Scene& scene, GameSceneParts& parts);
/// Tells the edge arrows what covers the play area (the HUD's row, the wheel), once the screens are built.
void bindEdgeArrowCovers(engine::Scene& scene, GameSceneParts& parts);
