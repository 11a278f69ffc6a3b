#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;
using e2e::key;

// Positions in the 540x960 game area (origin bottom-left), from the layouts at half the reference size.
constexpr const char* kPlay = R"("x": 270, "y": 380)";       // main menu: play
constexpr const char* kMenuShop = R"("x": 170, "y": 240)";   // main menu: shop
constexpr const char* kUnlock = R"("x": 270, "y": 165)";     // shop: unlock
constexpr const char* kFreeCoins = R"("x": 270, "y": 300)";  // game-over screen: free coins
constexpr const char* kShare = R"("x": 385, "y": 175)";      // game-over screen: share
constexpr const char* kCopyPath = R"("x": 377, "y": 220)";   // share sheet: copy path
constexpr const char* kNoThanks = R"("x": 270, "y": 375)";   // one more chance: no thanks

std::string drag(int frame, int fromX, int toX) {
    std::string s = fmt::format(R"({{"frame": {}, "type": "press", "x": {}, "y": 480}})", frame, fromX);
    for (int i = 1; i <= 5; ++i)
        s += fmt::format(R"(, {{"frame": {}, "type": "move", "x": {}, "y": 480}})", frame + i,
                         fromX + (toX - fromX) * i / 5);
    return s + fmt::format(R"(, {{"frame": {}, "type": "release", "x": {}, "y": 480}})", frame + 8, toX);
}

void seedStore(e2e::Run& run, int coins) { run.seedStore({{"SPECIALPOINTS", coins}, {"TUTORIALSHOWN", 1}}); }

struct Answer {
    const char* what;
    std::string events;
    int frames;
    const char* toast;  ///< on screen when the run stops
    const char* button;
};

TEST(EndToEndToasts, EveryPressThatShowsNothingElseIsAnsweredByAToast) {
    const Answer answers[] = {
        {"M mutes during a run", click(40, kPlay) + ", " + key(100, "m"), 140, "Sound off", ""},
        {"and M again unmutes", click(40, kPlay) + ", " + key(100, "m") + ", " + key(120, "m"), 140, "Sound on", ""},
        // 29 coins against the second plane's 30.
        {"too few coins", click(40, kMenuShop) + ", " + drag(80, 400, 300) + ", " + click(130, kUnlock), 160,
         "1 more coin needed", ""},
        // Seed 7 flown straight loses the plane; one more chance is declined and the game-over screen has
        // popped in by frame 700.
        {"a copied path",
         click(40, kPlay) + ", " + click(470, kNoThanks) + ", " + click(720, kShare) + ", " + click(780, kCopyPath),
         800, "Copied to the clipboard", ""},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        e2e::Run run;
        seedStore(run, 29);
        const std::string report = run.path("r.json"), shot = run.path("toast.png");
        ASSERT_EQ(run.start({"--frames", std::to_string(a.frames), "--seed", "7", "--input-script",
                             run.write("s.json", fmt::format("[{}]", a.events)), "--report", report, "--screenshot",
                             fmt::format("{}:{}", a.frames - 1, shot)}),
                  0)
            << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["screens"]["toast"]["text"], a.toast) << run.log();
        EXPECT_EQ(r["screens"]["toast"]["button"], a.button);
        EXPECT_NE(run.log().find(fmt::format("Toast: {}", a.toast)), std::string::npos);
        const auto png = run.png(shot);
        ASSERT_TRUE(png);
        EXPECT_GT(png->distinctColours(), 50u);
    }
}

TEST(EndToEndToasts, AShareWhoseScreenshotCannotBeSavedSaysSo) {
    e2e::Run run;
    seedStore(run, 0);
    std::filesystem::create_directory(run.dataDir() + "/stackScreenshot.png");  // in the way of the picture
    const std::string events = click(40, kPlay) + ", " + click(470, kNoThanks) + ", " + click(720, kShare);
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "760", "--seed", "7", "--input-script",
                         run.write("s.json", fmt::format("[{}]", events)), "--report", report}),
              0)
        << run.stderrText();
    EXPECT_EQ(run.report(report)["screens"]["toast"]["text"], "The screenshot could not be saved") << run.log();
    EXPECT_NE(run.log().find("could not be saved; nothing is shared"), std::string::npos);
}

TEST(EndToEndToasts, AWatchedCoinVideoFliesItsGrantToTheCounter) {
    e2e::Run run;
    seedStore(run, 0);
    // The house video runs five seconds; Escape closes it once it has, and the grant arrives a frame later.
    const std::string events =
        click(40, kPlay) + ", " + click(470, kNoThanks) + ", " + click(720, kFreeCoins) + ", " + key(1060, "escape");
    const std::string report = run.path("r.json"), shot = run.path("grant.png");
    ASSERT_EQ(run.start({"--frames", "1080", "--seed", "7", "--input-script",
                         run.write("s.json", fmt::format("[{}]", events)), "--report", report, "--screenshot",
                         fmt::format("1070:{}", shot)}),
              0)
        << run.stderrText();
    const auto r = run.report(report);
    const int coins = r["records"]["specialPoints"];
    const int granted = coins - r["score"].get<int>() / 10;  // each point taken in the run is a coin too
    EXPECT_GE(granted, 1);
    EXPECT_LE(granted, 9);
    EXPECT_NE(run.log().find(fmt::format("Coins granted: +{}", granted)), std::string::npos) << run.log();
    EXPECT_TRUE(run.png(shot));
}

}  // namespace
