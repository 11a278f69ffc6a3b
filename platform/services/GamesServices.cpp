#include "platform/services/GamesServices.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DataFolder.h"
#include "platform/services/MainThreadLater.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

struct State {
    sqlite3* db = nullptr;
    bool opened = false;
    std::string path;  ///< chosen file; empty picks the data folder's
    bool pathChosen = false;
    bool active = false;
    bool signedIn = false;
    int screens = 0;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (db) sqlite3_close(db);
    }
};

State& state() { return Context::current().part<State>(); }

bool exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::warning(std::string("leaderboard: ") + (err ? err : "unknown error"));
    sqlite3_free(err);
    return false;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores ("
    " id INTEGER PRIMARY KEY, board TEXT NOT NULL, player TEXT NOT NULL,"
    " score INTEGER NOT NULL, reported_at INTEGER NOT NULL)";

/// The database, opened on first use; a file that cannot be used falls back to memory with a warning,
/// so that the session's scores are still kept.
sqlite3* db() {
    State& s = state();
    if (s.opened) return s.db;
    s.opened = true;
    std::string file = s.path;
    if (!s.pathChosen) {
        const std::string folder = DataFolder::get();
        file = folder.empty() ? std::string() : folder + "/leaderboard.sqlite";
    }
    if (!file.empty()) {
        if (sqlite3_open(file.c_str(), &s.db) == SQLITE_OK && exec(s.db, "PRAGMA journal_mode=WAL") &&
            exec(s.db, kSchema))
            return s.db;
        Log::warning("leaderboard: cannot use " + file + "; scores are kept in memory for this session");
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    if (sqlite3_open(":memory:", &s.db) != SQLITE_OK || !exec(s.db, kSchema)) {
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    return s.db;
}

}  // namespace

void GamesServices::activate() { state().active = true; }
bool GamesServices::active() { return state().active; }
bool GamesServices::signedIn() { return state().signedIn; }

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string loginName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user) : std::string("Player");
}

/// At most `count` characters (not bytes) of a name, with an ellipsis when cut.
std::string shortened(const std::string& name, std::size_t count) {
    std::size_t chars = 0, at = 0;
    while (at < name.size()) {
        if (chars == count) return name.substr(0, at) + "\u2026";
        const auto c = static_cast<unsigned char>(name[at]);
        at += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        ++chars;
    }
    return name;
}

std::string dateOf(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char out[16] = "";
    if (localtime_r(&t, &local)) std::strftime(out, sizeof out, "%Y-%m-%d", &local);
    return out;
}

}  // namespace

std::string GamesServices::localPlayer() {
    const std::string chosen = trimmed(PrefsStore::getString("settingPlayerName", ""));
    return chosen.empty() ? loginName() : chosen;
}

void GamesServices::authenticate(std::function<void(bool)> answer) {
    const bool ok = db() != nullptr;
    state().signedIn = ok;
    MainThreadLater::post([answer = std::move(answer), ok] {
        if (answer) answer(ok);
    });
}

void GamesServices::reportScore(std::int64_t score, const std::string& board, std::function<void(bool)> answer) {
    bool ok = false;
    if (sqlite3* d = db()) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(d, "INSERT INTO leaderboard_scores (board, player, score, reported_at) VALUES (?,?,?,?)",
                               -1, &st, nullptr) == SQLITE_OK) {
            const std::string player = localPlayer();
            sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, player.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 3, score);
            sqlite3_bind_int64(st, 4, static_cast<sqlite3_int64>(std::time(nullptr)));
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
        if (!ok)
            Log::warning(fmt::format("leaderboard: the score {} could not be stored: {}", score, sqlite3_errmsg(d)));
    }
    if (auto* screen = LeaderboardScreen::current.get(); screen && ok) LeaderboardScreen::show(board);
    MainThreadLater::post([answer = std::move(answer), ok] {
        if (answer) answer(ok);
    });
}

std::vector<GamesServices::Entry> GamesServices::topScores(const std::string& board, int count) {
    std::vector<Entry> out;
    sqlite3* d = db();
    if (!d) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            d,
            "SELECT player, score, reported_at FROM leaderboard_scores WHERE board = ? ORDER BY score DESC, id ASC "
            "LIMIT ?",
            -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, count);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(Entry{reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int64(st, 1),
                                sqlite3_column_int64(st, 2)});
    }
    sqlite3_finalize(st);
    return out;
}

std::int64_t GamesServices::best(const std::string& board) {
    std::int64_t result = -1;
    sqlite3* d = db();
    if (!d) return result;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d, "SELECT MAX(score) FROM leaderboard_scores WHERE board = ? AND player = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
        const std::string player = localPlayer();
        sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, player.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            result = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return result;
}

int GamesServices::reportCount(const std::string& board) {
    int n = 0;
    sqlite3* d = db();
    if (!d) return n;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d, "SELECT COUNT(*) FROM leaderboard_scores WHERE board = ?", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    return n;
}

int GamesServices::screensShown() { return state().screens; }

void GamesServices::showLeaderboard(const std::string& board) {
    ++state().screens;
    LeaderboardScreen::show(board);
}

void GamesServices::open(const std::string& path) {
    close();
    state().path = path;
    state().pathChosen = true;
}

void GamesServices::close() {
    State& s = state();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.opened = false;
}

void LeaderboardScreen::show(const std::string& board) {
    using namespace overlay;
    hide();
    auto* screen = overlay::open(current, "LeaderboardScreen", kScreensOrder);
    if (!screen) return;
    SceneObject& card =
        modalCard(screen->object(), "LeaderboardShade", "LeaderboardCard", {0.0f, 0.0f}, {900.0f, 1400.0f}).card;
    SceneObject& trophy =
        element(card, "LeaderboardTrophy", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 560.0f}, {150.0f, 150.0f});
    image(trophy, "icon_trophy.svg");
    text(card, "LeaderboardTitle", "Leaderboard", 72.0f, {0.0f, 430.0f}, {820.0f, 100.0f}, kWhite, true);
    const auto top = GamesServices::topScores(board, 10);
    if (top.empty())
        text(card, "LeaderboardEmpty", "No scores yet: fly a run!", 44.0f, {0.0f, 200.0f}, {800.0f, 80.0f}, kSky);
    // Four columns: rank, name, score, date. x is each column's middle, w its width.
    struct Column {
        const char* heading;
        float x, w;
        Text::Align align;
    };
    const Column columns[] = {{"#", -360.0f, 60.0f, Text::Align::right},
                              {"NAME", -160.0f, 300.0f, Text::Align::left},
                              {"SCORE", 60.0f, 140.0f, Text::Align::right},
                              {"DATE", 260.0f, 240.0f, Text::Align::right}};
    if (!top.empty())
        for (const Column& c : columns)
            text(card, std::string("LeaderboardHead") + c.heading, c.heading, 30.0f, {c.x, 335.0f}, {c.w, 50.0f}, kSky,
                 true)
                .align = c.align;
    const std::string me = GamesServices::localPlayer();
    for (std::size_t i = 0; i < top.size(); ++i) {
        const float y = 270.0f - 66.0f * static_cast<float>(i);
        const Rgba color = top[i].player == me ? kGold : kWhite;  // the player's own runs stand out
        const std::string cells[] = {fmt::format("{}.", i + 1), shortened(top[i].player, 14),
                                     std::to_string(top[i].score), dateOf(top[i].reportedAt)};
        for (std::size_t c = 0; c < 4; ++c)
            text(card, fmt::format("LeaderboardRow{}Col{}", i, c), cells[c], c == 3 ? 32.0f : 38.0f, {columns[c].x, y},
                 {columns[c].w, 60.0f}, color, c != 3)
                .align = columns[c].align;
    }
    const std::int64_t mine = GamesServices::best(board);
    text(card, "LeaderboardBest", mine < 0 ? std::string("Your best: none yet") : fmt::format("Your best: {}", mine),
         48.0f, {0.0f, -430.0f}, {820.0f, 80.0f}, kSky, true);
    button(card, "LeaderboardClose", "Close", {0.0f, -580.0f}, {420.0f, 140.0f}, [] { LeaderboardScreen::hide(); });
}

void LeaderboardScreen::hide() {
    if (auto* screen = current.get()) screen->scene().destroy(screen->object());
    current = {};
}

}  // namespace engine
