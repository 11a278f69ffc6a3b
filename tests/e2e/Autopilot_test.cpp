/*
 * Runs the game on autopilot with a fixed step and seed, then checks the result from three sides:
 * the log, the JSON report and the stored records, where the last two must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

namespace {

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The searched text must not be
// empty, or the search would never move on.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A minute and a half of game time in ten-frames-per-second steps: long enough for a run to end and the
// next to begin.
TEST(EndToEnd, TheAutopilotPlaysRunsThatScoreEndAndAreRecorded) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    // 900 frames of 0.1 s give 90 s of game time, however fast the machine is.
    ASSERT_EQ(run.start({"--autopilot", "--frames", "900", "--fixed-dt", "0.1", "--seed", "5", "--report", report}), 0)
        << run.stderrText();
    const std::string log = run.log();
    EXPECT_GE(count(log, "Autopilot starts a run"), 2u) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;

    const auto r = run.report(report);
    EXPECT_GE(r["records"]["numberOfGames"].get<int>(), 2);
    EXPECT_GT(r["records"]["lifetimeScore"].get<int>(), 0);
    EXPECT_EQ(r["objects"]["clouds"], 35000);
    ASSERT_TRUE(r["plane"].contains("exists"));
    for (const char* kind : {"missile", "point", "bonus"}) EXPECT_TRUE(r["indicators"].contains(kind)) << kind;

    const auto store = run.store();
    ASSERT_TRUE(store.count("NUMBEROFGAMES"));
    // The store is compared as text, so the report's numbers are turned into strings first.
    EXPECT_EQ(store.at("NUMBEROFGAMES"), std::to_string(r["records"]["numberOfGames"].get<int>()));
    ASSERT_TRUE(store.count("LIFETIMESCORE"));
    EXPECT_EQ(store.at("LIFETIMESCORE"), std::to_string(r["records"]["lifetimeScore"].get<int>()));
}

}  // namespace
