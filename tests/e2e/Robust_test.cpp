/*
 * Runs the game as a child process under hostile conditions: stop signals, a data folder already
 * in use, a store of a newer version, broken text, a file-size limit and an overgrown log. Each
 * test prepares the data folder or the process environment, starts the game through the harness,
 * then judges it from outside by exit code, stderr, log, report and the files left behind. Tests
 * that must act while the game runs first wait for a log line, since the launch returns before the
 * game is done.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"

namespace {

namespace fs = std::filesystem;

/// Waits until the game's log file holds `text`; false if it never does (the two minutes are a safety net for a
/// game that hangs, not a pace the game must keep).
bool waitForLog(const e2e::Run& run, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (run.log().find(text) == std::string::npos) {
        // The log is read once more after the process has ended or time is up, because the game
        // may write the text and exit between the loop's read and this check.
        if (!run.running() || std::chrono::steady_clock::now() > deadline)
            return run.log().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads the bytes unchanged, so two results can be compared for an exact match; a file that can't
// be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Edits the store directly, so the game must not be running on it. The failed open returns from
// this helper only, not from the calling test; a failed statement is merely recorded, so the
// message is still freed and the database closed.
void sql(const e2e::Run& run, const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((run.dataDir() + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// True when the first newline is also the last character. The empty check is needed because find's
// npos equals size() - 1 when the size is 0.
bool oneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(EndToEndRobust, AStopSignalEndsAHeadlessRunAtTheEndOfAFrameWithTheReportWritten) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        e2e::Run run;
        const std::string report = run.path("r.json");
        // So many frames that the run can't reach its end within the test; the report's smaller
        // count below shows that the signal ended it.
        run.launch({"--frames", "100000000", "--autopilot", "--report", report});
        // The autopilot's first press comes in a frame of the run: frames have run once the log says so.
        ASSERT_TRUE(waitForLog(run, "Autopilot starts a run")) << run.log();
        kill(run.pid(), signal);
        ASSERT_EQ(run.wait(), 0) << run.stderrText();
        const auto r = run.report(report);
        EXPECT_GT(r["frames"].get<long long>(), 0);
        EXPECT_LT(r["frames"].get<long long>(), 100000000);
        // The log and the report must agree on the same frame count.
        EXPECT_NE(run.log().find("asked to stop after " + std::to_string(r["frames"].get<long long>()) + " frames"),
                  std::string::npos);
        // An absent write-ahead log and an empty one both pass. The existence test comes first
        // because file_size throws for a missing file.
        EXPECT_FALSE(fs::exists(run.dataDir() + "/prefs.sqlite-wal") &&
                     fs::file_size(run.dataDir() + "/prefs.sqlite-wal") > 0)
            << "the store was closed";
    }
    // Two signals: the second ends it at once. Both wait while the game is stopped, and land together.
    e2e::Run run;
    run.launch({"--frames", "100000000"});
    ASSERT_TRUE(waitForLog(run, "starting"));
    kill(run.pid(), SIGSTOP);
    kill(run.pid(), SIGINT);
    kill(run.pid(), SIGTERM);
    kill(run.pid(), SIGCONT);
    const int code = run.wait();
    // The exit code is 128 plus the signal number, 130 for SIGINT or 143 for SIGTERM; both are
    // accepted because the test doesn't fix which one is handled last.
    EXPECT_TRUE(code == 128 + SIGINT || code == 128 + SIGTERM) << code;
}

TEST(EndToEndRobust, ASecondCopyOnTheSameDataFolderIsRefusedAndTheFirstKeepsItsRecords) {
    e2e::Run first;
    first.launch({"--frames", "100000000", "--autopilot"});
    ASSERT_TRUE(waitForLog(first, "starting"));
    e2e::Run second;
    second.shareDataDir(first);
    EXPECT_EQ(second.start({"--frames", "1"}), 2);
    EXPECT_TRUE(oneLine(second.stderrText())) << second.stderrText();
    EXPECT_NE(second.firstErrorLine().find(first.dataDir()), std::string::npos) << second.stderrText();
    // The refusal must name the process that holds the folder, so the user can find it.
    EXPECT_NE(second.firstErrorLine().find("process \"" + std::to_string(first.pid()) + "\""), std::string::npos)
        << second.stderrText();

    kill(first.pid(), SIGTERM);
    ASSERT_EQ(first.wait(), 0) << first.stderrText();
    // The same folder that was refused above is accepted once the first process has gone.
    EXPECT_EQ(second.start({"--frames", "1"}), 0) << "the lock goes with its process: " << second.stderrText();
}

TEST(EndToEndRobust, AStoreOfANewerVersionIsRefusedAndLeftAsItIs) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "1"}), 0) << run.stderrText();
    // The run above created the store, so only its version has to be raised here. The bytes are
    // read after this edit, which makes them the state the refused start must preserve.
    sql(run, "INSERT OR REPLACE INTO prefs VALUES ('NUMBEROFGAMES', 0, 26, NULL); PRAGMA user_version = 2;");
    const std::string before = readFile(run.dataDir() + "/prefs.sqlite");
    const std::size_t logBefore = run.log().size();
    EXPECT_EQ(run.start({"--frames", "30", "--autopilot"}), 2);
    EXPECT_TRUE(oneLine(run.stderrText())) << run.stderrText();
    EXPECT_NE(run.firstErrorLine().find("newer version"), std::string::npos) << run.stderrText();
    EXPECT_EQ(readFile(run.dataDir() + "/prefs.sqlite"), before);
    // The first run left its own "starting" in the log, so the search begins where the log ended
    // before the second start.
    EXPECT_EQ(run.log().find("starting", logBefore), std::string::npos) << "no frame ran";
}

TEST(EndToEndRobust, BrokenTextsInTheStoreAndTheEnvironmentStillGiveACompleteReport) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "1"}), 0) << run.stderrText();
    // The length is given because the text holds a zero byte, where a plain C string would end: 6
    // bytes of "pilot ", 2 invalid ones, a space, the zero and 4 of " end" make 14.
    const std::string broken("pilot \xff\xfe \0 end", 14);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((run.dataDir() + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES ('settingPlayerName', 1, NULL, ?1)", -1, &st, nullptr);
    // SQLITE_STATIC means SQLite makes no copy, so the string must live until the statement has
    // been stepped.
    sqlite3_bind_text(st, 1, broken.data(), static_cast<int>(broken.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Not valid UTF-8: 0xC3 opens a two-byte sequence, but 0x28 can't continue it.
    run.environment = {"USER=\xc3\x28\xff"};

    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "5", "--report", report}), 0) << run.stderrText();
    const auto r = run.report(report);
    // Each of the two invalid bytes and the zero byte comes out as U+FFFD, whose UTF-8 form is EF
    // BF BD.
    EXPECT_EQ(r["prefs"]["settingPlayerName"], "pilot \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD end");
    ASSERT_EQ(sqlite3_open((run.dataDir() + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_prepare_v2(db, "SELECT text_value FROM prefs WHERE key = 'settingPlayerName'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Built with the column's byte count, since reading up to the first zero would lose " end".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(st, 0))),
              broken)
        << "the stored text is kept as it is";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(EndToEndRobust, AFullDiskFailsTheScreenshotWithExitOneAndLeavesNoTornFile) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "1"}), 0) << run.stderrText();
    const std::string shot = run.path("shot.png");
    // A file-size limit, inherited by the game, stands for a full disk: the picture does not fit.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ kills a process by default. Ignored here, and so in a child that inherits it, it
    // lets the oversized write fail with an error the game can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to 48 KiB; the hard limit stays, so the old value can be put back
    // without privileges.
    rlimit small{rlim_t{48} * 1024, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int code = run.start({"--frames", "3", "--screenshot", "1:" + shot});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, 1) << run.stderrText();
    EXPECT_FALSE(fs::exists(shot));
    // A partly written picture under a temporary name must not stay behind either.
    for (const auto& entry : fs::directory_iterator(run.path("")))
        EXPECT_EQ(entry.path().filename().string().find("shot.png.tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(run.log().find("Screenshot written"), std::string::npos);
    EXPECT_NE(run.stderrText().find("screenshot \"" + shot + "\" could not be written"), std::string::npos)
        << run.stderrText();
}

TEST(EndToEndRobust, TheTerminalShowsWarningsAndErrorsAndVerboseShowsEverything) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "2"}), 0);
    EXPECT_EQ(run.stderrText(), "") << "a clean run says nothing";
    EXPECT_NE(run.log().find("starting headless"), std::string::npos) << "the log file keeps everything";
    ASSERT_EQ(run.start({"--frames", "2", "--verbose"}), 0);
    EXPECT_NE(run.stderrText().find(" starting headless"), std::string::npos) << run.stderrText();
}

TEST(EndToEndRobust, TheLogFileIsRotatedBeforeItGrowsPastAMegabyte) {
    e2e::Run run;
    ASSERT_EQ(run.start({"--frames", "1"}), 0);
    const std::string log = run.dataDir() + "/verdax-skies.log";
    {
        // About 1.13 million bytes, 30000 lines of up to 38 each, pass the 1,048,576 checked
        // below. The block closes the stream, so everything is on disk before the size is read.
        std::ofstream old(log, std::ios::app);
        for (int i = 0; i < 30000; ++i) old << "an older session's line, number " << i << "\n";
    }
    ASSERT_GT(fs::file_size(log), 1024u * 1024u);
    ASSERT_EQ(run.start({"--frames", "1"}), 0);
    const std::string older = run.dataDir() + "/verdax-skies.1.log";
    ASSERT_TRUE(fs::exists(older));
    // A small file shows that the new session began a fresh log instead of appending to the old
    // lines.
    EXPECT_LT(fs::file_size(log), 64u * 1024u);
    EXPECT_NE(readFile(older).find("number 29999"), std::string::npos) << "the older lines are kept once";
    EXPECT_NE(run.log().find("starting headless"), std::string::npos);
}

}  // namespace
