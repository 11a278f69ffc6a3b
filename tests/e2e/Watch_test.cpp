#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

// Watching a kept run from the game's own screens: the run plays in the same program, play comes back to
// the menu after it, and nothing of the player's changes.

namespace {

using e2e::at;
using e2e::key;

// Where the watch buttons lie in the headless game area (540x960, origin bottom-left).
constexpr int kOverWatchLastX = 387, kOverWatchY = 912;  // the game over's row over its title: last on the right
constexpr int kMenuWatchX = 270, kMenuWatchY = 155;      // the menu's one, under the round buttons

std::string click(int frame, int x, int y) {
    return fmt::format("{}, {}", at(frame, "press", x, y), at(frame + 2, "release", x, y));
}

/// Play, the newcomer's tutorial closed, then nothing until the first missile: over well before frame 900.
std::string idleThen(const std::string& more) {
    const std::string play = fmt::format("{}, {}", key(30, "enter"), key(90, "enter"));
    return more.empty() ? fmt::format("[{}]", play) : fmt::format("[{}, {}]", play, more);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A run played to its end, WATCH LAST pressed on the game over: the run is played again as recorded, the
// game comes back to its menu, and the store holds what it held at the game over.
TEST(EndToEndWatch, TheLastRunWatchedFromTheGameOverLeavesTheStoreAsItWas) {
    e2e::Run played;
    const std::string plain = played.write("plain.json", idleThen(""));
    // 903 frames: the click below is a release in frame 902, after which the watch begins.
    ASSERT_EQ(played.start({"--frames", "903", "--input-script", plain, "--report", played.path("a.json")}), 0)
        << played.stderrText();
    ASSERT_EQ(played.report(played.path("a.json"))["gameState"], "gameover");

    ASSERT_EQ(played.start({"--replay", played.dataDir() + "/replays/last.vxr", "--report", played.path("r.json")}), 0)
        << played.stderrText();
    const int recorded = played.report(played.path("r.json"))["frames"].get<int>();

    // The same start, WATCH LAST at the game over, and the program ends a few frames after it came back: the
    // menu's own time on the clock would be a change of the game's, not of the watch.
    e2e::Run watched;
    const std::string script = watched.write("watch.json", idleThen(click(900, kOverWatchLastX, kOverWatchY)));
    const std::string frames = std::to_string(903 + recorded + 5);
    ASSERT_EQ(watched.start({"--frames", frames, "--input-script", script, "--report", watched.path("b.json")}), 0)
        << watched.stderrText();
    const std::string log = watched.log();
    EXPECT_NE(log.find("The player asked to watch"), std::string::npos) << log;
    EXPECT_NE(log.find("last.vxr"), std::string::npos) << log;
    EXPECT_NE(log.find("The replay ended as the recorded run did"), std::string::npos) << log;
    EXPECT_NE(log.find("Back from the watched run to the game"), std::string::npos) << log;
    const auto after = watched.report(watched.path("b.json"));
    EXPECT_EQ(after["gameState"], "menu") << "back on the menu";
    EXPECT_EQ(after["frames"], 5) << "the game after the watch ran the frames left";
    EXPECT_EQ(watched.store(), played.store()) << "watching changes no stored value";
    EXPECT_EQ(watched.stderrText(), "");
}

// WATCH BEST on the menu with a best file that cannot be read: a toast says so, and the menu stays.
TEST(EndToEndWatch, ABestThatCannotBeReadGivesAToastAndNoSwitch) {
    e2e::Run run;
    const std::string plain = run.write("plain.json", idleThen(""));
    ASSERT_EQ(run.start({"--frames", "900", "--input-script", plain}), 0) << run.stderrText();
    std::ofstream(run.dataDir() + "/replays/best.vxr", std::ios::binary | std::ios::trunc) << "not a recording";
    const std::string press = run.write("press.json", fmt::format("[{}]", click(40, kMenuWatchX, kMenuWatchY)));
    ASSERT_EQ(run.start({"--frames", "60", "--input-script", press, "--report", run.path("r.json")}), 0)
        << run.stderrText();
    const auto report = run.report(run.path("r.json"));
    EXPECT_EQ(report["frames"], 60) << "one session ran its frames";
    EXPECT_EQ(report["gameState"], "menu");
    EXPECT_NE(run.stderrText().find("the kept run cannot be watched"), std::string::npos) << run.stderrText();
    EXPECT_NE(report.dump().find("That run cannot be played back"), std::string::npos) << report.dump(1);
    EXPECT_EQ(count(run.log(), "Replaying"), 0u) << run.log();
}

namespace {

// A person on the menu waits for the game's first frame, clicks WATCH BEST and waits until the replay plays.
std::vector<std::string> watchBestFromTheMenu(const std::string& log) {
    return {"window",
            "logged",
            log,
            "The first frame is on screen",
            "window",
            "pause",
            "700",
            "move",
            std::to_string(kMenuWatchX),
            std::to_string(kMenuWatchY),
            "press",
            "pause",
            "80",
            "release",
            "logged",
            log,
            "Watching a replay"};
}

}  // namespace

// In the window, with a person's mouse and keys: WATCH BEST on the menu plays the kept best run marked as a
// replay, Esc leaves it, and the game is on its menu again in the same program, in the same window all
// along: the X server's window, where it was and as big.
TEST(EndToEndWatch, TheBestRunWatchedInTheWindowIsLeftWithEscForTheMenu) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "9000", "--autopilot", "--seed", "1"}), 0) << run.stderrText();
    const std::string log = run.dataDir() + "/verdax-skies.log";
    std::vector<std::string> person = watchBestFromTheMenu(log);
    person.insert(person.end(),
                  {"same", "pause", "1000", "keydown", "Escape", "pause", "100", "keyup", "Escape", "logged", log,
                   "Back from the watched run to the game", "pause", "500", "same", "pause", "1000"});
    if (!run.startUnderWindowManager({"--frames", "900", "--fps", "60", "--report", run.path("w.json")}, "1366x768",
                                     person))
        E2E_NEEDS_DISPLAY("xvfb-run or openbox");
    ASSERT_EQ(run.driverExitCode(), 0) << "the person at the window could not watch\n" << run.stderrText();
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText() << run.log();
    const std::string lines = run.log();
    for (const char* line : {"The player asked to watch", "Watching a replay", "The watcher left the replay",
                             "Back from the watched run to the game"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;
    EXPECT_EQ(run.report(run.path("w.json"))["gameState"], "menu");
}

// Closing the window during a watch ends the game there, as it does in play: no session comes after it.
TEST(EndToEndWatch, AWindowClosedDuringAWatchEndsTheGame) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "9000", "--autopilot", "--seed", "1"}), 0) << run.stderrText();
    const std::string log = run.dataDir() + "/verdax-skies.log";
    std::filesystem::remove(log);  // the sessions counted below are the window's
    std::vector<std::string> person = watchBestFromTheMenu(log);
    person.insert(person.end(), {"pause", "500", "close"});
    if (!run.startUnderWindowManager({"--frames", "2000", "--fps", "60"}, "1366x768", person))
        E2E_NEEDS_DISPLAY("xvfb-run or openbox");
    ASSERT_EQ(run.driverExitCode(), 0) << "the person at the window could not close it\n" << run.stderrText();
    EXPECT_EQ(run.exitCode(), 0) << run.stderrText() << run.log();
    const std::string lines = run.log();
    EXPECT_NE(lines.find("Watching a replay"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Back from the watched run"), std::string::npos) << lines;
    EXPECT_EQ(count(lines, "Verdax Skies ended after"), 2u) << "the menu's session and the watch\n" << lines;
}
