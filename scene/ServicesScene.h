#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// The advertising and social services: the ad manager's object, the like reward, the rate prompt, the
/// store addresses, sharing and the leaderboard. Those that survive reloads drop later copies themselves.
void buildServices(engine::Scene& scene, GameSceneParts& parts);
