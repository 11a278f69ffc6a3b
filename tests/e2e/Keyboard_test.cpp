#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

// Every screen can be left and worked from the keyboard (and a controller): stories of headless runs.
namespace {

using e2e::click;
using e2e::key;

constexpr const char* kPlay = R"("x": 270, "y": 380)";  // main menu: play

std::string pad(int frame, const char* button) {
    return fmt::format(R"({{"frame": {}, "type": "padbutton", "button": "{}", "pressed": true}}, )"
                       R"({{"frame": {}, "type": "padbutton", "button": "{}", "pressed": false}})",
                       frame, button, frame + 1, button);
}

std::string shiftTab(int frame) {
    return fmt::format(R"({{"frame": {}, "type": "keydown", "key": "shift"}}, {}, )"
                       R"({{"frame": {}, "type": "keyup", "key": "shift"}})",
                       frame, key(frame + 1, "tab"), frame + 3);
}

nlohmann::json play(e2e::Run& run, const std::string& events, int frames, std::vector<std::string> flags = {}) {
    const std::string report = run.path("r.json");
    flags.insert(flags.end(), {"--frames", std::to_string(frames), "--input-script",
                               run.write("s.json", "[" + events + "]"), "--report", report});
    EXPECT_EQ(run.start(flags), 0) << run.stderrText();
    return run.report(report);
}

// Seed 7 flown straight without ads loses the plane before frame 380 and shows the game over before 450,
// where it would stay.
TEST(EndToEndKeyboard, BackOnTheGameOverGoesToTheMenu) {
    for (const std::string& back : {key(500, "escape"), pad(500, "b")}) {
        SCOPED_TRACE(back);
        e2e::Run run;
        run.seedStore({{"TUTORIALSHOWN", 1}});
        const auto r = play(run, click(40, kPlay) + ", " + back, 560, {"--seed", "7", "--ads", "fail"});
        EXPECT_NE(run.log().find("Run over after"), std::string::npos) << "the run ended first";
        EXPECT_EQ(r["gameState"], "menu");
        EXPECT_EQ(r["screens"]["activeScreen"], "mainMenu") << "the menu, not a new run";
        EXPECT_EQ(r["records"]["numberOfGames"], 1);
    }
}

// On the settings the focus rests on the first button (music down); the first step shows it.
TEST(EndToEndKeyboard, ArrowsAndTabWalkTheSettingsAndEnterPressesTheFocusedButton) {
    struct Row {
        const char* what;
        std::string steps;
        const char* focused;
        int music, effects;
    };
    const std::vector<Row> rows = {
        {"Tab twice", key(30, "tab") + ", " + key(34, "tab") + ", " + key(38, "tab"), "EFFECTSDown", 100, 90},
        {"down, and back up", key(30, "down") + ", " + key(34, "down") + ", " + key(38, "up"), "MUSICDown", 90, 100},
        {"Shift+Tab from the first goes round to the last", key(30, "tab") + ", " + shiftTab(34), "BACK", 100, 100},
        {"the d-pad as the arrows", pad(30, "dpdown") + ", " + pad(34, "dpdown"), "EFFECTSDown", 100, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run run;
        // Enter on BACK closes the settings: the last row checks the focus before it.
        const bool closes = std::string(row.focused) == "BACK";
        const auto r = play(run, key(10, "s") + ", " + row.steps + (closes ? "" : ", " + key(44, "enter")), 60);
        EXPECT_EQ(r["settings"]["focus"]["button"], row.focused);
        EXPECT_EQ(r["settings"]["focus"]["ringShown"], true);
        EXPECT_EQ(r["settings"]["musicVolume"], row.music);
        EXPECT_EQ(r["settings"]["effectsVolume"], row.effects);
        EXPECT_EQ(r["settings"]["open"], true);
    }
}

// Esc on the menu asks whether to quit: Enter keeps flying (the dialog's first button), Esc closes it, and
// a walked focus takes Enter to QUIT.
TEST(EndToEndKeyboard, TheQuitDialogAnswersEnterAndEsc) {
    struct Row {
        const char* what;
        std::string answer;
        bool quits;
    };
    const std::vector<Row> rows = {
        {"Enter", key(20, "enter"), false},
        {"Esc", key(20, "escape"), false},
        {"down to QUIT and Enter", key(20, "down") + ", " + key(24, "down") + ", " + key(28, "enter"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run run;
        const auto r = play(run, key(10, "escape") + ", " + row.answer + ", " + click(60, kPlay), 100);
        EXPECT_TRUE(r["screens"]["overlays"].empty()) << r["screens"]["overlays"].dump();
        EXPECT_EQ(r["gameState"], row.quits ? "menu" : "game") << "play is pressed after the answer";
    }
}

}  // namespace
