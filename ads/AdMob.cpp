/*
 * Creates one adapter per ad format when the component is created and forwards each request to the
 * matching one. The interstitial and rewarded adapters report back through the dispatcher found on
 * the same object, and a frame service drives the rewarded video's retry. While the adapter
 * pointers are empty, before creation and after destruction, requests do nothing and the state
 * queries answer false.
 */
#include "ads/AdMob.h"

#include "ads/VantoroMainThreadDispatcher.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Verdax::Assets::VantoroAdnetworks::Admob {

// A copy gets settings only: adapters belong to the component that made them.
AdMob::AdMob(const AdMob& other)
    : AdNetwork(other),
      androidBannerID(other.androidBannerID),
      androidInterstitialID(other.androidInterstitialID),
      androidRewardVideoID(other.androidRewardVideoID),
      IOSBannerID(other.IOSBannerID),
      IOSInterstitialID(other.IOSInterstitialID),
      IOSRewardVideoID(other.IOSRewardVideoID),
      bannerPosition(other.bannerPosition) {}

AdMob::~AdMob() { dropAdapters(); }

void AdMob::onCreate() {
    auto* dispatcher = object().get<VantoroMainThreadDispatcher>();
    mainThreadDispatcher = engine::Ref<VantoroMainThreadDispatcher>(dispatcher);
    banner = std::make_shared<AdMobBanner>(androidBannerID, bannerPosition);
    interstitial = std::make_shared<AdMobInterstitial>(androidInterstitialID, dispatcher);
    rewardedVideo = std::make_shared<AdMobRewardedVideo>(androidRewardVideoID, dispatcher);
    // The failed-load retry counts on, also during the ad-free hour when this object is switched off.
    const engine::Handle self = handle();
    // The service holds a handle instead of this and looks the component up each frame, so a
    // component that is gone is skipped.
    frameService_ = scene().addFrameService([self] {
        if (auto* admob = engine::Ref<AdMob>::fromHandle(self).get())
            if (admob->rewardedVideo) admob->rewardedVideo->Update();
    });
}

void AdMob::onDestroy() {
    scene().removeFrameService(frameService_);
    dropAdapters();  // before the dispatcher beside us goes
}

// Runs from both onDestroy and the destructor; the second pass finds empty pointers and does
// nothing. The adapters' own destructors end their SDK subscriptions.
void AdMob::dropAdapters() {
    rewardedVideo.reset();
    interstitial.reset();
    banner.reset();
}

void AdMob::ShowBanner() {
    if (banner) banner->Show();
}

void AdMob::HideBanner() {
    if (banner) banner->Hide();
}

// Without an adapter the action is dropped uncalled.
void AdMob::ShowInterstitial(std::function<void()> onAdClosed) {
    if (interstitial) interstitial->Show(std::move(onAdClosed));
}

// Turns true at the show request, not when the advert appears.
bool AdMob::IsShowingInterstitial() const { return interstitial && interstitial->isShowing; }
bool AdMob::InterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

void AdMob::ShowRewardedVideo(std::function<void(bool)> onRewardVideoWatched) {
    if (rewardedVideo) rewardedVideo->Show(std::move(onRewardVideoWatched));
}

bool AdMob::IsShowingRewardedVideo() const { return rewardedVideo && rewardedVideo->isShowing; }
bool AdMob::RewardedVideoLoaded() const { return rewardedVideo && rewardedVideo->videoLoaded; }

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob
