/*
 * Tests PrefsStore, a store of int and text values under string keys in an SQLite file, through
 * normal use, killed processes, a full disk and damaged files. The store is reached by static
 * calls and so is shared state: the fixture closes it after each test, and tests that fork close
 * it first so that the child opens its own connection. Captured log lines are the second thing
 * checked, since many tests count exactly how often a problem is reported. Child runs the code
 * that has to die or run under a limit, while raw SQLite calls prepare or inspect files behind the
 * store's back.
 */
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <stdexcept>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::Log;
using engine::PrefsStore;
namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, which lets callers read a journal that may
// not exist.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces existing content; the temporary stream is flushed and closed at the end of the
// statement, so the bytes are there for the next reader.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

/// Lines of the log that are warnings or errors and mention every one of `parts`.
int linesMentioning(const std::string& prefix, std::initializer_list<std::string> parts) {
    int n = 0;
    for (const std::string& line : Log::captured()) {
        // rfind with position 0 matches only at the start of the line. An empty prefix fits every
        // line, and an empty parts list counts all lines with the prefix.
        bool all = line.rfind(prefix, 0) == 0;
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        n += all;
    }
    return n;
}

/// Files that a damaged store was moved to (not their journals).
std::vector<std::string> asideFiles(const std::string& dir) {
    // regex_match must cover the whole name, so a journal ending in "-wal" is left out. The
    // optional "-number" at the end allows for several files with the same time stamp.
    static const std::regex name(R"(prefs\.sqlite\.damaged-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path().string());
    return found;
}

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which is how tests build databases from nothing. A
    // failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // The message is allocated by SQLite and has to be released by it; with no error the pointer
    // is null, which sqlite3_free accepts.
    sqlite3_free(err);
    sqlite3_close(db);
}

/// A child process that runs `body` with the write end of a pipe; the parent reads its acks.
struct Child {
    // Set back to -1 once the child has been waited for. The destructor relies on that: kill with
    // -1 would signal every process this one may signal.
    pid_t pid = -1;
    int acks = -1;

    explicit Child(const std::function<void(int ackFd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        // The child gets a copy of the parent's memory, fixture included. It leaves through _exit
        // so that no destructor or test teardown runs a second time there, such as the one of the
        // temporary folder.
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        // The parent must give up its copy of the write end, otherwise read would never see the
        // end of the pipe after the child dies and nextAck would block for good.
        close(fds[1]);
        acks = fds[0];
    }
    ~Child() {
        if (pid > 0) kill(pid, SIGKILL);
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(acks);
    }
    /// The next number the child acknowledged, or -1 once it is gone.
    std::int32_t nextAck() const {
        // End of pipe makes read return 0, which gives -1. Numbers written before the child died
        // can still be read afterwards.
        std::int32_t n = -1;
        return read(acks, &n, sizeof n) == sizeof n ? n : -1;
    }
    void killNow() {
        kill(pid, SIGKILL);
        // Waiting makes sure the process is gone and its file locks are released before the parent
        // opens the same store.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    int exitCode() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        // A normal exit gives its own code; death by a signal gives 128 plus its number, so
        // SIGKILL (9) shows as 137 and can't be taken for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// Children report trouble through exit codes from 90 up, because a failed gtest check in the child
// would not reach the parent's results.
void ack(int fd, std::int32_t n) {
    if (write(fd, &n, sizeof n) != sizeof n) _exit(90);
}

class PrefsStoreTest : public ::testing::Test {
protected:
    // Tests call startCapture again midway to count from there, and rely on it dropping the lines
    // captured so far.
    void SetUp() override { Log::startCapture(); }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the store is closed while its
        // context and its folder still exist.
        PrefsStore::close();
        Log::stopCapture();
    }
    engine::Context context;  // the store's connection lives in it
    /// Closes the store and opens the same file again, as a new launch of the game does.
    void reopen() {
        PrefsStore::close();
        std::string error;
        ASSERT_TRUE(PrefsStore::open(file, &error)) << error;
    }

    test::PrefsTempDir dir;
    // Built from dir, so it has to be declared after it.
    std::string file = dir.file("prefs.sqlite");
};

TEST_F(PrefsStoreTest, IntsAndTextsRoundTripAndSurviveAReopen) {
    const std::map<std::string, std::int32_t> ints = {
        {"ZERO", 0},
        {"ONE", 1},
        {"MINUS", -1},
        {"NEGATIVE", -123456},
        {"MIN", std::numeric_limits<std::int32_t>::min()},
        {"MAX", std::numeric_limits<std::int32_t>::max()},
    };
    // Covers empty text, multi-byte characters, a text of more than 1 MiB, and quotes or SQL in
    // both values and keys, which must be stored as plain data.
    const std::map<std::string, std::string> texts = {
        {"EMPTY", ""},
        {"UNICODE", "Plane \u00e9\u00e8 \u98db\u884c\u6a5f \U0001F680"},
        {"LONG", std::string(1 << 20, 'x') + "end"},
        {"INJECTION", "x'); DROP TABLE prefs; --"},
        {"QUOTES", "a\"b'c;d -- ?1 :key %s"},
        {"key with 'quotes'; and spaces", "value"},
    };
    ASSERT_TRUE(PrefsStore::open(file));
    for (const auto& [key, value] : ints) PrefsStore::setInt(key, value);
    for (const auto& [key, value] : texts) PrefsStore::setString(key, value);
    // A key may change kind: the last write wins.
    PrefsStore::setString("SWITCHED", "text first");
    PrefsStore::setInt("SWITCHED", 9);

    // The first pass reads through the connection that wrote the values, the second through a new
    // one, as reopen runs at the end of each pass.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after a reopen");
        std::map<std::string, PrefsStore::Value> expected;
        for (const auto& [key, value] : ints) {
            EXPECT_EQ(PrefsStore::getInt(key, 77), value) << key;
            expected[key] = value;
        }
        for (const auto& [key, value] : texts) {
            EXPECT_EQ(PrefsStore::getString(key, "default"), value) << key;
            expected[key] = value;
        }
        EXPECT_EQ(PrefsStore::getInt("SWITCHED"), 9);
        expected["SWITCHED"] = 9;
        const auto all = PrefsStore::all();
        // expected is a std::map and thus sorted by key, so this also demands that all() lists its
        // pairs in key order.
        EXPECT_EQ(all, (std::vector<std::pair<std::string, PrefsStore::Value>>(expected.begin(), expected.end())));
        reopen();
    }
    EXPECT_EQ(PrefsStore::path(), file);
    // Empty parts count every warning, so neither the odd keys nor the reopens may log one.
    EXPECT_EQ(linesMentioning("warning: ", {}), 0);
    EXPECT_EQ(linesMentioning("error: ", {}), 0);
}

TEST_F(PrefsStoreTest, AbsentAndDeletedKeysReadAsTheCallersDefault) {
    ASSERT_TRUE(PrefsStore::open(file));
    EXPECT_EQ(PrefsStore::getInt("VANTORO_ADS_ENABLED", 1), 1);
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 0);
    EXPECT_EQ(PrefsStore::getString("RATEPOPUPPREF", "REMIND"), "REMIND");
    EXPECT_EQ(PrefsStore::getString("BOUGHTITEMS"), "");
    EXPECT_FALSE(PrefsStore::hasKey("HIGHSCORE"));

    PrefsStore::setInt("HIGHSCORE", 0);
    PrefsStore::setString("RATEPOPUPPREF", "");
    EXPECT_TRUE(PrefsStore::hasKey("HIGHSCORE"));
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE", 5), 0) << "a stored zero is not absent";
    EXPECT_EQ(PrefsStore::getString("RATEPOPUPPREF", "REMIND"), "") << "a stored empty text is not absent";

    PrefsStore::deleteKey("HIGHSCORE");
    // Deleting a key that was never stored must be silent; the count at the end of the test would
    // catch a warning.
    PrefsStore::deleteKey("NEVER_STORED");
    reopen();
    EXPECT_FALSE(PrefsStore::hasKey("HIGHSCORE"));
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE", 5), 5);
    EXPECT_TRUE(PrefsStore::hasKey("RATEPOPUPPREF"));
    EXPECT_EQ(linesMentioning("warning: ", {}) + linesMentioning("error: ", {}), 0);
}

TEST_F(PrefsStoreTest, ReadingTheOtherKindGivesTheDefaultAndOneWarning) {
    PrefsStore::openInMemory();
    PrefsStore::setString("HIGHSCORE", "12");
    PrefsStore::setInt("RATEPOPUPPREF", 3);

    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE", 5), 5);
    // The quotes are part of the search, so the warning has to name exactly this key.
    EXPECT_EQ(linesMentioning("warning: ", {"\"HIGHSCORE\""}), 1);
    EXPECT_EQ(PrefsStore::getString("RATEPOPUPPREF", "REMIND"), "REMIND");
    EXPECT_EQ(linesMentioning("warning: ", {"\"RATEPOPUPPREF\""}), 1);
    // Two wrong reads, two lines in all: the writes and the reads may log nothing else.
    EXPECT_EQ(Log::captured().size(), 2u);

    // The stored values are left as they were.
    EXPECT_EQ(PrefsStore::getString("HIGHSCORE"), "12");
    EXPECT_EQ(PrefsStore::getInt("RATEPOPUPPREF"), 3);
}

// A store used while it is not open is a fault of the program: it stops there where asserts are live; a
// release build goes on with an empty store in memory that never reaches the folder.
TEST_F(PrefsStoreTest, AnUnopenedStoreStopsTheDebugBuildAndLivesInMemoryInRelease) {
    PrefsStore::close();
#if VERDAX_ASSERTS
    // The threadsafe style runs the test binary afresh for each death check instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(PrefsStore::setInt("HIGHSCORE", 3), "PrefsStore.cpp:[0-9]+: assertion failed: .*used before open");
    EXPECT_DEATH(static_cast<void>(PrefsStore::getInt("HIGHSCORE")), "used before open");
#else
    PrefsStore::setInt("HIGHSCORE", 3);
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 3);
    EXPECT_EQ(PrefsStore::path(), ":memory:");
#endif
    // Opening in memory must begin empty, even where the lines above have just stored a HIGHSCORE.
    PrefsStore::openInMemory();
    EXPECT_TRUE(PrefsStore::all().empty());
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST_F(PrefsStoreTest, AFolderThatCannotHoldTheStoreFailsOpenAndTheGameGoesOnInMemory) {
    // SQLite creates a missing file but not a missing folder, so this path can't be opened.
    const std::string unreachable = dir.file("missing-folder/prefs.sqlite");
    std::string error;
    EXPECT_FALSE(PrefsStore::open(unreachable, &error));
    EXPECT_NE(error.find(unreachable), std::string::npos) << error;
    EXPECT_EQ(linesMentioning("error: ", {unreachable}), 1);
    // No second open is needed: after the failure the store already answers from memory, so these
    // calls don't count as use before open.
    PrefsStore::setInt("HIGHSCORE", 8);
    EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 8);
    EXPECT_EQ(PrefsStore::path(), ":memory:");
    EXPECT_TRUE(fs::is_empty(dir.path)) << "nothing is created or moved";
}

/// What another process sees in the file right now.
std::map<std::string, std::string> onDisk(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // A separate read-only connection sees committed data only. If the table can't be read, st
    // stays null, the loop is skipped and the map is empty.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // coalesce takes the int column unless it is NULL, then the text; reading it as text turns
        // 5000 into "5000", so one map type serves both kinds.
        sqlite3_prepare_v2(db, "SELECT key, coalesce(int_value, text_value) FROM prefs", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

TEST_F(PrefsStoreTest, AFramesWritesAreReadAtOnceAndReachTheFileTogetherWhenItEnds) {
    ASSERT_TRUE(PrefsStore::open(file));
    // A frame of 500 explosions: the score moves 500 times, and other keys change beside it.
    for (std::int32_t i = 1; i <= 500; ++i) {
        // Ends at 500 * 10 = 5000. Only that last value may show up in the file.
        PrefsStore::setInt("LIFETIMESCORE", i * 10);
        // Writes LAST100, LAST200 and so on to LAST500; LAST300 is deleted before the frame ends
        // and so must never reach the file.
        if (i % 100 == 0) PrefsStore::setString("LAST" + std::to_string(i), "boom");
    }
    PrefsStore::deleteKey("LAST300");
    EXPECT_EQ(PrefsStore::getInt("LIFETIMESCORE"), 5000) << "in memory at once";
    EXPECT_FALSE(PrefsStore::hasKey("LAST300"));
    EXPECT_TRUE(onDisk(file).empty()) << "nothing in the file before the frame ends";

    PrefsStore::endFrame();
    const std::map<std::string, std::string> expected = {
        {"LAST100", "boom"}, {"LAST200", "boom"}, {"LAST400", "boom"}, {"LAST500", "boom"}, {"LIFETIMESCORE", "5000"}};
    EXPECT_EQ(onDisk(file), expected);
    EXPECT_EQ(linesMentioning("warning: ", {}) + linesMentioning("error: ", {}), 0);
}

TEST_F(PrefsStoreTest, NoWriteIsLostOnceItsFrameEnded) {
    // An SQLite connection must not be carried across a fork, so the parent has none open when the
    // child starts.
    PrefsStore::close();
    Child child([&](int ackFd) {
        if (!PrefsStore::open(file)) _exit(91);
        for (std::int32_t frame = 0;; ++frame) {
            for (int k = 0; k < 5; ++k)
                PrefsStore::setInt("INT" + std::to_string(frame) + "." + std::to_string(k), frame * 7 - k);
            PrefsStore::setString("TEXT" + std::to_string(frame), "value " + std::to_string(frame));
            PrefsStore::setInt("LAST", frame);
            PrefsStore::endFrame();
            // Sent only after endFrame has returned, so each number the parent reads stands for a
            // frame that must survive the kill.
            ack(ackFd, frame);
            // The next frame starts writing at once: the kill lands in it.
            PrefsStore::setInt("LAST", -1);
        }
    });
    std::int32_t last = -1;
    for (int n = 0; n < 300; ++n) {
        const std::int32_t got = child.nextAck();
        // Frames are acknowledged without gaps from 0, so last goes from -1 to 299 over the 300
        // reads; a dead child would give -1 here.
        ASSERT_EQ(got, last + 1) << "the child stopped early";
        last = got;
    }
    child.killNow();

    std::string error;
    ASSERT_TRUE(PrefsStore::open(file, &error)) << error;
    // The child may have ended more frames than the parent has read, hence "at least". The -1 of
    // an unfinished frame or the -2 of a missing key would fall below last.
    EXPECT_GE(PrefsStore::getInt("LAST", -2), last) << "an ended frame is never taken back";
    for (std::int32_t frame = 0; frame <= last; ++frame) {
        // Checks every value of every acknowledged frame: for frame 10 and k = 3, INT10.3 must be
        // 10 * 7 - 3 = 67.
        for (int k = 0; k < 5; ++k)
            ASSERT_EQ(PrefsStore::getInt("INT" + std::to_string(frame) + "." + std::to_string(k), -1000), frame * 7 - k)
                << frame;
        ASSERT_EQ(PrefsStore::getString("TEXT" + std::to_string(frame)), "value " + std::to_string(frame)) << frame;
    }
    // A store whose process was killed must open as a sound one, not be set aside as damaged.
    EXPECT_TRUE(asideFiles(dir.path).empty());
}

TEST_F(PrefsStoreTest, ATransactionKilledBetweenItsWritesLeavesNeither) {
    ASSERT_TRUE(PrefsStore::open(file));
    PrefsStore::setInt("SPECIALPOINTS", 100);
    // Closing puts the 100 in the file and leaves no connection open for the fork.
    PrefsStore::close();

    Child child([&](int ackFd) {
        if (!PrefsStore::open(file)) _exit(91);
        PrefsStore::Transaction purchase;
        PrefsStore::setInt("SPECIALPOINTS", 40);
        // Tells the parent that the first write is done while the transaction is still open;
        // without it the kill could come too early to prove anything.
        ack(ackFd, 1);
        pause();  // killed here, before the bought list is written
        PrefsStore::setString("BOUGHTITEMS", "jet");
    });
    ASSERT_EQ(child.nextAck(), 1);
    child.killNow();

    std::string error;
    ASSERT_TRUE(PrefsStore::open(file, &error)) << error;
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 100);
    EXPECT_FALSE(PrefsStore::hasKey("BOUGHTITEMS"));
    EXPECT_TRUE(asideFiles(dir.path).empty());
}

TEST_F(PrefsStoreTest, TransactionsCommitTogetherNestFlatAndRollBackOnAnException) {
    ASSERT_TRUE(PrefsStore::open(file));
    PrefsStore::setInt("SPECIALPOINTS", 100);
    {
        // The braces matter: the transaction ends when purchase goes out of scope, before the
        // reopen below.
        PrefsStore::Transaction purchase;
        PrefsStore::setString("BOUGHTITEMS", "jet");
        {
            PrefsStore::Transaction inner;
            PrefsStore::setInt("SPECIALPOINTS", 40);
        }
        EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 40) << "a transaction sees its own writes";
    }
    reopen();
    EXPECT_EQ(PrefsStore::getString("BOUGHTITEMS"), "jet");
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 40);

    // An exception out of the inner one undoes the outer one's writes too, even if caught between.
    {
        PrefsStore::Transaction purchase;
        PrefsStore::setString("BOUGHTITEMS", "jet,glider");
        // The exception is caught inside the outer scope, so purchase is destroyed in the normal
        // way. It must still undo its writes, leaving "jet" and 40 from the block before.
        try {
            PrefsStore::Transaction inner;
            PrefsStore::setInt("SPECIALPOINTS", 0);
            throw std::runtime_error("purchase failed");
        } catch (const std::runtime_error&) {
        }
    }
    reopen();
    EXPECT_EQ(PrefsStore::getString("BOUGHTITEMS"), "jet");
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 40);

    // After a rollback, plain writes are kept again.
    PrefsStore::setInt("SPECIALPOINTS", 41);
    reopen();
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 41);
}

TEST_F(PrefsStoreTest, AFullDiskIsSaidOnceAndTheValuesWaitInMemoryUntilItTakesThem) {
    PrefsStore::close();
    // A file-size limit makes the disk "full" for the child alone.
    Child child([&](int) {
        if (!PrefsStore::open(file)) _exit(91);
        PrefsStore::setString("BOUGHTITEMS", "starter");
        // Puts a small value in the file before the limit applies, so that the failures below come
        // from writing, not from creating the store.
        if (!PrefsStore::commit()) _exit(92);
        // Passing the file-size limit raises SIGXFSZ, which ends the process by default. Ignored,
        // the write fails with an error that the store has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 256 KiB, far less than the 4 MiB text below. Only the soft limit is lowered; the hard
        // one stays unlimited, so it can be raised again later.
        rlimit limit{256 * 1024, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(93);
        Log::startCapture();
        const std::string big(4 << 20, 'x');
        PrefsStore::setString("BOUGHTITEMS", big);
        PrefsStore::setInt("SPECIALPOINTS", 5);
        for (int frame = 0; frame < 50; ++frame) {
            // Every one of the 50 tries must report failure, yet the log check below allows a
            // single error line.
            if (PrefsStore::commit()) _exit(94);
            PrefsStore::endFrame();
        }
        if (linesMentioning("error: ", {file}) != 1) _exit(95);  // one line, not one per write or frame
        if (!PrefsStore::writesFailing()) _exit(96);
        // Values that could not be written must still be read back from memory.
        if (PrefsStore::getString("BOUGHTITEMS") != big || PrefsStore::getInt("SPECIALPOINTS") != 5) _exit(97);

        limit.rlim_cur = RLIM_INFINITY;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(98);
        if (!PrefsStore::commit() || PrefsStore::writesFailing()) _exit(99);
        // The empty prefix accepts the message at whatever level it is logged.
        if (linesMentioning("", {file, "takes writes again"}) != 1) _exit(100);
        _exit(0);
    });
    // The exit code tells which check failed in the child, for example 94 for a commit that
    // succeeded under the limit.
    ASSERT_EQ(child.exitCode(), 0);
    std::string error;
    ASSERT_TRUE(PrefsStore::open(file, &error)) << error;
    EXPECT_EQ(PrefsStore::getString("BOUGHTITEMS"), std::string(4 << 20, 'x'));
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 5);
}

TEST_F(PrefsStoreTest, RowsOfTheWrongTypeReadAsTheDefaultWithOneWarningEach) {
    // Opening and closing once creates the real table for the raw rows. Their columns are key,
    // kind, int_value and text_value, where kind 0 goes with an int and 1 with a text.
    ASSERT_TRUE(PrefsStore::open(file));
    PrefsStore::close();
    // Rows a hand or a fault could leave: the kind says one thing, the columns hold another. (A number put
    // in the text column becomes text by the column's own type, so it is not among them.)
    rawExec(file,
            "INSERT INTO prefs VALUES ('INT_AS_TEXT', 0, 'twelve', NULL);"
            "INSERT INTO prefs VALUES ('INT_AS_REAL', 0, 2.5, NULL);"
            "INSERT INTO prefs VALUES ('INT_AS_BLOB', 0, x'0102', NULL);"
            "INSERT INTO prefs VALUES ('INT_AS_NULL', 0, NULL, NULL);"
            "INSERT INTO prefs VALUES ('TEXT_AS_NULL', 1, NULL, NULL);"
            "INSERT INTO prefs VALUES ('TEXT_AS_BLOB', 1, NULL, x'00ff');"
            "INSERT INTO prefs VALUES ('KIND_AS_TEXT', 'int', 3, NULL);"
            "INSERT INTO prefs VALUES ('GOOD', 0, 7, NULL);");
    ASSERT_TRUE(PrefsStore::open(file));
    Log::startCapture();
    for (const char* key : {"INT_AS_TEXT", "INT_AS_REAL", "INT_AS_BLOB", "INT_AS_NULL", "KIND_AS_TEXT"}) {
        // Three reads of each key, but one warning: a bad row is reported once, not on every read.
        for (int read = 0; read < 3; ++read) EXPECT_EQ(PrefsStore::getInt(key, 42), 42) << key;
        EXPECT_EQ(linesMentioning("warning: ", {std::string("\"") + key + "\""}), 1) << key;
    }
    for (const char* key : {"TEXT_AS_NULL", "TEXT_AS_BLOB"}) {
        for (int read = 0; read < 3; ++read) EXPECT_EQ(PrefsStore::getString(key, "dflt"), "dflt") << key;
        EXPECT_EQ(linesMentioning("warning: ", {std::string("\"") + key + "\""}), 1) << key;
    }
    EXPECT_EQ(PrefsStore::getInt("GOOD"), 7);
    EXPECT_EQ(PrefsStore::all(), (std::vector<std::pair<std::string, PrefsStore::Value>>{{"GOOD", 7}}));
    // Five bad int rows and two bad text rows make 7 lines.
    EXPECT_EQ(Log::captured().size(), 7u) << "listing them warns no more";

    // A new value mends the row.
    PrefsStore::setInt("INT_AS_TEXT", 12);
    reopen();
    EXPECT_EQ(PrefsStore::getInt("INT_AS_TEXT"), 12);
}

// Only a table made by hand lets a key be NULL; listing it must skip such rows, not crash on them.
TEST_F(PrefsStoreTest, RowsWithoutAKeyAreSkippedWithOneWarning) {
    // The key column has no primary key or NOT NULL rule, so NULL gets in. The application id and
    // version are set so that the store takes the table as its own, as the check for set-aside
    // files confirms.
    rawExec(file,
            "CREATE TABLE prefs (key TEXT, kind INTEGER, int_value INTEGER, text_value TEXT);"
            "PRAGMA application_id = 1447319635; PRAGMA user_version = 1;"
            "INSERT INTO prefs VALUES (NULL, 0, 3, NULL);"
            "INSERT INTO prefs VALUES (NULL, 1, NULL, 'x');"
            "INSERT INTO prefs VALUES ('GOOD', 1, NULL, 'kept');");
    ASSERT_TRUE(PrefsStore::open(file));
    Log::startCapture();
    const std::vector<std::pair<std::string, PrefsStore::Value>> expected{{"GOOD", std::string("kept")}};
    EXPECT_EQ(PrefsStore::all(), expected);
    // Listing a second time must give the same result without a second warning.
    EXPECT_EQ(PrefsStore::all(), expected);
    EXPECT_EQ(linesMentioning("warning: ", {file, "without a key"}), 1);
    EXPECT_EQ(Log::captured().size(), 1u);
    EXPECT_TRUE(asideFiles(dir.path).empty());
}

TEST_F(PrefsStoreTest, AStoreOfANewerVersionIsRefusedAndLeftUntouched) {
    ASSERT_TRUE(PrefsStore::open(file));
    PrefsStore::setInt("NUMBEROFGAMES", 26);
    PrefsStore::close();
    // Raises only the version number; the table and its rows stay as the store wrote them.
    rawExec(file, "PRAGMA user_version = 2;");
    const std::string before = readFile(file);
    // Whether a journal is left depends on the closes before, so the test compares with this state
    // instead of expecting one or none.
    const bool hadJournal = fs::exists(file + "-wal");
    Log::startCapture();

    std::string error;
    bool newer = false;
    // The third argument lets a caller tell a store from a newer version apart from other failures
    // to open.
    EXPECT_FALSE(PrefsStore::open(file, &error, &newer));
    EXPECT_TRUE(newer);
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
    EXPECT_EQ(linesMentioning("error: ", {file, "newer version"}), 1);
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(asideFiles(dir.path).empty());
    EXPECT_EQ(fs::exists(file + "-wal"), hadJournal);
    EXPECT_EQ(PrefsStore::getInt("NUMBEROFGAMES", -1), -1) << "nothing of it is read either";
    PrefsStore::close();
    EXPECT_EQ(readFile(file), before) << "nor written on the way out";
}

// One kind of bad file: make builds it at the given path, and setAside says whether open must move
// it away or may use it as it is.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> make;
    bool setAside;
};

TEST_F(PrefsStoreTest, FilesThatAreNotAStoreAreSetAsideAndTheGameStartsWithDefaults) {
    const DamageCase cases[] = {
        {"random bytes with a leftover journal",
         [](const std::string& f) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             // The fixed seed gives the same bytes on every run.
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(f, bytes);
             writeFile(f + "-wal", "stale journal bytes");
         },
         true},
        {"a truncated store",
         [](const std::string& f) {
             ASSERT_TRUE(PrefsStore::open(f));
             // 40 texts of 3000 characters make about 120000 bytes, so cutting the file in half
             // removes real content.
             for (int i = 0; i < 40; ++i)
                 PrefsStore::setString("KEY" + std::to_string(i), std::string(3000, 'a' + i % 26));
             PrefsStore::close();
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true},
        {"a foreign database",
         [](const std::string& f) {
             // A valid SQLite file, but with neither the table nor the application id of a store;
             // it must be kept rather than written into.
             rawExec(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);");
         },
         true},
        {"a store with another layout",
         [](const std::string& f) {
             // Application id and version are right and only the columns differ, so the layout
             // itself has to be checked.
             rawExec(f,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); PRAGMA application_id = 1447319635;"
                     "PRAGMA user_version = 1;");
         },
         true},
        {"an empty file", [](const std::string& f) { writeFile(f, ""); }, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the count of set-aside files covers this case alone.
        test::PrefsTempDir caseDir;
        const std::string f = caseDir.file("prefs.sqlite");
        c.make(f);
        const std::string original = readFile(f);
        const bool hadJournal = fs::exists(f + "-wal");
        const std::string journal = readFile(f + "-wal");
        // Starts after make, because the truncated case opens the store itself and may log.
        Log::startCapture();

        std::string error;
        ASSERT_TRUE(PrefsStore::open(f, &error)) << error;
        EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 0);
        EXPECT_EQ(PrefsStore::getString("RATEPOPUPPREF", "REMIND"), "REMIND");
        EXPECT_TRUE(PrefsStore::all().empty());

        const auto aside = asideFiles(caseDir.path);
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside) {
            EXPECT_EQ(readFile(aside[0]), original) << "the original bytes are kept";
            // The one warning has to name both the old path and the new one, so the file can be
            // found again.
            EXPECT_EQ(linesMentioning("warning: ", {f, aside[0]}), 1);
            // The journal must move along under the matching name. Left behind, it would lie
            // beside the fresh store as if it belonged to it.
            if (hadJournal) {
                EXPECT_EQ(readFile(aside[0] + "-wal"), journal);
            }
        } else {
            EXPECT_EQ(linesMentioning("warning: ", {}), 0);
        }

        // The fresh store works and is not taken for damaged on the next launch.
        PrefsStore::setInt("HIGHSCORE", 42);
        PrefsStore::close();
        ASSERT_TRUE(PrefsStore::open(f, &error)) << error;
        EXPECT_EQ(PrefsStore::getInt("HIGHSCORE"), 42);
        EXPECT_EQ(asideFiles(caseDir.path).size(), aside.size());
        // Closed before caseDir goes out of scope, so that no open connection is left on a file in
        // it.
        PrefsStore::close();
    }
}

}  // namespace
