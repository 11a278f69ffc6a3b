#include <thread>
#include <vector>

#include "tests/support/ServicesFixture.h"

namespace {

using Verdax::Assets::VantoroAdnetworks::Admob::AdMobRewardedVideo;

/// Rewarded videos through the manager, the adapters and the SDK's own thread; also run under the
/// thread sanitizer.
class ThreadsAdMob : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        mainThread = std::this_thread::get_id();
    }
    /// Asks for a video and records every answer with the thread it came on.
    void ask(AdNetworksManager& m) {
        m.ShowRewardedVideo([this](bool watched) {
            results.push_back(watched);
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
    }
    std::thread::id mainThread;
    std::vector<bool> results;
    bool onMain = true;
};

TEST_F(ThreadsAdMob, VideoWatchedToTheEndPaysOnceOnTheMainThread) {
    auto& m = makeAds();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    ask(m);
    EXPECT_TRUE(m.IsShowingRewardedVideo());
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::rewardEarned(); }));  // the countdown ran out
    EXPECT_TRUE(results.empty());                                             // nothing is paid before the video closes
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
    settle(3);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(m.IsShowingRewardedVideo());
    for (const char* line :
         {"SHOWING REWARDED VIDEO", "HandleRewardBasedVideoOpened event received",
          "HandleRewardBasedVideoStarted event received", "STOP SHOWING REWARDED VIDEO",
          "HandleRewardBasedVideoRewarded event received for 1 coins", "HandleRewardBasedVideoClosed event received"})
        EXPECT_TRUE(engine::Log::contains(line)) << line;
    // A new video was asked for at the close.
    EXPECT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
}

TEST_F(ThreadsAdMob, VideoClosedEarlyPaysNothing) {
    auto& m = makeAds();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    ask(m);
    settle();
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(onMain);
    EXPECT_EQ(engine::AdsSdk::record().rewardedClosedEarly, 1);
    // A watched video after an early close pays again, once.
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    ask(m);
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::rewardEarned(); }));
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(ThreadsAdMob, EventsRaisedTwiceStillPayOnce) {
    auto& m = makeAds();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    engine::AdsSdk::setFault(engine::AdsSdk::Fault::duplicate);
    ask(m);
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::rewardEarned(); }));
    pressAdClose();
    settle(6);
    EXPECT_EQ(results, std::vector<bool>{true});
    int closed = 0;
    m.interstitialAdNetworkToUse = AdNetworksManager::InterstitialAdNetworks::admob;
    m.showInterstitialEveryXCalls = 1;
    ASSERT_TRUE(settleUntil([&] { return m.InterstitialLoaded(); }));
    m.ShowInterstitial([&] { ++closed; });
    settle();
    pressAdClose();
    settle(6);
    EXPECT_EQ(closed, 1);
}

TEST_F(ThreadsAdMob, AnSdkThatNeverAnswersBlocksNothing) {
    auto& m = makeAds();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    engine::AdsSdk::setFault(engine::AdsSdk::Fault::silent);
    ask(m);
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::rewardEarned(); }));
    pressAdClose();
    settle(10);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(m.IsShowingRewardedVideo());  // until a later close
    // Once the SDK answers again, the next video is answered, exactly once.
    engine::AdsSdk::setFault(engine::AdsSdk::Fault::none);
    m.adMob->rewardedVideo->RequestRewardedVideo();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    ask(m);
    settle();
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ThreadsAdMob, FailedLoadsAreRetriedLaterEachTime) {
    engine::AdsSdk::setMode(engine::AdsMode::fail);
    engine::AdsSdk::setTimings(0.0, 0.0);
    auto& m = makeAds();
    EXPECT_EQ(AdMobRewardedVideo::retryDelay(1), 1.0);
    EXPECT_EQ(AdMobRewardedVideo::retryDelay(3), 4.0);
    EXPECT_EQ(AdMobRewardedVideo::retryDelay(100), 60.0);
    // Loads fail at once; each retry waits longer than the one before (time runs 0.02 s per frame).
    ASSERT_TRUE(settleUntil([] { return engine::Log::contains("Requesting the rewarded video again in 1 s"); }));
    ASSERT_TRUE(settleUntil([] { return engine::Log::contains("Requesting the rewarded video again in 2 s"); }, 200));
    EXPECT_FALSE(engine::Log::contains("Requesting the rewarded video again in 4 s"));
    const int loads = engine::AdsSdk::record().rewardedLoads;
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(m.RewardedVideoLoaded());
    // Asked for while nothing could load: the video closes at once and pays nothing.
    ask(m);
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(engine::Log::contains("HandleRewardBasedVideoRewarded event received for 1 coins"));
}

TEST_F(ThreadsAdMob, OnTheGameClockAnswersComeAtTheSameFrameEveryTime) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        TearDown();
        SetUp();
        engine::AdsSdk::setTimings(0.5, 0.05);
        engine::AdsSdk::attachGameClock(*scene);
        scene->beginBuild();
        engine::SceneObject& o = scene->create("AdManager");
        auto& m = o.add<AdNetworksManager>();
        m.rewardedVideoAdNetworkToUse = AdNetworksManager::RewardedVideoAdNetworks::admob;
        o.add<AdMob>();
        o.add<VantoroMainThreadDispatcher>();
        scene->endBuild();
        int frame = 0;
        while (!m.RewardedVideoLoaded() && frame < 100) {
            frames(1);  // no settling by hand: the frames themselves wait for what is due
            ++frame;
        }
        EXPECT_EQ(frame, 26) << "0.5 s of 0.02 s frames, answered at the start of the frame after";
    }
}

TEST_F(ThreadsAdMob, InterstitialsInARowUseTheOneLoadedMeanwhile) {
    auto& m = makeAds(1);
    ASSERT_TRUE(settleUntil([&] { return m.InterstitialLoaded(); }));
    auto first = m.adMob->interstitial->interstitial;
    int closed = 0;
    m.ShowInterstitial([&] { ++closed; });
    auto second = m.adMob->interstitial->interstitial;
    EXPECT_NE(first, second);
    ASSERT_TRUE(settleUntil([&] { return m.InterstitialLoaded(); }));
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return closed == 1; }));
    m.ShowInterstitial([&] { ++closed; });
    settle();
    EXPECT_EQ(engine::AdsSdk::showing(), engine::AdsSdk::Showing::interstitial);
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return closed == 2; }));
    EXPECT_EQ(engine::AdsSdk::record().interstitialShows, 2);
}

}  // namespace
