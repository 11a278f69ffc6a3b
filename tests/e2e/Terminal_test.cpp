#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;
using e2e::dragOnePlane;
using e2e::key;

// Positions in the 540x960 game area (origin bottom-left).
constexpr const char* kPlay = R"("x": 270, "y": 380)";          // main menu: play
constexpr const char* kMenuShop = R"("x": 170, "y": 240)";      // main menu: shop
constexpr const char* kNoThanks = R"("x": 270, "y": 375)";      // one more chance: no thanks
constexpr const char* kGameOverShop = R"("x": 155, "y": 175)";  // game-over screen: shop
constexpr const char* kUnlock = R"("x": 270, "y": 165)";        // shop: unlock, and fly it in the same place
constexpr const char* kBack = R"("x": 70, "y": 795)";           // shop: back
// The game-over screen with every ad format has one button more in its bottom row.
constexpr const char* kEverywhereShop = R"("x": 97, "y": 175)";
constexpr const char* kEverywhereLike = R"("x": 442, "y": 175)";

// With seed 7 the first run ends at frame 375 and the game-over screen is up by frame 700.
std::string menuRunsAndShop() {
    return fmt::format("[{}, {}, {}, {}, {}, {}, {}, {}]", click(40, kPlay), click(470, kNoThanks),
                       click(700, kGameOverShop), dragOnePlane(760), click(810, kUnlock), click(850, kBack),
                       click(890, kMenuShop), click(930, kUnlock));
}

// The like opens its page, comes back with a dialog (closed with Enter) and takes the ads away for an hour.
std::string runsShopAndALike() {
    return fmt::format("[{}, {}, {}, {}, {}, {}, {}]", click(40, kPlay), click(470, kNoThanks),
                       click(720, kEverywhereLike), click(780, kEverywhereShop), click(840, kBack), key(870, "enter"),
                       click(910, kPlay));
}

TEST(EndToEndTerminal, AnOrdinarySessionSaysNothingOnTheTerminalAndItsLogKeepsEveryLine) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        std::string script;
        std::map<std::string, int> stored;
        std::vector<std::string> logged;  ///< lines the file must still hold, after their time
    };
    const Case cases[] = {
        {"menu, runs and the shop", {}, menuRunsAndShop(), {}, {"Run starts on Classic", "Run over after"}},
        {"every ad format and a like",
         {"--ads-everywhere"},
         runsShopAndALike(),
         {},
         {"Ads: the banner, interstitials and rewarded videos (--ads-everywhere)", "1/3 calls for interstitial"}},
        {"a player whose ads are off",
         {},
         menuRunsAndShop(),
         {{"VANTORO_ADS_ENABLED", 0}},
         {"warning: Calling banner but ads are not enabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Run run;
        std::map<std::string, int> stored{{"SPECIALPOINTS", 40}, {"TUTORIALSHOWN", 1}};
        stored.insert(c.stored.begin(), c.stored.end());
        run.seedStore(stored);
        std::vector<std::string> flags{
            "--frames",        "1100", "--seed", "7", "--input-script", run.write("s.json", c.script), "--report",
            run.path("r.json")};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(run.start(flags), 0) << run.stderrText();
        EXPECT_EQ(run.stderrText(), "");
        EXPECT_EQ(run.stdoutText(), "");
        EXPECT_EQ(run.report(run.path("r.json"))["records"]["numberOfGames"], 2) << "the session played on";
        const std::string log = run.log();
        for (const std::string& line : c.logged)
            EXPECT_NE(log.find("] " + line), std::string::npos) << line << "\n" << log;
    }
}

// A window manager that never answers the full-screen request is told on screen; the terminal stays quiet.
// (Frames are paced at 60 a second, so 200 of them outlast the wait.)
TEST(EndToEndTerminal, AWindowThatCannotGoFullScreenSaysSoOnScreenAndInTheLogOnly) {
    e2e::Run run;
    if (!run.startInWindow({"--frames", "200", "--fullscreen"})) E2E_NEEDS_DISPLAY("xvfb-run");
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    EXPECT_EQ(run.stderrText(), "");
    EXPECT_EQ(run.stdoutText(), "");
    EXPECT_NE(run.log().find("] warning: full screen did not take effect"), std::string::npos) << run.log();
    EXPECT_NE(run.log().find("] Toast: Full screen is not available"), std::string::npos) << run.log();
}

}  // namespace
