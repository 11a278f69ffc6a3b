#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;
using e2e::key;

// Positions in the 540x960 game area (origin bottom-left), from the screens' layout at half the
// 1080x1920 reference size.
constexpr const char* kPlay = R"("x": 270, "y": 380)";    // main menu: play
constexpr const char* kResume = R"("x": 270, "y": 510)";  // pause: resume
constexpr const char* kHome = R"("x": 270, "y": 390)";    // pause: home

TEST(EndToEndScreens, FromTheMenuThroughTheTutorialAndAPauseBackIntoTheRun) {
    e2e::Run run;
    const std::string script = run.write(
        "flow.json",
        fmt::format("[{}, {}, {}, {}]", click(40, kPlay), key(90, "enter"), key(130, "escape"), click(170, kResume)));
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "240", "--input-script", script, "--report", report, "--screenshot",
                         "30:" + run.path("menu.png"), "--screenshot", "80:" + run.path("tutorial.png"), "--screenshot",
                         "160:" + run.path("pause.png"), "--screenshot", "230:" + run.path("hud.png")}),
              0)
        << run.stderrText();
    const auto r = run.report(report);
    EXPECT_EQ(r["gameState"], "game");
    EXPECT_EQ(r["screens"]["activeScreen"], "inGame");
    EXPECT_EQ(r["timeScale"], 1.0);
    EXPECT_EQ(r["screens"]["music"]["playing"], true);
    EXPECT_GT(r["screens"]["music"]["volume"].get<double>(), 0.0);
    const auto store = run.store();
    EXPECT_EQ(store.at("NUMBEROFGAMES"), "1");
    EXPECT_EQ(store.at("TUTORIALSHOWN"), "1") << "the first run opened the tutorial";
    for (const char* shot : {"menu.png", "tutorial.png", "pause.png", "hud.png"}) {
        const auto png = run.png(run.path(shot));
        ASSERT_TRUE(png) << shot;
        EXPECT_GT(png->distinctColours(), 50u) << shot << " looks blank";
    }
}

// Seed 7 flown straight without ads (so no one more chance) loses the plane before frame 380 and shows the
// game-over screen before frame 450; P at 390 falls inside that delay.
TEST(EndToEndScreens, APauseInTheGameOverDelayHoldsTheGameOverBackAndHomeStillReportsTheRun) {
    struct Row {
        const char* what;
        std::string after;  ///< what the pause screen gets
        int frames;
        const char* state;
        const char* screen;
        int reports;  ///< runs reported to the leaderboard
    };
    const std::vector<Row> rows = {
        {"paused", "", 520, "gameover", "pause", 0},
        {"resumed: the delay runs out later", click(600, kResume), 640, "gameover", "inGame", 0},
        {"resumed: and then the game-over screen", click(600, kResume), 760, "gameover", "gameOver", 1},
        {"home", click(600, kHome), 640, "menu", "mainMenu", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run run;
        run.seedStore({{"TUTORIALSHOWN", 1}});
        std::string events = click(40, kPlay) + ", " + key(390, "p");
        if (!row.after.empty()) events += ", " + row.after;
        const std::string report = run.path("r.json");
        ASSERT_EQ(run.start({"--frames", std::to_string(row.frames), "--seed", "7", "--ads", "fail", "--input-script",
                             run.write("s.json", "[" + events + "]"), "--report", report}),
                  0)
            << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["gameState"], row.state);
        EXPECT_EQ(r["screens"]["activeScreen"], row.screen) << r["screens"]["openScreens"].dump();
        EXPECT_EQ(r["services"]["leaderboard"]["reports"], row.reports);
        const std::string log = run.log();
        EXPECT_EQ(log.find("Run over after") != std::string::npos, row.reports > 0) << log;
    }
}

// Clumsy input by script: one run whatever the presses, and the screen in front fully there.
TEST(EndToEndScreens, ImpatientPressesStartOneRun) {
    struct Row {
        const char* what;
        std::string events;
        const char* screen;
    };
    const std::vector<Row> rows = {
        {"a double click on play", click(40, kPlay) + ", " + click(43, kPlay), "tutorial"},
        // The release starts the run and opens the tutorial; Enter then presses the tutorial's own button.
        {"a click and Enter in one frame", click(40, kPlay) + ", " + key(42, "enter"), "inGame"},
        {"play pressed while it pops in", click(20, kPlay) + ", " + click(24, kPlay), "tutorial"},
        // Before play has grown in, where it is about to be: the click is kept and taken once it can be.
        {"play clicked in the menu's first frames", click(0, kPlay), "tutorial"},
        {"play clicked before it appears", click(6, kPlay), "tutorial"},
        // Esc on the menu asks whether to quit; a second Esc keeps the game going.
        {"Esc twice and M on the menu, then play",
         key(10, "escape") + ", " + key(14, "escape") + ", " + key(18, "m") + ", " + click(40, kPlay), "tutorial"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run run;
        const std::string script = run.write("s.json", fmt::format("[{}]", row.events));
        const std::string report = run.path("r.json");
        ASSERT_EQ(run.start({"--frames", "150", "--input-script", script, "--report", report}), 0) << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["records"]["numberOfGames"], 1);
        EXPECT_EQ(run.store().at("NUMBEROFGAMES"), "1");
        EXPECT_EQ(r["screens"]["activeScreen"], row.screen);
        for (const auto& b : r["screens"]["buttons"])
            if (b["screen"] == "Tutorial") {
                EXPECT_GT(b["rect"]["width"].get<double>(), 30.0) << b["label"];
            }
    }
}

int count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// Frames of 0.2 s: a plane flown straight is caught within a minute of game time, so a few hundred frames
// hold two runs and the screens between them.
TEST(EndToEndScreens, AScriptedRunEndsOnTheGameOverScreenAndPlayAgainStartsTheNext) {
    e2e::Run run;
    run.seedStore({{"VANTORO_ADS_ENABLED", 0}});  // no ads, so no offer of one more chance either
    std::string events = click(10, kPlay);
    // Closes the tutorial, then plays again: the next run starts straight after the reload.
    for (int f = 20; f < 300; f += 10) events += ", " + key(f, "enter");
    const std::string script = run.write("run.json", "[" + events + "]");
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "300", "--fixed-dt", "0.2", "--input-script", script, "--report", report}), 0)
        << run.stderrText();
    const auto r = run.report(report);
    const auto store = run.store();
    const int games = r["records"]["numberOfGames"];
    EXPECT_GE(games, 2) << "play again led into a second run";
    EXPECT_EQ(count(run.log(), "One more chance offered"), 0);
    EXPECT_EQ(store.at("NUMBEROFGAMES"), std::to_string(games));
    EXPECT_EQ(store.at("TUTORIALSHOWN"), "1");
    const std::string log = run.log();
    EXPECT_GE(count(log, " calls for interstitial to show"), games - 1) << "every ended run went through game over";
    EXPECT_EQ(count(log, "a routine on"), 0) << log;
    EXPECT_EQ(count(log, "failed"), 0) << log;
}

TEST(EndToEndScreens, TheAutopilotPlaysSeveralRunsThroughTheRealButtons) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "400", "--fixed-dt", "0.2", "--autopilot", "--report", report}), 0)
        << run.stderrText();
    const auto r = run.report(report);
    const int games = r["records"]["numberOfGames"];
    EXPECT_GE(games, 2);
    const std::string log = run.log();
    EXPECT_EQ(count(log, "Autopilot starts a run"), games);
    EXPECT_EQ(run.store().at("TUTORIALSHOWN"), "1") << "the tutorial of the first run was closed with its button";
}

TEST(EndToEndScreens, MIsAStoredMute) {
    e2e::Run run;
    const std::string script = run.write("m.json", fmt::format("[{}]", key(10, "m")));
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "30", "--input-script", script, "--report", report}), 0) << run.stderrText();
    EXPECT_EQ(run.report(report)["screens"]["masterVolume"], 0.0);
    EXPECT_EQ(run.store().at("MASTERVOLUME"), "0");
}

}  // namespace
