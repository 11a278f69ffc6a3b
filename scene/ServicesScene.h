#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// The advertising and social services: the ad manager's object, the like reward, the rate prompt, the
/// store addresses, sharing and the leaderboard. Those that survive reloads drop later copies themselves.
void buildServices(engine::Scene& scene, GameSceneParts& parts);

namespace Verdax::Assets::VantoroAdnetworks {
class FBLikeToUnlock;
}
class RateUsPopup;

/// The like reward thanks the player in a native message popup.
void bindLikeThanks(Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock& like);
/// The rate prompt waits while the game manager says a run goes on.
void bindRatePrompt(RateUsPopup& rate);
