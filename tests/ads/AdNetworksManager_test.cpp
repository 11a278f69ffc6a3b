/*
 * Exercises AdNetworksManager over a recording ad SDK: pacing of interstitials, the stored ads
 * flag, banner, rewarded video, single instance and closing an ad by touch. A typical test builds
 * the manager with makeAds, asks for an ad, lets settle or settleUntil run the pending work, then
 * compares the log and the SDK's record with what it expects. The pacing counter and the instance
 * are static members of the manager, so they outlive a single call or case. The touch tests at the
 * end run the same flow with a real pointer dispatcher in the scene.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "tests/support/ServicesFixture.h"

namespace {

using test::ServicesFixture;

class AdNetworksManagerTest : public ServicesFixture {};

// Which requests reach the show step, over periods and request counts.
TEST_F(AdNetworksManagerTest, InterstitialPacingOverPeriods) {
    struct Case {
        int period;
        int requests;
        std::vector<int> reaching;  ///< 1-based requests that log COMPLETED
    };
    // Period 3 with 7 requests completes at 3 and 6, and request 7 leaves the count at 1. Periods
    // of 0 and -2 act like 1, because a count of 1 already reaches them. Period 5 with 4 requests
    // never completes.
    const std::vector<Case> cases{
        {3, 7, {3, 6}}, {1, 3, {1, 2, 3}}, {0, 2, {1, 2}}, {-2, 2, {1, 2}}, {2, 5, {2, 4}}, {5, 4, {}},
    };
    auto& m = makeAds();
    m.interstitialAdNetworkToUse = AdNetworksManager::InterstitialAdNetworks::none;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("period {}", c.period));
        // The counter is static, so the 1 left over by the first case (7 requests at period 3)
        // would shift the requests of the next one.
        AdNetworksManager::interstitialCalls = 0;
        engine::Log::startCapture();
        m.showInterstitialEveryXCalls = c.period;
        std::vector<int> reached;
        // The test's own model of the pacing counter: raised before the comparison and set back to
        // zero on completion. It yields the exact log line expected for each request.
        int count = 0;
        for (int i = 1; i <= c.requests; ++i) {
            ++count;
            const bool completes = count >= c.period;
            const std::string line =
                completes ? fmt::format("{}/{} calls for interstitial to show: COMPLETED. Calling Interstitial", count,
                                        c.period)
                          : fmt::format("{}/{} calls for interstitial to show", count, c.period);
            m.ShowInterstitial([] {});
            EXPECT_TRUE(engine::Log::contains(line)) << line;
            if (completes) {
                reached.push_back(i);
                count = 0;
            }
        }
        EXPECT_EQ(reached, c.reaching);
    }
}

TEST_F(AdNetworksManagerTest, PacingShowsEveryThirdGameOverAndCountsWhileAdsAreOff) {
    auto& m = makeAds(3);
    // Without a loaded ad, the show count below would say nothing about pacing.
    ASSERT_TRUE(m.InterstitialLoaded());
    int closed = 0;
    // Requests 1 and 2 only advance the count; the third shows the ad. Its callback waits for the
    // ad to close, and the callbacks of the first two requests are never called, so closed ends at
    // 1 and not 3.
    for (int i = 0; i < 3; ++i) m.ShowInterstitial([&] { ++closed; });
    settle();
    EXPECT_EQ(engine::AdsSdk::record().interstitialShows, 1);
    EXPECT_TRUE(m.IsShowingInterstitial());
    pressAdClose();
    settleUntil([&] { return closed == 1; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(m.IsShowingInterstitial());

    // Ads off: the count still advances and resets, the show step is refused.
    m.AdsEnabled(false);
    for (int i = 0; i < 3; ++i) m.ShowInterstitial([&] { ++closed; });
    settle();
    // Zero alone would also fit a counter that never moved. The warning checked next shows that
    // the third request did reach the show step, where it was refused.
    EXPECT_EQ(AdNetworksManager::interstitialCalls, 0);
    EXPECT_TRUE(engine::Log::contains("warning: Calling interstitial but ads are not enabled"));
    EXPECT_EQ(engine::AdsSdk::record().interstitialShows, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworksManagerTest, AdsEnabledFlagReadsOnlyOneAsEnabled) {
    auto& m = makeAds();
    EXPECT_TRUE(m.AdsEnabled());  // absent
    struct Case {
        std::int32_t stored;
        bool enabled;
    };
    // The flag is compared with 1, not tested for being non-zero: 2 and -1 both read as off, while
    // a missing value reads as on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        engine::PrefsStore::setInt("VANTORO_ADS_ENABLED", c.stored);
        EXPECT_EQ(m.AdsEnabled(), c.enabled) << c.stored;
    }
    engine::PrefsStore::setString("VANTORO_ADS_ENABLED", "yes");  // a damaged value reads as the default
    EXPECT_TRUE(m.AdsEnabled());
    m.AdsEnabled(false);
    // The fallback of 7 differs from both values the setter writes, so a key that was never stored
    // cannot pass for 0 or 1.
    EXPECT_EQ(engine::PrefsStore::getInt("VANTORO_ADS_ENABLED", 7), 0);
    m.AdsEnabled(true);
    EXPECT_EQ(engine::PrefsStore::getInt("VANTORO_ADS_ENABLED", 7), 1);
}

TEST_F(AdNetworksManagerTest, BannerShowsDuringRunsAndDisableAdsHidesIt) {
    auto& m = makeAds();
    m.ShowBanner();
    settle();
    EXPECT_NE(engine::AdsSdk::visibleBanner(), nullptr);
    // Stops the test before the overlay pointer is dereferenced on the next line.
    ASSERT_TRUE(engine::AdOverlay::current);
    EXPECT_TRUE(engine::AdOverlay::current->banner->activeSelf());
    m.HideBanner();
    settle();
    EXPECT_EQ(engine::AdsSdk::visibleBanner(), nullptr);
    EXPECT_FALSE(engine::AdOverlay::current->banner->activeSelf());

    m.ShowBanner();
    // Disabling comes before settle, while the show just requested is still pending. That show
    // must not surface afterwards.
    m.DisableAds();
    settle();
    EXPECT_EQ(engine::AdsSdk::visibleBanner(), nullptr);
    m.ShowBanner();
    EXPECT_TRUE(engine::Log::contains("warning: Calling banner but ads are not enabled"));
    // Of the three ShowBanner calls only the first is recorded as a show: the second was overtaken
    // by DisableAds and the third was refused.
    EXPECT_EQ(engine::AdsSdk::record().bannerShows, 1);

    // With no banner network selected, DisableAds has nothing to hide and logs "None" instead.
    m.bannerAdNetworkToUse = AdNetworksManager::BannerAdNetworks::none;
    m.DisableAds();
    EXPECT_TRUE(engine::Log::contains("None"));
}

TEST_F(AdNetworksManagerTest, AdFreeHourRefusesBannerAndInterstitialButNotVideos) {
    // A period of 1 lets the very first interstitial request reach the show step, where the
    // refusal is logged.
    auto& m = makeAds(1);
    // An inactive manager object is what marks the ad-free time; the stored ads flag is not
    // touched. Calls on the manager still work, and each kind of ad decides for itself whether to
    // refuse.
    m.object().setActive(false);
    m.ShowBanner();
    m.ShowInterstitial([] {});
    EXPECT_TRUE(engine::Log::contains("warning: Calling banner but ads are not enabled"));
    EXPECT_TRUE(engine::Log::contains("warning: Calling interstitial but ads are not enabled"));
    // A list rather than a flag, so that both the number of answers and their value are checked:
    // closing early must give exactly one false.
    std::vector<bool> results;
    m.ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
    settle();
    pressAdClose();  // early
    settleUntil([&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(engine::AdsSdk::record().interstitialShows, 0);
    // Switching the object back on is enough for banners to return; no flag needs to be set.
    m.object().setActive(true);
    m.ShowBanner();
    settle();
    EXPECT_NE(engine::AdsSdk::visibleBanner(), nullptr);
}

TEST_F(AdNetworksManagerTest, NoNetworkLogsNoneAndNeverCalls) {
    // Added directly instead of through makeAds, so no network has been chosen for it.
    auto& m = scene->create("Bare").add<AdNetworksManager>();
    bool called = false;
    m.ShowRewardedVideo([&](bool) { called = true; });
    m.HideBanner();
    // One line comes from the rewarded video request and one from HideBanner.
    EXPECT_EQ(engine::Log::count("None"), 2);
    EXPECT_FALSE(m.InterstitialLoaded());
    EXPECT_FALSE(m.RewardedVideoLoaded());
    // Without a network the callback is dropped, not answered with false. A caller cannot rely on
    // getting a reply.
    EXPECT_FALSE(called);
}

TEST_F(AdNetworksManagerTest, SecondManagerDropsItsObjectAndTheFirstKeepsServing) {
    auto& first = makeAds();
    scene->beginBuild();
    auto& copy = scene->create("AdManager").add<AdNetworksManager>();
    scene->endBuild();
    // The duplicate gives up its whole object, not just the component, and leaves the static
    // instance pointing at the first manager.
    EXPECT_TRUE(copy.object().isDestroyed());
    EXPECT_EQ(AdNetworksManager::instance.get(), &first);
    EXPECT_TRUE(first.object().keptAcrossReloads());
}

TEST_F(AdNetworksManagerTest, AdvertisingIdentifierIsLoggedFromTheMainThread) {
    makeAds();
    // The result of the wait is ignored here, so the expectation after it is what fails the test
    // if the line never appears.
    settleUntil([] {
        return engine::Log::contains(
            "advertisingId  False The advertising identifier is not available on this platform");
    });
    EXPECT_TRUE(
        engine::Log::contains("advertisingId  False The advertising identifier is not available on this platform"));
}

}  // namespace

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/ui/PointerDispatch.h"
#include "tests/support/Finger.h"

namespace {

// Puts a pointer dispatcher into the scene, so that touches travel through input handling to the
// ad overlay instead of being faked with pressAdClose.
class AdOverlayFingerTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // A fixed size gives the tap positions a known meaning: (270, 480) is the centre of 540 by
        // 960.
        engine::Screen::setSize(540, 960);
        scene->addSystem(&dispatch);
    }
    void TearDown() override {
        // The scene was handed the address of a member of this fixture, so the dispatcher is taken
        // out before the base class tears its part down.
        scene->removeSystem(&dispatch);
        ServicesFixture::TearDown();
    }
    void tap(engine::Vec2 at) {
        // The callback lets the scene advance by one step whenever the simulated finger needs time
        // to pass.
        test::tap(at, [this] { settle(1); });
    }
    engine::PointerDispatch dispatch;
};

TEST_F(AdOverlayFingerTest, AFingerClosesTheAdOnlyAtItsCloseButton) {
    auto& m = makeAds(1);
    int closed = 0;
    m.ShowInterstitial([&] { ++closed; });
    settle();
    EXPECT_TRUE(engine::ServiceOverlays::anyOpen());
    tap({270.0f, 480.0f});  // the middle of the ad: it stays
    settle();
    EXPECT_EQ(engine::AdsSdk::showing(), engine::AdsSdk::Showing::interstitial);
    // The close point exists only while an ad is open, hence the check before it is dereferenced;
    // the last line of the test expects it to be empty again.
    const auto at = engine::ServiceOverlays::closePoint();
    ASSERT_TRUE(at);
    tap(*at);
    ASSERT_TRUE(settleUntil([&] { return closed == 1; }));
    EXPECT_FALSE(engine::ServiceOverlays::anyOpen());
    EXPECT_FALSE(engine::ServiceOverlays::closePoint());
}

}  // namespace
