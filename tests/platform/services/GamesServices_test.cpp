#include "platform/services/GamesServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::GamesServices;
using engine::Log;

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

/// The scores in the file as another process sees them, in the order they were written.
std::vector<std::int64_t> scoresOnDisk(const std::string& path) {
    std::vector<std::int64_t> scores;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT score FROM leaderboard_scores ORDER BY id", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) scores.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return scores;
}

int linesMentioning(const std::string& prefix, const std::string& part) {
    int n = 0;
    for (const std::string& line : Log::captured())
        n += line.rfind(prefix, 0) == 0 && line.find(part) != std::string::npos;
    return n;
}

class GamesServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        Log::startCapture();
        GamesServices::open(file);
    }
    void TearDown() override {
        GamesServices::close();
        Log::stopCapture();
        Log::setQuiet(false);
    }
    engine::Context context;  // the services' state and the store live in it
    test::PrefsMemory prefs;  // the player's name is read from it
    test::PrefsTempDir dir;
    std::string file = dir.file("leaderboard.sqlite");
};

// An older build or a hand made the table without NOT NULL: its empty cells read as empty, never crash.
TEST_F(GamesServicesTest, RowsWithNullCellsReadAsEmptyWithOneWarning) {
    rawExec(file,
            "CREATE TABLE leaderboard_scores (id INTEGER PRIMARY KEY, board TEXT, player TEXT, score INTEGER,"
            " reported_at INTEGER);"
            "INSERT INTO leaderboard_scores VALUES (1, 'b', NULL, 50, 1700000000);"
            "INSERT INTO leaderboard_scores VALUES (2, 'b', 'ann', 40, NULL);"
            "INSERT INTO leaderboard_scores VALUES (3, 'b', NULL, NULL, NULL);"
            "INSERT INTO leaderboard_scores VALUES (4, NULL, 'bob', 99, 1700000000);"
            "INSERT INTO leaderboard_scores VALUES (5, 'b', 'cy', 30, 'yesterday');");
    // Best first; no date and a date that is no number read as 0, a missing score as 0.
    const std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> expected{
        {"", 50, 1700000000}, {"ann", 40, 0}, {"cy", 30, 0}, {"", 0, 0}};
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> read;
        for (const auto& e : GamesServices::topScores("b")) read.emplace_back(e.player, e.score, e.reportedAt);
        EXPECT_EQ(read, expected) << "pass " << pass;
    }
    EXPECT_EQ(GamesServices::reportCount("b"), 4);
    EXPECT_EQ(linesMentioning("warning: ", file), 1) << "one warning for the file, not one a row or a read";

    // New scores go in beside the old rows.
    GamesServices::reportScore(60, "b", nullptr);
    EXPECT_EQ(GamesServices::topScores("b", 1).at(0).score, 60);
    EXPECT_EQ(GamesServices::best("b"), 60);
}

/// Runs `body` in a child process, where a file-size limit can make the disk "full" for it alone; its exit code.
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool limitFileSize(rlim_t bytes) {
    rlimit limit{bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST_F(GamesServicesTest, ScoresTheDiskRefusesWaitInOrderAndAreWrittenWhenItTakesThemAgain) {
    const int code = inChild([&] {
        GamesServices::reportScore(10, "b", nullptr);
        if (scoresOnDisk(file) != std::vector<std::int64_t>{10}) return 91;
        std::signal(SIGXFSZ, SIG_IGN);
        if (!limitFileSize(1)) return 92;
        for (const std::int64_t score : {30, 20, 40}) GamesServices::reportScore(score, "b", nullptr);
        for (int frame = 0; frame < 50; ++frame) GamesServices::endFrame();
        if (GamesServices::writeWaiting()) return 93;
        if (GamesServices::waitingScores() != 3) return 94;
        if (linesMentioning("error: ", file) != 1) return 95;  // one line, not one a score or a frame
        // They count on the boards at once, as if stored.
        if (GamesServices::reportCount("b") != 4 || GamesServices::best("b") != 40) return 96;
        const auto top = GamesServices::topScores("b", 2);
        if (top.size() != 2 || top[0].score != 40 || top[1].score != 30) return 97;

        if (!limitFileSize(RLIM_INFINITY)) return 98;
        if (!GamesServices::writeWaiting() || GamesServices::waitingScores() != 0) return 99;
        if (linesMentioning("", "takes writes again") != 1) return 100;
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(scoresOnDisk(file), (std::vector<std::int64_t>{10, 30, 20, 40})) << "in the order they came";
}

TEST_F(GamesServicesTest, ScoresStillRefusedWhenTheFileClosesAreCountedInTheLog) {
    const int code = inChild([&] {
        GamesServices::reportScore(10, "b", nullptr);
        std::signal(SIGXFSZ, SIG_IGN);
        if (!limitFileSize(1)) return 91;
        GamesServices::reportScore(20, "b", nullptr);
        GamesServices::reportScore(30, "b", nullptr);
        GamesServices::close();
        return linesMentioning("error: ", "2 scores could not be written to " + file) == 1 ? 0 : 92;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(scoresOnDisk(file), (std::vector<std::int64_t>{10}));
}

}  // namespace
