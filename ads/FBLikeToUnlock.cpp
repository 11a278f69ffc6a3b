#include "ads/FBLikeToUnlock.h"

#include <algorithm>
#include <chrono>

#include "ads/AdNetworksManager.h"
#include "platform/core/Context.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/UrlOpener.h"

namespace Verdax::Assets::VantoroAdnetworks {

namespace {
const engine::Context::StartOver systemClock{[] { FBLikeToUnlock::clock = nullptr; }};
}  // namespace

void FBLikeToUnlock::onCreate() {
    if (instance) {
        scene().destroy(object());
        return;
    }
    instance = engine::Ref<FBLikeToUnlock>(this);
    object().keepAcrossReloads();
}

void FBLikeToUnlock::onStart() {
    if (instance.handle() == handle()) startRoutine(CheckIfHaveToEnableOrDisableAds());
}

void FBLikeToUnlock::LikePage() { startRoutine(LikePageRoutine()); }

engine::Routine FBLikeToUnlock::LikePageRoutine() {
    if (engine::PrefsStore::getInt(likedPrefString, 0) == 0) {
        engine::UrlOpener::open(facebookURL);  // the like counts even when the page cannot be opened
        co_await engine::WaitSeconds{2.0f};
        onShowPopUp.invoke("Thanks!", "Thanks for liking our page! Enjoy the game without ads for one hour!");
        SetPageLiked();
    } else {
        SetPageLiked();
    }
}

void FBLikeToUnlock::SetPageLiked() {
    engine::PrefsStore::setInt(likedPrefString, 1);
    engine::PrefsStore::setInt(likedDatePrefsString, GetCurrentTime());
}

std::int32_t FBLikeToUnlock::GetCurrentTime() const {
    const double now =
        clock ? clock() : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The fraction is dropped; the stored format is 32 bits, so times past its range stay at its edge.
    return static_cast<std::int32_t>(std::clamp(now, -2147483648.0, 2147483647.0));
}

bool FBLikeToUnlock::Liked() const { return engine::PrefsStore::getInt(likedPrefString, 0) != 0; }

std::int32_t FBLikeToUnlock::GetPageLikedDate() const { return engine::PrefsStore::getInt(likedDatePrefsString, 0); }

engine::Routine FBLikeToUnlock::CheckIfHaveToEnableOrDisableAds() {
    while (true) {
        // Widened: a like time far in the past or future must not overflow the difference.
        const std::int64_t now = GetCurrentTime();
        const std::int64_t liked = GetPageLikedDate();
        if (auto manager = AdNetworksManager::instance) manager->object().setActive(now - liked > 3600);
        co_await engine::WaitSeconds{2.0f};
    }
}

}  // namespace Verdax::Assets::VantoroAdnetworks
