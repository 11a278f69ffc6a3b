#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;

// Positions in the 540x960 game area (origin bottom-left), from the layouts at half the reference size.
constexpr const char* kPlay = R"("x": 270, "y": 380)";        // main menu: play
constexpr const char* kToastButton = R"("x": 407, "y": 52)";  // the toast's button, right on its card
constexpr int kPlayFrame = 40;

/// A player who has seen the tutorial, with these ints in the store besides.
void seedStore(e2e::Run& run, std::map<std::string, int> ints) {
    ints.emplace("TUTORIALSHOWN", 1);
    run.seedStore(ints);
}

int count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// A run flown straight from the menu's play, stopped this many seconds into it.
struct Flight {
    int difficulty;
    float secondsIntoRun;
    const char* inPlay;
    int missiles;
};

TEST(EndToEndFairStart, RelaxedHoldsTheFirstMissileBackWhereClassicSendsItAtOnce) {
    const std::vector<Flight> flights = {
        {0, 0.5f, "Classic", 1},  // the start request, in the run's second frame
        {1, 5.7f, "Relaxed", 0},  // held back for the first six seconds
        {1, 6.8f, "Relaxed", 1},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.secondsIntoRun);
        e2e::Run run;
        seedStore(run, {{"settingDifficulty", f.difficulty}});
        const std::string report = run.path("r.json");
        const int frames = kPlayFrame + 3 + static_cast<int>(f.secondsIntoRun * 60.0f);
        ASSERT_EQ(run.start({"--frames", std::to_string(frames), "--seed", "7", "--input-script",
                             run.write("s.json", fmt::format("[{}]", click(kPlayFrame, kPlay))), "--report", report}),
                  0)
            << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["gameState"], "game");
        EXPECT_EQ(r["difficulty"]["inPlay"], f.inPlay);
        EXPECT_EQ(r["objects"]["missiles"].get<int>() >= 1, f.missiles >= 1) << r["objects"];
        if (f.missiles == 0) {
            EXPECT_EQ(r["objects"]["missiles"], 0);
        }
        EXPECT_NE(run.log().find(fmt::format("Run starts on {}", f.inPlay)), std::string::npos);
    }
}

TEST(EndToEndFairStart, AThirdShortRunInARowOffersRelaxedOnceAndTheButtonSetsIt) {
    e2e::Run run;
    seedStore(run, {{"shortRunsInARow", 2}});
    // Flown straight on Classic, the run ends within seconds; the toast's button is pressed again and again
    // (over nothing but grass before the toast is up, and under the game-over screen's buttons).
    std::string events = click(kPlayFrame, kPlay);
    for (int frame = 100; frame < 1300; frame += 20) events += fmt::format(", {}", click(frame, kToastButton));
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "1300", "--seed", "7", "--input-script",
                         run.write("s.json", fmt::format("[{}]", events)), "--report", report}),
              0)
        << run.stderrText();
    const std::string log = run.log();
    EXPECT_EQ(count(log, "Toast: Short runs? Relaxed sends missiles later. [TRY RELAXED]"), 1) << log;
    EXPECT_EQ(count(log, "Toast: Relaxed from the next run on"), 1) << log;
    const auto store = run.store();
    EXPECT_EQ(store.at("settingDifficulty"), "1");
    EXPECT_EQ(store.at("relaxedOffered"), "1");
    const auto r = run.report(report);
    EXPECT_EQ(r["difficulty"]["setting"], "Relaxed");
    EXPECT_EQ(r["difficulty"]["inPlay"], "Classic") << "the run in play keeps what it started with";

    // The next launch's run plays Relaxed, and however short, is not offered it again.
    ASSERT_EQ(run.start({"--frames", "1300", "--seed", "7", "--input-script",
                         run.write("s.json", fmt::format("[{}]", events)), "--report", report}),
              0);
    EXPECT_EQ(count(run.log(), "[TRY RELAXED]"), 1) << "the log file keeps the first launch's lines too";
    EXPECT_NE(run.log().find("Run starts on Relaxed"), std::string::npos);
}

TEST(EndToEndFairStart, TheHintComesUpInTheFirstThreeRunsOnly) {
    struct Row {
        int gamesBefore;
        bool hint;
    };
    for (const Row row : {Row{0, true}, Row{2, true}, Row{3, false}}) {
        SCOPED_TRACE(row.gamesBefore);
        e2e::Run run;
        seedStore(run, {{"NUMBEROFGAMES", row.gamesBefore}});
        const std::string shot = run.path("hint.png");
        ASSERT_EQ(run.start({"--frames", "400", "--seed", "7", "--input-script",
                             run.write("s.json", fmt::format("[{}]", click(kPlayFrame, kPlay))), "--screenshot",
                             fmt::format("200:{}", shot)}),
                  0)
            << run.stderrText();
        EXPECT_EQ(count(run.log(), "Hint shown: Lead the missiles into each other"), row.hint ? 1 : 0);
    }
}

}  // namespace
