#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::key;

// Points of the 540x960 game area (origin bottom-left), from the layout at half the 1080x1920 reference size.
// The settings rows lie 58 apart from y 707 down; each row's control is centred at x 372.
struct At {
    int x, y;
};
constexpr At kMusicDown{310, 707}, kEffectsUp{435, 649}, kFullscreen{372, 591}, kFrameRate{372, 533},
    kReducedMotion{372, 475}, kDifficulty{372, 417}, kName{372, 359}, kBack{270, 158};
constexpr At kPlay{270, 380}, kMenuQuit{55, 905}, kDialogQuit{270, 375};  // QUIT is the second of the dialog's buttons

std::string click(int frame, At at) {
    return fmt::format(R"({{"frame": {}, "type": "press", "x": {}, "y": {}}}, )"
                       R"({{"frame": {}, "type": "release", "x": {}, "y": {}}})",
                       frame, at.x, at.y, frame + 2, at.x, at.y);
}
std::string pad(int frame, const char* button) {
    return fmt::format(R"({{"frame": {}, "type": "padbutton", "button": "{}", "pressed": true}}, )"
                       R"({{"frame": {}, "type": "padbutton", "button": "{}", "pressed": false}})",
                       frame, button, frame + 1, button);
}
std::string axis(int frame, const char* name, double value) {
    return fmt::format(R"({{"frame": {}, "type": "padaxis", "axis": "{}", "value": {}}})", frame, name, value);
}
std::string script(const std::vector<std::string>& events) {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : ", ") + e;
    return "[" + s + "]";
}

// Every control of the screen in one visit: each change is applied, shown and stored at once, and the
// next start begins with all of them.
TEST(EndToEndSettings, EveryChangeIsAppliedStoredAndThereOnTheNextStart) {
    e2e::Run run;
    const std::string events = script({
        key(10, "f1"),
        click(60, kMusicDown),
        click(66, kMusicDown),
        click(72, kEffectsUp),  // already at the top
        click(78, kFullscreen),
        click(84, kFrameRate),
        click(90, kReducedMotion),
        click(96, kDifficulty),
        click(102, kName),
        R"({"frame": 108, "type": "text", "text": "  Ada\tLovelace of the long name here"})",
        key(110, "backspace"),
        key(112, "m"),  // keys type nothing, and M does not mute while the name takes the keys
        key(114, "enter"),
    });
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "130", "--input-script", run.write("s.json", events), "--report", report,
                         "--screenshot", "120:" + run.path("settings.png")}),
              0)
        << run.stderrText();
    const auto s = run.report(report)["settings"];
    EXPECT_EQ(s["open"], true) << "Enter finished the name; it did not close the screen";
    EXPECT_EQ(s["musicVolume"], 80);
    EXPECT_NEAR(s["musicGroupVolume"].get<double>(), 0.8, 1e-6);
    EXPECT_EQ(s["effectsVolume"], 100);
    EXPECT_EQ(s["fullscreen"], true);
    EXPECT_EQ(s["window"]["fullscreen"], true);
    EXPECT_EQ(s["frameRate"], "DISPLAY");
    EXPECT_EQ(s["playerFrameRate"], 0) << "the display's own rate";
    EXPECT_EQ(s["reducedMotion"], true);
    EXPECT_EQ(s["difficulty"], "Relaxed");
    // The tab dropped, cut at 20 characters (the two blanks in front count while typing), the last one
    // taken back, the blanks trimmed at the end.
    EXPECT_EQ(s["playerName"], "AdaLovelace of th");
    EXPECT_EQ(run.report(report)["screens"]["masterVolume"], 1.0);
    const auto store = run.store();
    EXPECT_EQ(store.at("settingMusicVolume"), "80");
    EXPECT_EQ(store.at("settingFullscreen"), "1");
    EXPECT_EQ(store.at("settingFrameRate"), "1");
    EXPECT_EQ(store.at("settingReducedMotion"), "1");
    EXPECT_EQ(store.at("settingDifficulty"), "1");
    EXPECT_EQ(store.at("settingPlayerName"), "AdaLovelace of th");
    const auto png = run.png(run.path("settings.png"));
    ASSERT_TRUE(png);
    EXPECT_GT(png->distinctColours(), 50u);

    ASSERT_EQ(run.start({"--frames", "5", "--report", report}), 0) << run.stderrText();
    const auto again = run.report(report)["settings"];
    EXPECT_EQ(again["open"], false);
    EXPECT_NEAR(again["musicGroupVolume"].get<double>(), 0.8, 1e-6);
    EXPECT_EQ(again["window"]["fullscreen"], true);
    EXPECT_EQ(again["playerFrameRate"], 0);
    EXPECT_EQ(again["reducedMotion"], true);
    EXPECT_EQ(again["difficulty"], "Relaxed");
    EXPECT_EQ(again["playerName"], "AdaLovelace of th");

    // A frame rate asked for on the command line goes over the stored one, and leaves the store alone.
    ASSERT_EQ(run.start({"--frames", "5", "--fps", "144", "--report", report}), 0) << run.stderrText();
    EXPECT_EQ(run.report(report)["settings"]["playerFrameRate"], 144);
    EXPECT_EQ(run.store().at("settingFrameRate"), "1");
}

// A newcomer who never chose sees the gentle first runs named; one press chooses Classic, the next Relaxed.
TEST(EndToEndSettings, ANewcomerSeesFirstFlightsAndChoosesFromThere) {
    const auto shown = [](const nlohmann::json& r) {
        for (const auto& b : r["screens"]["buttons"])
            if (b["screen"] == "Settings" && b["rect"]["y"].get<double>() < 430 &&
                b["rect"]["y"].get<double>() + b["rect"]["height"].get<double>() > 405)
                return b["label"].get<std::string>();
        return std::string("(no difficulty button)");
    };
    struct Row {
        int presses;
        const char* label;
        const char* stored;  // "" for nothing stored
    };
    for (const Row row : {Row{0, "FIRST FLIGHTS", ""}, Row{1, "CLASSIC", "0"}, Row{2, "RELAXED", "1"}}) {
        SCOPED_TRACE(row.presses);
        e2e::Run run;
        run.choseClassic = false;
        std::vector<std::string> events = {key(10, "f1")};
        for (int i = 0; i < row.presses; ++i) events.push_back(click(60 + 6 * i, kDifficulty));
        const std::string report = run.path("r.json");
        ASSERT_EQ(
            run.start({"--frames", "100", "--input-script", run.write("s.json", script(events)), "--report", report}),
            0)
            << run.stderrText();
        EXPECT_EQ(shown(run.report(report)), row.label);
        const auto store = run.store();
        const auto stored = store.find("settingDifficulty");
        EXPECT_EQ(stored == store.end() ? "" : stored->second, row.stored);
    }
}

TEST(EndToEndSettings, TheSettingsOpenFromTheMenuAndThePauseAndCloseBackToThem) {
    struct Row {
        const char* what;
        std::vector<std::string> events;
        const char* screen;
        bool open;
    };
    const std::vector<Row> rows = {
        {"S on the menu", {key(10, "s")}, "mainMenu", true},
        {"the menu's gear", {click(40, {485, 905})}, "mainMenu", true},
        {"Esc closes them", {key(10, "f1"), key(60, "escape")}, "mainMenu", false},
        {"B closes them", {key(10, "f1"), pad(60, "b")}, "mainMenu", false},
        {"back closes them", {key(10, "f1"), click(60, kBack)}, "mainMenu", false},
        // Play, close the tutorial, pause, then the gear in the pause panel's corner.
        {"the pause's gear",
         {click(40, kPlay), key(70, "enter"), key(90, "escape"), click(130, {450, 735})},
         "pause",
         true},
        {"closed over the pause, the pause stays",
         {click(40, kPlay), key(70, "enter"), key(90, "escape"), click(130, {450, 735}), key(170, "escape")},
         "pause",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run run;
        const std::string report = run.path("r.json");
        ASSERT_EQ(run.start({"--frames", "200", "--input-script", run.write("s.json", script(row.events)), "--report",
                             report}),
                  0)
            << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["settings"]["open"], row.open);
        EXPECT_EQ(r["screens"]["activeScreen"], row.screen);
        if (std::string(row.screen) == "pause") {
            EXPECT_EQ(r["timeScale"], 0.0) << "the run stays frozen under the settings";
        }
    }
}

TEST(EndToEndSettings, EscOnTheMenuAsksWhetherToQuit) {
    {
        e2e::Run run;
        const std::string report = run.path("r.json");
        const std::string events = script({key(20, "escape"), click(60, kDialogQuit)});
        ASSERT_EQ(run.start({"--frames", "300", "--input-script", run.write("s.json", events), "--report", report,
                             "--screenshot", "50:" + run.path("quit.png")}),
                  0)
            << run.stderrText();
        EXPECT_LT(run.report(report)["frames"].get<int>(), 70) << "QUIT ends the game at once";
        EXPECT_NE(run.log().find("The player quit"), std::string::npos);
        const auto png = run.png(run.path("quit.png"));
        ASSERT_TRUE(png);
        EXPECT_GT(png->distinctColours(), 50u);
    }
    {
        e2e::Run run;
        const std::string report = run.path("r.json");
        // The menu's quit button asks the same; A on a controller keeps flying (the focus starts there), and
        // play still plays.
        const std::string events = script({click(40, kMenuQuit), pad(80, "a"), click(120, kPlay)});
        ASSERT_EQ(run.start({"--frames", "160", "--input-script", run.write("s.json", events), "--report", report}), 0)
            << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["frames"], 160);
        EXPECT_EQ(r["gameState"], "game");
    }
}

// A controller alone: the d-pad walks the menu with a ring, A presses, B goes back, the stick steers like
// a finger on the rim, Start pauses.
TEST(EndToEndSettings, AControllerPlaysTheWholeRoad) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    const std::string walk = script({pad(40, "dpdown"), pad(44, "dpdown")});
    ASSERT_EQ(run.start({"--frames", "60", "--input-script", run.write("walk.json", walk), "--report", report,
                         "--screenshot", "59:" + run.path("focus.png")}),
              0)
        << run.stderrText();
    auto focus = run.report(report)["settings"]["focus"];
    EXPECT_EQ(focus["ringShown"], true);
    EXPECT_EQ(focus["object"], "Shop") << "the first step shows the ring on PLAY, the second goes down";
    const auto png = run.png(run.path("focus.png"));
    ASSERT_TRUE(png);

    struct Row {
        const char* what;
        std::vector<std::string> events;
        const char* state;
        const char* screen;
    };
    const std::vector<Row> rows = {
        {"A on the shop opens it", {pad(40, "dpdown"), pad(44, "dpdown"), pad(48, "a")}, "shop", "shop"},
        {"B leaves the shop", {pad(40, "dpdown"), pad(44, "dpdown"), pad(48, "a"), pad(110, "b")}, "menu", "mainMenu"},
        {"right browses the shop's planes",
         {pad(40, "dpdown"), pad(44, "dpdown"), pad(48, "a"), pad(100, "dpright"), pad(104, "dpdown")},
         "shop",
         "shop"},
        // A with no step taken presses the menu's main button: the run starts and its tutorial opens.
        {"A plays", {pad(40, "a")}, "game", "tutorial"},
        {"A closes the tutorial, Start pauses", {pad(40, "a"), pad(80, "a"), pad(120, "start")}, "game", "pause"},
        {"B resumes", {pad(40, "a"), pad(80, "a"), pad(120, "start"), pad(150, "b")}, "game", "inGame"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run r2;
        ASSERT_EQ(r2.start({"--frames", "180", "--input-script", r2.write("s.json", script(row.events)), "--report",
                            r2.path("r.json")}),
                  0)
            << r2.stderrText();
        const auto r = r2.report(r2.path("r.json"));
        EXPECT_EQ(r["gameState"], row.state);
        EXPECT_EQ(r["screens"]["activeScreen"], row.screen);
        if (std::string(row.what).find("browses") != std::string::npos) {
            EXPECT_EQ(r["shop"]["middle"], r["shop"]["items"][1]["name"]) << r["shop"].dump();
            EXPECT_EQ(r["settings"]["focus"]["ringShown"], true);
        }
    }

    // The stick pushed left turns the plane left, pushed right turns it right; inside the dead zone it
    // does nothing.
    const auto heading = [](double x, double y) {
        e2e::Run r3;
        const std::string events = script({pad(40, "a"), pad(80, "a"), axis(100, "leftx", x), axis(100, "lefty", y)});
        r3.start({"--frames", "160", "--input-script", r3.write("s.json", events), "--report", r3.path("r.json")});
        return r3.report(r3.path("r.json"))["plane"]["heading"].get<double>();
    };
    const double straight = heading(0.1, 0.1);
    EXPECT_NEAR(straight, 0.0, 1e-3);
    EXPECT_LT(heading(-1.0, 0.0), straight - 20.0);
    EXPECT_GT(heading(1.0, 0.0), straight + 20.0);
}

// In a window on a display with no window manager, where full screen can never take: the flag, F11 and a
// stored choice each give up after a moment without a hang, say so, and leave the window as it was, with
// its size and place remembered for the next start. (Frames are paced at 60 a second, so 200 of them outlast
// the wait.)
TEST(EndToEndSettings, TheWindowIsRememberedAndFullScreenNeverHangs) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    const auto inLog = [&run](const std::string& line) {
        std::size_t n = 0;
        const std::string log = run.log();
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    const auto givenUp = [&inLog] { return inLog("full screen did not take effect"); };
    if (!run.startInWindow({"--frames", "200", "--fullscreen", "--report", report})) E2E_NEEDS_DISPLAY("xvfb-run");
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    // SDL reports the screen's size at once; only the X server knows the window kept its own.
    EXPECT_EQ(givenUp(), 1u) << run.log();
    EXPECT_EQ(run.log().find("Full screen on"), std::string::npos) << run.log();
    EXPECT_EQ(inLog("Toast: Full screen is not available on this display"), 1u) << "the player is told on screen";
    EXPECT_EQ(run.report(report)["settings"]["window"]["fullscreen"], false);
    const auto first = run.store();
    EXPECT_TRUE(!first.count("settingFullscreen") || first.at("settingFullscreen") == "0")
        << "the flag is for this start only, and it did not take";

    run.startInWindow({"--frames", "200", "--window", "500x800", "--input-script",
                       run.write("f11.json", script({key(20, "f11")})), "--report", report});
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    EXPECT_EQ(givenUp(), 2u);
    EXPECT_EQ(inLog("Toast: Full screen is not available"), 2u) << "F11 is answered too";
    const auto store = run.store();
    EXPECT_EQ(store.at("settingFullscreen"), "0") << "a full screen that did not take is stored as off";
    EXPECT_EQ(store.at("settingWindowWidth"), "500") << "the window's own size, not the screen's";
    EXPECT_EQ(store.at("settingWindowHeight"), "800");

    run.seedStore({{"settingFullscreen", 1}});  // as a display that once took it would have left it
    run.startInWindow({"--frames", "200", "--report", report});
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    EXPECT_EQ(givenUp(), 3u);
    const auto w = run.report(report)["settings"]["window"];
    EXPECT_EQ(w["fullscreen"], false);
    EXPECT_EQ(w["width"], 500) << "the window it had";
    EXPECT_EQ(w["height"], 800);
    EXPECT_EQ(std::to_string(w["x"].get<int>()), store.at("settingWindowX")) << "in the place it had";
    EXPECT_EQ(std::to_string(w["y"].get<int>()), store.at("settingWindowY"));
    EXPECT_EQ(run.store().at("settingFullscreen"), "0");
}

}  // namespace
