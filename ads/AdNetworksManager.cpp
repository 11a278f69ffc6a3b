/*
 * Takes the game's ad requests, applies the stored flag, the object's active state and the
 * interstitial pacing, and passes what remains to the AdMob component on the same object. The
 * first manager becomes the process-wide instance and survives scene reloads; later ones destroy
 * their own object. Requests are tallied before any check, so the tally also covers those that
 * were turned away. The advertising identifier is fetched once the instance starts and is stored
 * through the main-thread queue.
 */
#include "ads/AdNetworksManager.h"

#include <fmt/format.h>

#include "ads/AdMob.h"
#include "ads/VantoroMainThreadDispatcher.h"
#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdsSdk.h"

namespace Verdax::Assets::VantoroAdnetworks {

namespace {
// The pacing count and the tally are the process's; a new engine context starts them again, as a launch does.
const engine::Context::StartOver freshPacing{[] {
    AdNetworksManager::interstitialCalls = 0;
    AdNetworksManager::tally = {};
}};
}  // namespace

void AdNetworksManager::onCreate() {
    if (instance) {
        scene().destroy(object());  // a later scene's copy: the first manager keeps serving
        return;
    }
    object().keepAcrossReloads();
    instance = engine::Ref<AdNetworksManager>(this);
    adMob = engine::Ref<Admob::AdMob>(object().get<Admob::AdMob>());
}

// A duplicate may still get this call, so only the registered instance asks for the identifier.
void AdNetworksManager::onStart() {
    if (instance.handle() == handle()) RequestAndSetAdvertisingID();
}

void AdNetworksManager::onDisable() {
    // Switched off for the ad-free hour: a banner on screen goes too.
    if (instance.handle() == handle() && bannerAdNetworkToUse == BannerAdNetworks::admob && adMob) adMob->HideBanner();
}

bool AdNetworksManager::AdsEnabled() const { return engine::PrefsStore::getInt(adsEnabledPrefString, 1) == 1; }

void AdNetworksManager::AdsEnabled(bool enabled) { engine::PrefsStore::setInt(adsEnabledPrefString, enabled ? 1 : 0); }

// Two switches must both be on: the stored flag, and the object itself, which is set inactive
// during the ad-free hour.
bool AdNetworksManager::adsAllowedNow() const { return AdsEnabled() && object().activeInHierarchy(); }

void AdNetworksManager::ShowBanner() {
    ++tally.bannerRequests;
    if (!adsAllowedNow()) {
        engine::Log::warning("Calling banner but ads are not enabled");
        return;
    }
    if (bannerAdNetworkToUse == BannerAdNetworks::admob && adMob) adMob->ShowBanner();
}

// Has no ads-enabled check, so a banner can still be taken down after ads are switched off.
void AdNetworksManager::HideBanner() {
    if (bannerAdNetworkToUse == BannerAdNetworks::admob) {
        if (adMob) adMob->HideBanner();
    } else {
        engine::Log::info("None");
    }
}

void AdNetworksManager::ShowInterstitial(std::function<void()> onAdClosed) {
    ++tally.interstitialRequests;
    ++interstitialCalls;
    // With a period of 3, the first and second calls stop here at 1/3 and 2/3, and the third goes
    // on. A period of 1 or less lets each call through. A call that stops here drops onAdClosed
    // without running it.
    if (interstitialCalls < showInterstitialEveryXCalls) {
        engine::Log::info(
            fmt::format("{}/{} calls for interstitial to show", interstitialCalls, showInterstitialEveryXCalls));
        return;
    }
    engine::Log::info(fmt::format("{}/{} calls for interstitial to show: COMPLETED. Calling Interstitial",
                                  interstitialCalls, showInterstitialEveryXCalls));
    // Reset before the ads check, so a turn that falls while ads are off is used up and a full
    // period follows.
    interstitialCalls = 0;
    if (!adsAllowedNow()) {
        engine::Log::warning("Calling interstitial but ads are not enabled");
        return;
    }
    if (interstitialAdNetworkToUse == InterstitialAdNetworks::admob && adMob) {
        ++tally.interstitialAttempts;
        adMob->ShowInterstitial(std::move(onAdClosed));
    }
}

// Neither paced nor tied to the ads-enabled flag, so rewarded videos stay available when banners
// and interstitials are off.
void AdNetworksManager::ShowRewardedVideo(std::function<void(bool)> onRewardVideoWatched) {
    ++tally.rewardedRequests;
    if (rewardedVideoAdNetworkToUse == RewardedVideoAdNetworks::admob && adMob) {
        // The wrapper records the result before the caller's action runs, and records it even when
        // that action is empty. The adapter calls it on the main thread, so the tally needs no
        // lock.
        adMob->ShowRewardedVideo([action = std::move(onRewardVideoWatched)](bool watched) {
            tally.rewardedResults.push_back(watched);
            if (action) action(watched);
        });
    } else {
        engine::Log::info("None");
    }
}

bool AdNetworksManager::IsShowingInterstitial() const {
    return interstitialAdNetworkToUse == InterstitialAdNetworks::admob && adMob && adMob->IsShowingInterstitial();
}

bool AdNetworksManager::InterstitialLoaded() const {
    return interstitialAdNetworkToUse == InterstitialAdNetworks::admob && adMob && adMob->InterstitialLoaded();
}

bool AdNetworksManager::IsShowingRewardedVideo() const {
    return rewardedVideoAdNetworkToUse == RewardedVideoAdNetworks::admob && adMob && adMob->IsShowingRewardedVideo();
}

bool AdNetworksManager::RewardedVideoLoaded() const {
    return rewardedVideoAdNetworkToUse == RewardedVideoAdNetworks::admob && adMob && adMob->RewardedVideoLoaded();
}

// Stores the flag first, then hides the banner; interstitials are stopped by the flag at their
// next turn.
void AdNetworksManager::DisableAds() {
    engine::PrefsStore::setInt(adsEnabledPrefString, 0);
    HideBanner();
}

bool AdNetworksManager::forcesAds() const {
    return bannerAdNetworkToUse != BannerAdNetworks::none || interstitialAdNetworkToUse != InterstitialAdNetworks::none;
}

void AdNetworksManager::RequestAndSetAdvertisingID() {
    // The answer comes on the SDK's thread; it is stored on the main thread, through the dispatcher's queue.
    const engine::Handle self = handle();
    engine::AdsSdk::requestAdvertisingIdentifier(
        [self](const std::string& id, bool tracking, const std::string& error) {
            // Pushed straight onto the shared queue, so no dispatcher reference has to be looked
            // up on the SDK's thread. The lock is the one the drain takes.
            auto& q = VantoroMainThreadDispatcher::_executionQueue();
            std::lock_guard lock(q.lock);
            // The strings are captured by value, because the callback's references need not
            // outlive the call.
            q.actions.push_back([self, id, tracking, error] {
                // The manager is looked up only when the action runs; if it is gone, the answer is
                // logged but not stored.
                if (auto* manager = engine::Ref<AdNetworksManager>::fromHandle(self).get()) manager->advertisingId = id;
                engine::Log::info(fmt::format("advertisingId {} {} {}", id, tracking ? "True" : "False", error));
            });
        });
}

}  // namespace Verdax::Assets::VantoroAdnetworks
