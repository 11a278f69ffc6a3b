/*
 * Plants a text holding a line break and a terminal colour code where the game will print it,
 * first as a stored value and then as part of its data folder's path. After each short headless
 * run, stderr and the log are searched for the escaped spelling and for any trace of the raw one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>

#include "Harness.h"

namespace {

// Printed raw, the leading newline would start a fresh line that reads like a warning, and the
// ending would turn a terminal's text red.
constexpr const char* kForged = "\nwarning: forged line\x1b[31m";

// Needs the prefs table to exist already, so seed the store first; an existing row under the key
// is replaced.
void storeText(const e2e::Run& run, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((run.dataDir() + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, 1, NULL, ?2)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

/// A log or a terminal that a text holding kForged passed through: no escape byte, no line of its own.
void expectNothingForged(const std::string& text) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "an escape sequence reached it";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from column 30 skips a time stamp but ignores a "] " later in the
        // message; without a stamp the comparison starts at column 0.
        const std::size_t stamp = line.rfind("] ", 30);  // the log file's lines start with their time
        EXPECT_NE(line.compare(stamp == std::string::npos ? 0 : stamp + 2, 15, "warning: forged"), 0)
            << "a line of its own: " << line;
    }
}

TEST(EndToEndLogLines, AStoredTextOrADataFolderPathCannotSplitALineNorColourTheTerminal) {
    {
        SCOPED_TRACE("a stored plane");
        e2e::Run run;
        run.seedStore({{"TUTORIALSHOWN", 1}});
        storeText(run, "SHOPITEMTOUSE", std::string("Delta") + kForged);
        ASSERT_EQ(run.start({"--frames", "5", "--verbose"}), 0) << run.stderrText();
        // The doubled backslashes match visible characters: the single newline byte must appear as
        // a backslash followed by n.
        const std::string said = "shop: the stored plane \"Delta\\nwarning: forged line\\x1b[31m\" is not";
        EXPECT_NE(run.stderrText().find(said), std::string::npos) << run.stderrText();
        EXPECT_NE(run.log().find(said), std::string::npos) << run.log();
        expectNothingForged(run.stderrText());
        expectNothingForged(run.log());
    }
    {
        SCOPED_TRACE("a data folder");
        e2e::Run run;
        run.useDataDir(run.path(std::string("data") + kForged));
        ASSERT_EQ(run.start({"--frames", "5", "--verbose"}), 0) << run.stderrText();
        EXPECT_NE(run.log().find("prefs: using \"" + run.path("data\\nwarning: forged line\\x1b[31m/prefs.sqlite\"")),
                  std::string::npos)
            << run.log();
        expectNothingForged(run.stderrText());
        expectNothingForged(run.log());
    }
}

}  // namespace
