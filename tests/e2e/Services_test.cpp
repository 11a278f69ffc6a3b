#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

namespace {

// The main menu's rate button: right of the shop button, low on the 540x960 game area.
const std::string kPressRate = R"([
    {"frame": 90, "type": "press", "x": 370, "y": 240},
    {"frame": 93, "type": "release", "x": 370, "y": 240}
])";

TEST(EndToEndServices, TheRateButtonOpensTheStorePageWhichAHeadlessRunOnlyRecords) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "150", "--input-script", run.write("rate.json", kPressRate), "--report", report}),
              0)
        << run.stderrText();
    const auto r = run.report(report);
    EXPECT_EQ(r["services"]["lastAddressOpened"], "https://play.google.com/store/apps/details?id=com.verdax.skies");
    EXPECT_EQ(r["services"]["rate"]["state"], "REMIND");
    EXPECT_TRUE(r["services"]["leaderboard"]["signedIn"]);
    EXPECT_EQ(r["services"]["ads"]["mode"], "normal");
    const std::string log = run.log();
    EXPECT_NE(log.find("advertisingId  False The advertising identifier is not available on this platform"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("HandleRewardBasedVideoLoaded event received"), std::string::npos) << log;
}

TEST(EndToEndServices, AdsThatFailToLoadAreAskedForAgainLaterEachTime) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--ads", "fail", "--frames", "400", "--report", report}), 0) << run.stderrText();
    const std::string log = run.log();
    EXPECT_NE(log.find("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Requesting the rewarded video again in 1 s"), std::string::npos) << log;
    EXPECT_NE(log.find("Requesting the rewarded video again in 2 s"), std::string::npos) << log;
    EXPECT_EQ(log.find("HandleRewardBasedVideoLoaded event received"), std::string::npos) << log;
    const auto r = run.report(report);
    EXPECT_EQ(r["services"]["ads"]["mode"], "fail");
    // In 6.7 s of game time: the first load and retries after 1 s and 2 s, not one per frame.
    EXPECT_EQ(r["services"]["ads"]["rewardedLoads"], 3);
}

}  // namespace
