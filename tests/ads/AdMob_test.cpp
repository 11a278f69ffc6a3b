#include <cctype>
#include <ostream>
#include <string>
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

/// A rewarded video as the player ends it and as the SDK answers, and what the game is told of it.
struct VideoCase {
    const char* label;
    engine::AdsSdk::Fault fault;
    bool toTheEnd;                    ///< the player closes it once the countdown has run out
    std::vector<bool> paid;           ///< the answers the game gets, in order
    bool closeAnswered;               ///< the close reached the game: the video is gone and the next asked for
    std::vector<const char*> logged;  ///< lines the log holds afterwards
};

void PrintTo(const VideoCase& c, std::ostream* out) { *out << c.label; }

class ThreadsAdMobVideo : public ThreadsAdMob, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ThreadsAdMobVideo, PaysForWhatWasWatchedOnceOnTheMainThreadAndTheNextVideoPaysForItselfOnly) {
    const VideoCase& c = GetParam();
    auto& m = makeAds();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    engine::AdsSdk::setFault(c.fault);
    ask(m);
    EXPECT_TRUE(m.IsShowingRewardedVideo());
    if (c.toTheEnd) {
        ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::rewardEarned(); }));
        EXPECT_TRUE(results.empty()) << "nothing is paid before the video closes";
    } else {
        settle();
    }
    pressAdClose();
    settleUntil([&] { return !results.empty(); }, 40);
    settle(6);  // time for an answer raised twice to arrive twice
    EXPECT_EQ(results, c.paid);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(m.IsShowingRewardedVideo(), !c.closeAnswered);
    EXPECT_EQ(engine::AdsSdk::record().rewardedClosedEarly, c.toTheEnd ? 0 : 1);
    for (const char* line : c.logged) EXPECT_TRUE(engine::Log::contains(line)) << line;

    // Once the SDK answers as it should, the next video watched to its end pays, once.
    engine::AdsSdk::setFault(engine::AdsSdk::Fault::none);
    if (!c.closeAnswered) m.adMob->rewardedVideo->RequestRewardedVideo();
    ASSERT_TRUE(settleUntil([&] { return m.RewardedVideoLoaded(); }));
    ask(m);
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::rewardEarned(); }));
    pressAdClose();
    ASSERT_TRUE(settleUntil([&] { return results.size() > c.paid.size(); }));
    settle(6);
    std::vector<bool> expected = c.paid;
    expected.push_back(true);
    EXPECT_EQ(results, expected);
}

INSTANTIATE_TEST_SUITE_P(
    ThreadsVideos, ThreadsAdMobVideo,
    ::testing::Values(VideoCase{"watched to the end",
                                engine::AdsSdk::Fault::none,
                                true,
                                {true},
                                true,
                                {"SHOWING REWARDED VIDEO", "HandleRewardBasedVideoOpened event received",
                                 "HandleRewardBasedVideoStarted event received", "STOP SHOWING REWARDED VIDEO",
                                 "HandleRewardBasedVideoRewarded event received for 1 coins",
                                 "HandleRewardBasedVideoClosed event received"}},
                      VideoCase{"closed early", engine::AdsSdk::Fault::none, false, {false}, true, {}},
                      VideoCase{"events raised twice", engine::AdsSdk::Fault::duplicate, true, {true}, true, {}},
                      VideoCase{"an SDK that never answers", engine::AdsSdk::Fault::silent, true, {}, false, {}}),
    [](const auto& info) {
        std::string n = info.param.label;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ThreadsAdMob, InterstitialEventsRaisedTwiceCloseItOnce) {
    auto& m = makeAds(1);
    ASSERT_TRUE(settleUntil([&] { return m.InterstitialLoaded(); }));
    engine::AdsSdk::setFault(engine::AdsSdk::Fault::duplicate);
    int closed = 0;
    m.ShowInterstitial([&] { ++closed; });
    settle();
    pressAdClose();
    settle(6);
    EXPECT_EQ(closed, 1);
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
