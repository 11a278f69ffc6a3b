/*
 * Wraps the SDK's shared rewarded video: subscribes to its events, requests a load, and requests
 * the next one after each close. The event handlers run on the SDK's thread and pass state to the
 * main thread through atomics, while the caller's action travels through the dispatcher's queue. A
 * failed load only raises a count and a flag; Update, on the main thread, turns these into a
 * delayed new request.
 */
#include "ads/AdMobRewardedVideo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ads/MainThreadHop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Verdax::Assets::VantoroAdnetworks::Admob {

AdMobRewardedVideo::AdMobRewardedVideo(std::string adUnitId_, VantoroMainThreadDispatcher* dispatcher)
    : rewardedVideo(&engine::RewardBasedVideoAd::instance()),
      adUnitId(std::move(adUnitId_)),
      mainThreadDispatcher(dispatcher) {
    // Subscribed before the first request, so that its result cannot arrive unheard.
    InitializeEvents();
    RequestRewardedVideo();
}

AdMobRewardedVideo::~AdMobRewardedVideo() {
    // The shared video object outlives us; after this no handler of ours runs on the SDK's thread.
    auto& v = *rewardedVideo;
    const std::size_t n = subscriptions_.size();
    // The ids are matched to events by position, so this list must keep the order used in
    // InitializeEvents, and the count must change with it when an event is added.
    if (n == 7) {
        v.onAdLoaded.unsubscribe(subscriptions_[0]);
        v.onAdFailedToLoad.unsubscribe(subscriptions_[1]);
        v.onAdOpening.unsubscribe(subscriptions_[2]);
        v.onAdStarted.unsubscribe(subscriptions_[3]);
        v.onAdRewarded.unsubscribe(subscriptions_[4]);
        v.onAdClosed.unsubscribe(subscriptions_[5]);
        v.onAdLeavingApplication.unsubscribe(subscriptions_[6]);
    }
}

void AdMobRewardedVideo::InitializeEvents() {
    auto& v = *rewardedVideo;
    subscriptions_ = {
        v.onAdLoaded.subscribe([this] { HandleRewardBasedVideoLoaded(); }),
        v.onAdFailedToLoad.subscribe([this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); }),
        v.onAdOpening.subscribe([this] { HandleRewardBasedVideoOpened(); }),
        v.onAdStarted.subscribe([this] { HandleRewardBasedVideoStarted(); }),
        v.onAdRewarded.subscribe([this](const engine::Reward& r) { HandleRewardBasedVideoRewarded(r); }),
        v.onAdClosed.subscribe([this] { HandleRewardBasedVideoClosed(); }),
        v.onAdLeavingApplication.subscribe([this] { HandleRewardBasedVideoLeftApplication(); }),
    };
}

void AdMobRewardedVideo::RequestRewardedVideo() {
    // Cleared before the request: done afterwards, it could wipe out a load that had already been
    // reported.
    videoLoaded = false;
    rewardedVideo->loadAd(engine::AdRequest{}, adUnitId);
}

void AdMobRewardedVideo::Show(std::function<void(bool)> onRewardVideoWatched_) {
    isShowing = true;
    // Stored before the video is shown, so that the close finds it; an earlier action still
    // waiting is replaced.
    onRewardVideoWatched = std::move(onRewardVideoWatched_);
    rewardedVideo->show();
}

void AdMobRewardedVideo::HandleRewardBasedVideoLoaded() {
    videoLoaded = true;
    // A success ends the run of failures, so the next failure waits one second again.
    failedLoads_ = 0;
    engine::Log::info("HandleRewardBasedVideoLoaded event received");
}

void AdMobRewardedVideo::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    // Asking again at once would spin for as long as there is no network: the retry waits, longer each time.
    ++failedLoads_;
    // Set after the count is raised, so that Update, which reads the flag first, sees a count that
    // includes this failure.
    retryWanted_ = true;
}

void AdMobRewardedVideo::HandleRewardBasedVideoOpened() {
    entireVideoWatched = false;
    engine::Log::info("SHOWING REWARDED VIDEO");
    engine::Log::info("HandleRewardBasedVideoOpened event received");
}

void AdMobRewardedVideo::HandleRewardBasedVideoStarted() {
    entireVideoWatched = false;
    engine::Log::info("SHOWING REWARDED VIDEO");
    engine::Log::info("HandleRewardBasedVideoStarted event received");
}

void AdMobRewardedVideo::HandleRewardBasedVideoRewarded(const engine::Reward& reward) {
    // The close handler's queued work passes this on as the caller's result; opening or starting a
    // video sets it back to false.
    entireVideoWatched = true;
    engine::Log::info("STOP SHOWING REWARDED VIDEO");
    engine::Log::info(
        fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", reward.amount, reward.type));
}

void AdMobRewardedVideo::HandleRewardBasedVideoClosed() {
    hopToMainThread(mainThreadDispatcher, *this, [](AdMobRewardedVideo& me) {
        // Read now, on the main thread; taken so that a close reported twice pays once.
        const bool watched = me.entireVideoWatched;
        // The action runs before isShowing is cleared, so a caller that asks from inside it is
        // still told that a video is showing.
        if (auto action = std::exchange(me.onRewardVideoWatched, nullptr)) action(watched);
        me.isShowing = false;
    });
    RequestRewardedVideo();
    engine::Log::info("STOP SHOWING REWARDED VIDEO");
    engine::Log::info("HandleRewardBasedVideoClosed event received");
}

void AdMobRewardedVideo::HandleRewardBasedVideoLeftApplication() {
    engine::Log::info("HandleRewardBasedVideoLeftApplication event received");
}

double AdMobRewardedVideo::retryDelay(int failures) {
    // One failure gives 2^0 = 1 s and six give 32 s; seven give 64, cut to 60. The clamp makes
    // zero count as one and stops the power growing beyond seven.
    return std::min(60.0, std::pow(2.0, std::clamp(failures, 1, 7) - 1));
}

void AdMobRewardedVideo::Update() {
    const double now = engine::Time::unscaledTime();
    // A negative time means that no retry is scheduled. With three failures in a row, noticed at
    // time 10, the delay is 4 s and the request goes out on the first frame at or after 14.
    if (retryAt_ < 0.0) {
        if (!retryWanted_) return;
        const double delay = retryDelay(failedLoads_);
        retryAt_ = now + delay;
        engine::Log::info(fmt::format("Requesting the rewarded video again in {} s", delay));
        return;
    }
    if (now < retryAt_) return;
    retryAt_ = -1.0;
    // Cleared before the request, so that a failure reported during it raises the flag anew and is
    // not lost.
    retryWanted_ = false;
    RequestRewardedVideo();
}

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob
