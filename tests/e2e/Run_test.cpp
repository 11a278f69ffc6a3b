/*
 * Starts the game with different command lines and checks what a user gets back: screenshots,
 * report, log, store, exit code and error text. Input scripts name window-independent events by
 * frame or by time and are written into the run's own folder before the start. The good runs must
 * leave readable pictures and matching records, while bad input must stop the game before its
 * first frame with one line of explanation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace {

// The demo scene's button sits at the bottom centre of the 540x960 game area, 130 pixels up.
const std::string kPressTheButton = R"([
    {"frame": 5, "type": "press", "x": 270, "y": 130},
    {"frame": 8, "type": "release", "x": 272, "y": 128},
    {"time": 0.3, "type": "keydown", "key": "space"},
    {"time": 0.4, "type": "keyup", "key": "space"}
])";

TEST(EndToEnd, AHeadlessRunWritesItsReportScreenshotLogAndStore) {
    e2e::Run run;
    const std::string shot = run.path("shot.png"), report = run.path("r.json");
    // A screenshot is asked for as frame, colon, path. The flag may be repeated, in any frame
    // order, and frame 0 counts as the first frame.
    ASSERT_EQ(run.start({"--frames", "300", "--screenshot", "120:" + shot, "--screenshot", "0:" + run.path("first.png"),
                         "--report", report}),
              0)
        << run.stderrText();
    const auto png = run.png(shot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 540);
    EXPECT_EQ(png->height, 960);
    EXPECT_TRUE(run.png(run.path("first.png")));

    const auto r = run.report(report);
    EXPECT_EQ(r["frames"], 300);
    EXPECT_EQ(r["gameState"], "menu");
    // The report's stored values are what the store itself holds.
    const auto store = run.store();
    // Checked in one direction: what the report lists must be in the store, while further entries
    // in the store go unnoticed.
    for (const auto& [key, value] : r["prefs"].items()) {
        ASSERT_TRUE(store.count(key)) << key;
        // The harness gives stored values as text. A JSON string is compared by its bare content,
        // since dump() would add quotes; a number is compared by its dump, so 1 matches "1".
        EXPECT_EQ(store.at(key), value.is_string() ? value.get<std::string>() : value.dump()) << key;
    }
    const std::string log = run.log();
    EXPECT_NE(log.find("Verdax Skies 0.1.0 starting headless"), std::string::npos) << log;
    EXPECT_NE(log.find("Audio runs on the dummy driver (headless)"), std::string::npos) << log;
    EXPECT_NE(log.find("Screenshot written: \"" + shot + "\""), std::string::npos) << log;
}

TEST(EndToEnd, TheDemoSceneDrawsAndAnInputScriptPressesItsButton) {
    e2e::Run run;
    const std::string script = run.write("press.json", kPressTheButton);
    const std::string shot = run.path("demo.png");
    ASSERT_EQ(run.start({"--demo", "--frames", "60", "--input-script", script, "--screenshot", "30:" + shot}), 0)
        << run.stderrText();
    const auto png = run.png(shot);
    ASSERT_TRUE(png);
    // A blank or single-colour picture would have the right size too, so the number of distinct
    // colours serves as the sign that the scene was drawn.
    EXPECT_GT(png->distinctColours(), 50u) << "ground, clouds, planes, text and a button";
    const std::string log = run.log();
    EXPECT_NE(log.find("Demo button clicked"), std::string::npos) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
}

TEST(EndToEnd, TheWindowLetterboxesTheGameAndTakesScriptsToo) {
    e2e::Run run;
    const std::string script = run.write("press.json", R"([
        {"frame": 5, "type": "press", "x": 270, "y": 130},
        {"frame": 8, "type": "release", "x": 270, "y": 130}
    ])");
    const std::string shot = run.path("window.png");
    // A landscape window: the 9:16 game area is 450x800 in its middle, and script points are pixels of it.
    if (!run.startInWindow({"--demo", "--window", "1000x800", "--frames", "30", "--input-script", script,
                            "--screenshot", "20:" + shot}))
        E2E_NEEDS_DISPLAY("xvfb-run");
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    const auto png = run.png(shot);
    ASSERT_TRUE(png);
    // The full height of 800 is used, and 800 * 9 / 16 gives the width of 450; the side bars are
    // not part of the picture.
    EXPECT_EQ(png->width, 450);
    EXPECT_EQ(png->height, 800);
    EXPECT_GT(png->distinctColours(), 50u);
    // The middle of a 450-pixel area is at 225, so the press at 270 lands 45 pixels to its right
    // and must still hit the button.
    EXPECT_NE(run.log().find("Demo button clicked"), std::string::npos) << run.log();
}

TEST(EndToEnd, AWindowRunWithoutADisplaySaysSoInOneLineAndStops) {
    e2e::Run run;
    // No runtime folder either, as over ssh or on a console: the display libraries have nowhere to look and
    // must not say so before the game does.
    run.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="};
    EXPECT_EQ(run.start({"--frames", "5"}, false), 1);
    EXPECT_EQ(run.stderrText(), "verdax-skies: no display to open a window on; --headless runs without one\n");
}

TEST(EndToEnd, HeadlessRunsAreDeterministic) {
    // Two separate runs, so neither can pick up a store or log left by the other.
    e2e::Run a, b;
    for (e2e::Run* run : {&a, &b})
        ASSERT_EQ(run->start({"--demo", "--frames", "40", "--seed", "7", "--screenshot", "39:" + run->path("s.png")}),
                  0)
            << run->stderrText();
    // Compares decoded pixels of the last frame, 39 of 0 to 39, where differences from earlier
    // frames have had the longest time to show.
    EXPECT_EQ(a.png(a.path("s.png"))->rgba, b.png(b.path("s.png"))->rgba);
}

TEST(EndToEnd, BadInputExitsTwoWithOneLineNamingTheProblemBeforeAnyFrame) {
    // One bad command line. A row carries its mistake either in the script or in the flags, and
    // the other member stays empty.
    struct Case {
        std::string script;  ///< written to moves.json and passed with --input-script (unless empty)
        std::vector<std::string> flags;
        std::string expected;  ///< part of the message
    };
    // The expected parts are short fragments, so the rest of the wording may change. Some rows sit
    // close to a limit: x = 600 lies beyond the 540-pixel width, and frame 10 of a 10-frame run
    // doesn't exist because frames count from 0.
    const std::vector<Case> cases = {
        {"[{\"frame\": 1, \"type\": ", {}, "moves.json: not valid JSON"},
        {R"([{"frame": 1, "type": "swipe", "x": 1, "y": 1}])", {}, "moves.json: event 0: unknown type \"swipe\""},
        {R"([{"frame": 1, "type": "keydown", "key": "f2"}])", {}, "unknown key \"f2\""},
        {R"([{"frame": 1, "type": "press", "y": 1}])", {}, "missing field \"x\""},
        {R"([{"type": "press", "x": 1, "y": 1}])", {}, "missing field \"frame\""},
        {R"([{"frame": 1, "type": "press", "x": 600, "y": 1}])", {}, "outside the game area"},
        {R"([{"frame": -3, "type": "press", "x": 1, "y": 1}])", {}, "\"frame\" must not be negative"},
        {"", {"--input-script", "/nonexistent/moves.json"}, "/nonexistent/moves.json"},
        {"", {"--window", "12x"}, "--window"},
        {"", {"--window", "0x0"}, "--window"},
        {"", {"--screenshot", "abc"}, "--screenshot"},
        {"", {"--screenshot", "10:/nonexistent/x.png"}, "/nonexistent"},
        {"", {"--frames", "10", "--screenshot", "10:shot.png"}, "the last frame is 9"},
        {"", {"--fixed-dt", "zero"}, "--fixed-dt"},
    };
    for (const Case& c : cases) {
        // A new run for each case keeps the log free of lines from the case before, which the last
        // check relies on.
        e2e::Run run;
        // Copied because the table is const and the script's path is known only once the file has
        // been written.
        std::vector<std::string> flags = c.flags;
        if (!c.script.empty()) {
            flags.push_back("--input-script");
            flags.push_back(run.write("moves.json", c.script));
        }
        run.start(flags);
        EXPECT_EQ(run.exitCode(), 2) << c.expected << ": " << run.stderrText();
        EXPECT_NE(run.firstErrorLine().find(c.expected), std::string::npos) << run.stderrText();
        // The first newline must be the last character. Empty output would pass here, as npos
        // equals 0 - 1, but the check above already needs the expected text to be present.
        EXPECT_EQ(run.stderrText().find('\n'), run.stderrText().size() - 1) << "one line: " << run.stderrText();
        EXPECT_EQ(run.log().find("starting"), std::string::npos) << "no frame ran";
    }
}

}  // namespace
