#pragma once
#include "platform/core/Scene.h"
#include "scene/GameSceneParts.h"

/// The advertising and social services: the ad manager's object, the like reward, the rate prompt, the
/// store addresses, sharing and the leaderboard. Those that survive reloads drop later copies themselves.
void buildServices(engine::Scene& scene, GameSceneParts& parts);

/// Which ad formats reach the player. The desktop edition shows only the rewarded videos that the player
/// asks for; `everywhere` adds the banner during runs and the paced interstitials, as on a phone.
enum class AdFormats { desktop, everywhere };
/// The choice for the scenes built in the current engine context from now on; a fresh context has `desktop`.
void chooseAdFormats(AdFormats formats);
AdFormats chosenAdFormats();

namespace Verdax::Assets::VantoroAdnetworks {
class FBLikeToUnlock;
}
class RateUsPopup;

/// The like reward thanks the player in a native message popup.
void bindLikeThanks(Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock& like);
/// The rate prompt waits while the game manager says a run goes on.
void bindRatePrompt(RateUsPopup& rate);
