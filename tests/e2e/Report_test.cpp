/*
 * Plays one scripted run to its game-over screen and checks the JSON report it leaves behind. The
 * store is seeded first so that no tutorial gets in the way. Three clicks then drive the game, and
 * the frames they name fix what is expected of the timer, the sounds and the share request.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

namespace {

// Gives a press and, two frames later, a release at the same point, as two JSON objects without
// array brackets, which the caller adds. Doubled braces are fmt's escape for literal ones;
// click(40, 270, 380) presses at 40 and releases at 42.
std::string click(int frame, int x, int y) {
    return fmt::format(
        R"({{"frame": {0}, "type": "press", "x": {2}, "y": {3}}}, {{"frame": {1}, "type": "release", "x": {2}, "y": {3}}})",
        frame, frame + 2, x, y);
}

// With seed 7 the plane flown straight from the menu's play at frame 40 is hit at frame 375 (6 s into the
// run); one more chance is declined at 470 and the game-over screen's share button pressed at 560.
TEST(EndToEndReport, TellsATesterWhatThePlayerSawAndHeard) {
    e2e::Run run;
    run.seedStore({{"TUTORIALSHOWN", 1}});
    const std::string script = run.write(
        "s.json", fmt::format("[{}, {}, {}]", click(40, 270, 380), click(470, 270, 375), click(560, 385, 175)));
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "600", "--seed", "7", "--input-script", script, "--report", report}), 0)
        << run.stderrText();
    const auto r = run.report(report);

    EXPECT_EQ(r["screens"]["openScreens"], nlohmann::json::array({"gameOver"}));
    EXPECT_EQ(r["screens"]["overlays"], nlohmann::json::array({"share"})) << "the share sheet stands over it";
    EXPECT_EQ(r["planes"], 0);
    EXPECT_EQ(r["wheel"]["held"], false);
    const double seconds = r["timer"]["seconds"];
    // The clock starts at 42, when the first click is released: 333 frames at 60 a second make
    // 5.55 s, which the text below shows as 0:05.
    EXPECT_NEAR(seconds, (375 - 42) / 60.0, 0.1) << "the run's time, stopped at its end";
    EXPECT_EQ(r["timer"]["text"], "0:05");
    EXPECT_EQ(r["camera"]["position"][1], 30.0) << "the camera looks down from its height";
    ASSERT_EQ(r["spawners"].size(), 3u);
    EXPECT_EQ(r["spawners"][0]["kind"], "missiles");
    EXPECT_EQ(r["spawners"][0]["radius"], 15.0);
    EXPECT_EQ(r["spawners"][0]["period"], 5.0);

    bool gameOverSound = false;
    for (const auto& s : r["screens"]["sounds"]) gameOverSound |= s["clip"] == "gameover.wav" && s["frame"] > 470;
    EXPECT_TRUE(gameOverSound) << r["screens"]["sounds"].dump();
    EXPECT_EQ(r["screens"]["sounds"].back()["clip"], "button.wav") << "the share button's click came last";

    const auto& share = r["services"]["lastShare"];
    EXPECT_EQ(share["action"], "android.intent.action.SEND");
    EXPECT_EQ(share["type"], "image/png");
    EXPECT_EQ(share["address"], "file://" + run.dataDir() + "/stackScreenshot.png");
    EXPECT_EQ(share["chooserTitle"], "") << "the share routine gives its chooser no subject";
}

}  // namespace
