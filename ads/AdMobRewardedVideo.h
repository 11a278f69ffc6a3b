#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdsSdk.h"

class VantoroMainThreadDispatcher;

namespace Verdax::Assets::VantoroAdnetworks::Admob {

/// The rewarded video: the SDK's shared video object, its seven events, and the caller's true or false
/// delivered on the main thread once the video has closed.
class AdMobRewardedVideo : public std::enable_shared_from_this<AdMobRewardedVideo> {
public:
    AdMobRewardedVideo(std::string adUnitId, VantoroMainThreadDispatcher* mainThreadDispatcher);
    ~AdMobRewardedVideo();
    AdMobRewardedVideo(const AdMobRewardedVideo&) = delete;
    AdMobRewardedVideo& operator=(const AdMobRewardedVideo&) = delete;

    void InitializeEvents();
    void RequestRewardedVideo();
    void Show(std::function<void(bool)> onRewardVideoWatched);

    // SDK thread.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const engine::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    /// Main thread, every frame: starts a retry of a failed load once its delay has passed.
    void Update();
    /// Seconds before the next retry after `failures` failed loads in a row: 1, 2, 4 ... up to 60.
    static double retryDelay(int failures);

    engine::RewardBasedVideoAd* rewardedVideo = nullptr;
    std::string adUnitId;
    std::atomic<bool> videoLoaded{false};
    std::atomic<bool> isShowing{false};
    std::atomic<bool> entireVideoWatched{false};
    std::function<void(bool)> onRewardVideoWatched;
    /// A plain pointer: see AdMobInterstitial.
    VantoroMainThreadDispatcher* mainThreadDispatcher = nullptr;

private:
    std::vector<int> subscriptions_;
    std::atomic<int> failedLoads_{0};
    std::atomic<bool> retryWanted_{false};
    double retryAt_ = -1.0;  ///< unscaled time of the next retry; main thread
};

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob
