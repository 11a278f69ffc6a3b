#include "screens/LikeUsButton.h"

#include "ads/AdNetworksManager.h"
#include "ads/FBLikeToUnlock.h"
#include "game/settings/GameSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void LikeUsButton::onEnable() {
    if (initialScale == engine::Vec3{0.0f} && descriptionText) initialScale = descriptionText->transform().localScale;
    startRoutine(textAnimation());
}

void LikeUsButton::onUpdate() {
    const auto like = Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock::instance;
    const auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance;
    // Its reward is an hour without the banner and the interstitials: with neither shown it has nothing to
    // give, and the hour would only take the offer of one more chance away.
    const bool nothingToGive = ads && !ads->forcesAds();
    if (((like && like->Liked()) || nothingToGive) && object().activeInHierarchy()) object().setActive(false);
}

engine::Routine LikeUsButton::textAnimation() {
    while (true) {
        while (GameSettings::ReducedMotion()) {  // reduced motion: the caption rests at its own size
            if (descriptionText) descriptionText->transform().localScale = initialScale;
            co_await engine::EndOfFrame{};
        }
        const engine::Vec3 target = initialScale - engine::Vec3{0.1f};
        while (descriptionText && descriptionText->transform().localScale != target) {
            engine::Vec3& s = descriptionText->transform().localScale;
            s = engine::moveTowards(s, target, animationVelocity * engine::Time::deltaTime());
            co_await engine::EndOfFrame{};
        }
        while (descriptionText && descriptionText->transform().localScale != initialScale) {
            engine::Vec3& s = descriptionText->transform().localScale;
            s = engine::moveTowards(s, initialScale, animationVelocity * engine::Time::deltaTime());
            co_await engine::EndOfFrame{};
        }
        co_await engine::EndOfFrame{};
    }
}
