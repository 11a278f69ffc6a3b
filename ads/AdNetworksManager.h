#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Verdax::Assets::VantoroAdnetworks {

namespace Admob {
class AdMob;
}

/// The ad manager's tally for the run report: requests counted and what reached the network.
struct AdsTally {
    int bannerRequests = 0;
    int interstitialRequests = 0;
    int interstitialAttempts = 0;  ///< requests that reached the show step with ads on
    int rewardedRequests = 0;
    std::vector<bool> rewardedResults;  ///< what each rewarded video delivered, in order
};

/// The one place through which the game asks for advertising: the banner, paced interstitials, rewarded
/// videos, the stored ads-enabled flag and the advertising identifier.
class AdNetworksManager : public engine::Component {
public:
    enum class BannerAdNetworks : std::int32_t { none = 0, admob = 1 };
    enum class InterstitialAdNetworks : std::int32_t { none = 0, admob = 1 };
    enum class RewardedVideoAdNetworks : std::int32_t { none = 0, admob = 1 };

    static inline engine::Ref<AdNetworksManager> instance;
    engine::Ref<Admob::AdMob> adMob;
    std::int32_t showInterstitialEveryXCalls = 3;  ///< tunable pacing period
    /// Requests since the last attempt; process-wide, not stored.
    static inline std::int32_t interstitialCalls = 0;
    BannerAdNetworks bannerAdNetworkToUse = BannerAdNetworks::none;
    InterstitialAdNetworks interstitialAdNetworkToUse = InterstitialAdNetworks::none;
    RewardedVideoAdNetworks rewardedVideoAdNetworkToUse = RewardedVideoAdNetworks::none;
    std::string advertisingId;
    std::string adsEnabledPrefString = "VANTORO_ADS_ENABLED";

    /// The stored flag is 1 (an absent key reads as 1).
    bool AdsEnabled() const;
    void AdsEnabled(bool enabled);

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(std::function<void()> onAdClosed);
    void ShowRewardedVideo(std::function<void(bool)> onRewardVideoWatched);
    bool IsShowingInterstitial() const;
    bool InterstitialLoaded() const;
    bool IsShowingRewardedVideo() const;
    bool RewardedVideoLoaded() const;
    void DisableAds();
    /// A network is chosen for the banner or the interstitials: adverts the player does not ask for.
    bool forcesAds() const;
    void RequestAndSetAdvertisingID();

    static inline AdsTally tally;

protected:
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

private:
    bool adsAllowedNow() const;
};

}  // namespace Verdax::Assets::VantoroAdnetworks
