#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/AdMobBanner.h"
#include "ads/AdMobInterstitial.h"
#include "ads/AdMobRewardedVideo.h"
#include "ads/AdNetwork.h"
#include "platform/services/AdsSdk.h"

class VantoroMainThreadDispatcher;

namespace Verdax::Assets::VantoroAdnetworks::Admob {

/// The AdMob network: one adapter per ad format, made when the component is created; the ad manager's
/// requests are forwarded to them. Sits on the ad manager's object, beside the main-thread dispatcher.
class AdMob : public AdNetwork {
public:
    // Ad-unit identifiers: scene settings (the desktop build uses the Android set).
    std::string androidBannerID;
    std::string androidInterstitialID;
    std::string androidRewardVideoID;
    std::string IOSBannerID;
    std::string IOSInterstitialID;
    std::string IOSRewardVideoID;
    engine::AdPosition bannerPosition = engine::AdPosition::Top;  ///< tunable

    // Shared so that queued main-thread work can tell, through weak references, that an adapter is gone.
    std::shared_ptr<AdMobBanner> banner;
    std::shared_ptr<AdMobInterstitial> interstitial;
    std::shared_ptr<AdMobRewardedVideo> rewardedVideo;
    engine::Ref<VantoroMainThreadDispatcher> mainThreadDispatcher;

    AdMob() = default;
    AdMob(const AdMob& other);
    ~AdMob() override;

    std::string getDefineSymbolString() const override { return "VANTORO_ADMOB"; }
    void setDefineSymbolString(const std::string&) override {}

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(std::function<void()> onAdClosed);
    bool IsShowingInterstitial() const;
    bool InterstitialLoaded() const;
    void ShowRewardedVideo(std::function<void(bool)> onRewardVideoWatched);
    bool IsShowingRewardedVideo() const;
    bool RewardedVideoLoaded() const;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void dropAdapters();
    int frameService_ = 0;
};

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob
