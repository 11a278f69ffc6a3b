/*
 * Sends real signals and broken pipes to the game and checks that it still ends in order, with the
 * expected exit code and, for real runs, a report. The tests start the game through e2e::Run,
 * signal it or close its pipes, wait for it to exit, and only then read the report and the log. A
 * clean stop is recognised by the frame count, which the log and the report must agree on.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "Harness.h"

namespace {

constexpr int kStops[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

/// Waits (up to 20 s) until the game's log file holds `text`.
bool waitForLog(const e2e::Run& run, const std::string& text) {
    for (int i = 0; i < 2000; ++i) {
        if (run.log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// The game's process id, as its lock file in the data folder holds it (0 when there is none).
pid_t gameProcess(const e2e::Run& run) {
    std::ifstream in(run.dataDir() + "/verdax-skies.lock");
    // Stays 0 when the file cannot be opened, since the extraction then leaves it untouched.
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

void expectStoppedInOrder(const e2e::Run& run, const std::string& report, long long limit) {
    const auto r = run.report(report);
    // A count below the limit proves that the signal ended the run, not the frame limit.
    EXPECT_LT(r["frames"].get<long long>(), limit);
    EXPECT_NE(run.log().find("asked to stop after " + std::to_string(r["frames"].get<long long>()) + " frames"),
              std::string::npos)
        << run.log();
}

TEST(EndToEndSignals, AStopThatArrivesDuringStartUpStillEndsTheRunInOrder) {
    for (const int signal : kStops) {
        SCOPED_TRACE(signal);
        // A parent that blocks the signal hands it on pending: it lands the moment the game lets it in, which
        // is as early in start-up as a stop can come.
        e2e::Run run;
        run.blockedSignals = {signal};
        const std::string report = run.path("r.json");
        run.launch({"--frames", "3000", "--autopilot", "--report", report});
        kill(run.pid(), signal);
        ASSERT_EQ(run.wait(), 0) << run.stderrText();
        EXPECT_EQ(run.report(report)["frames"], 1) << "the first frame ends the run";
        EXPECT_NE(run.log().find("asked to stop after 1 frames"), std::string::npos) << run.log();
    }
}

TEST(EndToEndSignals, HangUpAndTerminateCloseTheWindowLikeItsCloseButton) {
    for (const int signal : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(signal);
        e2e::Run run;
        const std::string report = run.path("r.json");
        if (!run.launchInWindow({"--frames", "100000000", "--report", report})) E2E_NEEDS_DISPLAY("xvfb-run");
        ASSERT_TRUE(waitForLog(run, "starting")) << run.stderrText();
        // The signal goes to the process named in the lock file, which is read only after the log
        // shows the game starting.
        const pid_t game = gameProcess(run);
        // kill() with pid 0 would signal the test's own process group, so a missing lock file has
        // to stop the test here.
        ASSERT_GT(game, 0);
        kill(game, signal);
        ASSERT_EQ(run.wait(), 0) << run.stderrText();
        expectStoppedInOrder(run, report, 100000000);
    }
}

TEST(EndToEndSignals, AClosedTerminalPipeLosesLinesButNotTheRun) {
    struct Case {
        const char* what;
        std::vector<std::string> flags;
        int exitCode;
    };
    const Case cases[] = {
        {"the help", {"--help"}, 0},
        {"a refused flag", {"--frames", "many"}, 2},
        {"a run that logs every line", {"--frames", "30", "--autopilot", "--verbose", "--report"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Run run;
        run.closedPipes = true;
        std::vector<std::string> flags = c.flags;
        // A trailing "--report" marks a case that still needs its path, which depends on the run
        // made in this pass; the third case thus ends in "--report" and the path of r.json.
        const bool reports = flags.back() == "--report";
        if (reports) flags.push_back(run.path("r.json"));
        EXPECT_EQ(run.start(flags), c.exitCode);
        if (reports) {
            EXPECT_EQ(run.report(run.path("r.json"))["frames"], 30);
        }
    }
}

}  // namespace
