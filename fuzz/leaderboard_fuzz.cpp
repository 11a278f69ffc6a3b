// Rows of any type and any bytes in a leaderboard file whose table allows NULL, read the way the game reads
// them: the boards rank by score, new scores join them, never a crash.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzBytes.h"
#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/GamesServices.h"

namespace {

using fuzz::Bytes;

// The boards the rows may land on; the first is the one read back.
const char* const boards[] = {"b", "", "other"};

/// Integers of either sign, and a sixth choice of the boards' names.
const fuzz::AnyValue anyCell{128, boards};

void writeRows(const std::string& file, Bytes& in) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE leaderboard_scores (id INTEGER PRIMARY KEY, board TEXT, player TEXT, score INTEGER,"
                 " reported_at INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO leaderboard_scores (board, player, score, reported_at) VALUES (?1, ?2, ?3, ?4)",
                       -1, &st, nullptr);
    for (int row = 0; row < 12 && in.at < in.size; ++row) {
        for (int column = 1; column <= 4; ++column) fuzz::bindAny(st, column, in, anyCell);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

/// The board as the game shows it: at most `count` rows, best first.
void checkBoard(int count) {
    const auto top = engine::GamesServices::topScores("b", count);
    if (top.size() > static_cast<std::size_t>(count)) std::abort();
    if (!std::is_sorted(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.score > b.score; }))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        char name[] = "/tmp/verdax-leaderboard-fuzz-XXXXXX";
        engine::Log::setQuiet(true);
        return std::string(mkdtemp(name));
    }();
    const std::string file = dir + "/leaderboard.sqlite";
    engine::Context context;
    engine::PrefsStore::openInMemory();
    Bytes in{data, size};
    writeRows(file, in);

    engine::GamesServices::open(file);
    checkBoard(10);
    const int reports = engine::GamesServices::reportCount("b");
    static_cast<void>(engine::GamesServices::best("b"));
    engine::GamesServices::reportScore(static_cast<std::int64_t>(in.byte()) - 100, "b", nullptr);
    if (engine::GamesServices::reportCount("b") != reports + 1) std::abort();
    checkBoard(1 + in.byte() % 12);
    engine::GamesServices::close();
    engine::PrefsStore::close();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    return 0;
}
