/*
 * Keeps leaderboards in a SQLite table and draws them on an overlay screen. A score passes through
 * a queue in the context's state: reportScore() appends it and at once tries to write the whole
 * queue, and endFrame(), called from the frame loop, retries while something waits. Reads merge
 * the stored rows with the queue, so a score counts before the disk has taken it. The database
 * opens on first use; open() closes the one in use and leaves the new one to the next call that
 * needs it.
 */
#include "platform/services/GamesServices.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqliteText.h"
#include "platform/services/DataFolder.h"
#include "platform/services/MainThreadLater.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

/// A reported score that the file has not taken yet (a full disk): it waits, in order, and is written when
/// the file takes writes again.
struct Waiting {
    // Name and time are fixed when the score is reported, so a late write does not change them.
    std::string board, player;
    std::int64_t score = 0;
    std::int64_t reportedAt = 0;
};

// Owns the SQLite handle; copying is deleted because two copies would close it twice. `opened`
// means that opening was tried, so it can be true while `db` is null.
struct State {
    sqlite3* db = nullptr;
    bool opened = false;
    std::string path;  ///< chosen file; empty picks the data folder's
    std::string file;  ///< the file in use, for the log
    bool pathChosen = false;
    bool active = false;
    bool signedIn = false;
    int screens = 0;
    std::deque<Waiting> waiting;
    bool failing = false;           ///< the last write failed; `waiting` holds what it refused
    bool warnedUnreadable = false;  ///< rows with NULL or foreign columns were found (one warning a file)
    std::chrono::steady_clock::time_point lastAttempt, lastComplaint;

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
    // Set before the attempt, so that a failure is not tried again at each call; `db` then stays
    // null until close() clears the flag.
    s.opened = true;
    std::string file = s.path;
    // The data folder decides only when open() was never called. A path of "" given to open()
    // skips this and leads to memory, as does an unknown folder.
    if (!s.pathChosen) {
        const std::string folder = DataFolder::get();
        file = folder.empty() ? std::string() : folder + "/leaderboard.sqlite";
    }
    if (!file.empty()) {
        s.file = file;
        if (sqlite3_open(file.c_str(), &s.db) == SQLITE_OK && exec(s.db, "PRAGMA journal_mode=WAL") &&
            exec(s.db, kSchema))
            return s.db;
        Log::warning(
            "leaderboard: cannot use " + quoted(file, kWholePath) + "; scores are kept in memory for this session",
            Log::Audience::player);
        // sqlite3_open can hand back a handle even when it fails, so it is closed before the
        // pointer is reused; closing null does nothing.
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    s.file = ":memory:";
    if (sqlite3_open(":memory:", &s.db) != SQLITE_OK || !exec(s.db, kSchema)) {
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    return s.db;
}

void warnUnreadable(State& s) {
    // Reads come here for each bad row they meet; the flag holds the log to one line until close()
    // resets it.
    if (s.warnedUnreadable) return;
    s.warnedUnreadable = true;
    Log::warning("leaderboard: " + quoted(s.file, kWholePath) +
                 " holds rows without a player, a score or a date; they read as empty");
}

}  // namespace

void GamesServices::activate() { state().active = true; }
bool GamesServices::active() { return state().active; }
bool GamesServices::signedIn() { return state().signedIn; }

namespace {

// " Ann \n" gives first = 1 and last = 3, so 3 - 1 + 1 = 3 characters, "Ann". Blank text gives "",
// which makes localPlayer() fall back to the login name.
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

/// The day of a report, or "" for a row that has no date.
std::string dateOf(std::int64_t seconds) {
    // SQLite reads a NULL column as 0, so such a row gets a blank cell instead of the epoch's day.
    if (seconds <= 0) return {};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char out[16] = "";
    if (localtime_r(&t, &local)) std::strftime(out, sizeof out, "%Y-%m-%d", &local);
    return out;
}

}  // namespace

// Trimming comes after the cut, which may itself leave a space at the end. best() and the screen
// match rows by this exact name, so a changed setting leaves the earlier rows under the old one.
std::string GamesServices::localPlayer() {
    // A hand-edited store or an odd login must not put a control sequence on the board.
    const std::string chosen = trimmed(printable(PrefsStore::getString("settingPlayerName", ""), kMaxNameCharacters));
    return chosen.empty() ? trimmed(printable(loginName(), kMaxNameCharacters)) : chosen;
}

void GamesServices::authenticate(std::function<void(bool)> answer) {
    // This call opens the database if nothing has yet. signedIn() changes at once, while the
    // answer waits for the main-thread queue.
    const bool ok = db() != nullptr;
    state().signedIn = ok;
    MainThreadLater::post([answer = std::move(answer), ok] {
        if (answer) answer(ok);
    });
}

namespace {

// While the file refuses writes (a full disk), the frame loop tries again this often, and the log says so at
// most this often: the same pace as the store's.
constexpr auto retryInterval = std::chrono::seconds(1);
constexpr auto complaintInterval = std::chrono::minutes(1);

// Runs inside writeAll()'s transaction. A failed prepare leaves `st` null, which sqlite3_finalize
// accepts, so both outcomes share one exit.
bool insert(sqlite3* d, const Waiting& w) {
    sqlite3_stmt* st = nullptr;
    bool ok =
        sqlite3_prepare_v2(d, "INSERT INTO leaderboard_scores (board, player, score, reported_at) VALUES (?,?,?,?)", -1,
                           &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, w.board.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, w.player.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, w.score);
        sqlite3_bind_int64(st, 4, w.reportedAt);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    return ok;
}

/// Writes every waiting score in one transaction, all or none; false (they keep waiting, `why` set) when the
/// file refuses.
bool writeAll(sqlite3* d, const std::deque<Waiting>& waiting, std::string& why) {
    // BEGIN IMMEDIATE takes the write lock up front, so a locked file refuses before any row goes
    // in. all_of stops at the first failed insert, and COMMIT is reached only when none failed.
    const bool ok = sqlite3_exec(d, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                    std::all_of(waiting.begin(), waiting.end(), [d](const Waiting& w) { return insert(d, w); }) &&
                    sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return true;
    // Read before the ROLLBACK, which would replace the connection's last error message.
    why = sqlite3_errmsg(d);
    // Autocommit is off only inside a transaction. If BEGIN failed, or SQLite already rolled back
    // by itself as it may on a full disk, there is nothing left to undo.
    if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

/// One line when the trouble starts, then one a minute while it lasts.
void complain(State& s, const std::string& why) {
    const auto now = std::chrono::steady_clock::now();
    // `failing` still tells how the previous write ended. With a first failure at 0 s and a retry
    // each second, lines appear at 0 s and about 60 s; a success in between makes the next failure
    // log at once.
    if (!s.failing) {
        Log::error(fmt::format("leaderboard: cannot write to {}: {}; {} scores wait in memory until it can be written",
                               s.file, why, s.waiting.size()),
                   Log::Audience::player);
        s.lastComplaint = now;
    } else if (now - s.lastComplaint >= complaintInterval) {
        Log::error(fmt::format("leaderboard: still cannot write to {}: {}; {} scores wait in memory", s.file, why,
                               s.waiting.size()),
                   Log::Audience::player);
        s.lastComplaint = now;
    }
    s.failing = true;
}

bool writeWaitingNow() {
    State& s = state();
    sqlite3* d = db();
    if (!d) return false;
    // An empty queue is a success and leaves `lastAttempt` and `failing` as they were.
    if (s.waiting.empty()) return true;
    s.lastAttempt = std::chrono::steady_clock::now();
    if (std::string why; !writeAll(d, s.waiting, why)) {
        complain(s, why);
        return false;
    }
    if (s.failing)
        Log::info(fmt::format("leaderboard: {} takes writes again; {} scores kept in memory are stored", s.file,
                              s.waiting.size()),
                  Log::Audience::player);
    // Cleared only after the commit, so a refused write keeps the whole queue, and the message
    // above can still count it.
    s.waiting.clear();
    s.failing = false;
    return true;
}

/// The row's text column, warning once a file when the file holds NULL there.
std::string textOf(State& s, sqlite3_stmt* st, int column) {
    bool wasNull = false;
    std::string text = sqliteText(st, column, &wasNull);
    if (wasNull) warnUnreadable(s);
    return text;
}

}  // namespace

void GamesServices::reportScore(std::int64_t score, const std::string& board, std::function<void(bool)> answer) {
    // `kept` is about having a database, in a file or in memory, not about the write: a refused
    // score stays queued and still answers true.
    const bool kept = db() != nullptr;
    if (kept) {
        state().waiting.push_back(Waiting{board, localPlayer(), score, static_cast<std::int64_t>(std::time(nullptr))});
        writeWaitingNow();
    }
    // Comes after the score is stored or queued, so that the rebuilt screen includes it.
    if (auto* screen = LeaderboardScreen::current.get(); screen && kept) LeaderboardScreen::show(board);
    MainThreadLater::post([answer = std::move(answer), kept] {
        if (answer) answer(kept);
    });
}

bool GamesServices::writeWaiting() { return writeWaitingNow(); }

void GamesServices::endFrame() {
    State& s = state();
    // Only this retry is paced; reportScore() and writeWaiting() try at once. After an attempt at
    // 10.0 s, frames before 11.0 s do nothing.
    if (s.waiting.empty() || std::chrono::steady_clock::now() - s.lastAttempt < retryInterval) return;
    writeWaitingNow();
}

int GamesServices::waitingScores() { return static_cast<int>(state().waiting.size()); }

std::vector<GamesServices::Entry> GamesServices::topScores(const std::string& board, int count) {
    std::vector<Entry> out;
    sqlite3* d = db();
    if (!d) return out;
    State& s = state();
    sqlite3_stmt* st = nullptr;
    // The limit can apply before the merge: a stored row outside the stored top `count` cannot
    // enter the merged top `count` either. The id order puts the earlier of two equal scores
    // first.
    if (sqlite3_prepare_v2(
            d,
            "SELECT player, score, reported_at FROM leaderboard_scores WHERE board = ? ORDER BY score DESC, id ASC "
            "LIMIT ?",
            -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, count);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Types are checked before the values are read, since SQLite leaves a column's type
            // undefined after a conversion. The row is still listed, with whatever the conversion
            // gives.
            if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || sqlite3_column_type(st, 2) != SQLITE_INTEGER)
                warnUnreadable(s);
            out.push_back(Entry{textOf(s, st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)});
        }
    }
    sqlite3_finalize(st);
    // Scores that wait for the disk rank as if stored, after the stored ones they tie with.
    for (const Waiting& w : s.waiting)
        if (w.board == board) out.push_back(Entry{w.player, w.score, w.reportedAt});
    // The sort must be stable to keep ties in order: stored 50 and 30 with a waiting 50 become
    // stored 50, waiting 50, 30.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    // SQLite takes a negative LIMIT as no limit; clamping to 0 here makes a negative count return
    // an empty list.
    if (out.size() > static_cast<std::size_t>(std::max(count, 0)))
        out.resize(static_cast<std::size_t>(std::max(count, 0)));
    return out;
}

std::int64_t GamesServices::best(const std::string& board) {
    std::int64_t result = -1;
    sqlite3* d = db();
    if (!d) return result;
    const std::string player = localPlayer();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d, "SELECT MAX(score) FROM leaderboard_scores WHERE board = ? AND player = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, player.c_str(), -1, SQLITE_TRANSIENT);
        // MAX over no rows still yields one row, holding NULL; without the type check it would
        // read as a score of 0 instead of leaving -1.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            result = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    // With 40 stored and 55 waiting, the best is 55.
    for (const Waiting& w : state().waiting)
        if (w.board == board && w.player == player) result = std::max(result, w.score);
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
    const auto& waiting = state().waiting;
    return n + static_cast<int>(std::count_if(waiting.begin(), waiting.end(),
                                              [&board](const Waiting& w) { return w.board == board; }));
}

int GamesServices::screensShown() { return state().screens; }

void GamesServices::showLeaderboard(const std::string& board) {
    // Counts requests made here; the rebuild in reportScore() calls the screen directly and is not
    // counted.
    ++state().screens;
    LeaderboardScreen::show(board);
}

void GamesServices::open(const std::string& path) {
    // Closing comes first so that waiting scores go to the file they were reported for, not to the
    // new one.
    close();
    state().path = path;
    state().pathChosen = true;
}

void GamesServices::close() {
    State& s = state();
    // The `db` check matters because writeWaitingNow() would otherwise open a database just to
    // close it.
    if (s.db && !writeWaitingNow())
        Log::error(fmt::format("leaderboard: {} scores could not be written to {} before closing it", s.waiting.size(),
                               s.file),
                   Log::Audience::player);
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    // The next use opens again, at the same chosen path, since `path` and `pathChosen` are kept.
    s.opened = false;
    s.waiting.clear();
    s.failing = false;
    s.warnedUnreadable = false;
}

void LeaderboardScreen::show(const std::string& board) {
    using namespace overlay;
    // Showing again replaces the screen, so that `current` refers to one screen at a time.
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
    // Four columns: rank, name, score, date. x is each column's middle, w its width; they lie apart inside the
    // card's inner frame, so that no cell reaches into the next: a long name ends in an ellipsis, a large
    // score takes smaller type.
    struct Column {
        const char* heading;
        float x, w;
        Text::Align align;
    };
    // The edges are x ± w/2: rank -400 to -344, name -330 to -30, score -20 to 200, date 210 to
    // 400. The card reaches from -450 to 450, so a wider column must take its room from a
    // neighbour.
    const Column columns[] = {{"#", -372.0f, 56.0f, Text::Align::right},
                              {"NAME", -180.0f, 300.0f, Text::Align::left},
                              {"SCORE", 90.0f, 220.0f, Text::Align::right},
                              {"DATE", 305.0f, 190.0f, Text::Align::right}};
    if (!top.empty())
        for (const Column& c : columns)
            text(card, std::string("LeaderboardHead") + c.heading, c.heading, 30.0f, {c.x, 335.0f}, {c.w, 50.0f}, kSky,
                 true)
                .align = c.align;
    const std::string me = GamesServices::localPlayer();
    for (std::size_t i = 0; i < top.size(); ++i) {
        // Rows step down by 66 for cells 60 high. The tenth lies at 270 - 594 = -324 and ends at
        // -354, above the best line, whose box starts at -390; more rows would run into it.
        const float y = 270.0f - 66.0f * static_cast<float>(i);
        const Rgba color = top[i].player == me ? kGold : kWhite;  // the player's own runs stand out
        const std::string cells[] = {fmt::format("{}.", i + 1), top[i].player, std::to_string(top[i].score),
                                     dateOf(top[i].reportedAt)};
        for (std::size_t c = 0; c < 4; ++c) {
            Text& cell = text(card, fmt::format("LeaderboardRow{}Col{}", i, c), cells[c], c == 3 ? 32.0f : 38.0f,
                              {columns[c].x, y}, {columns[c].w, 60.0f}, color, c != 3);
            cell.align = columns[c].align;
            if (c == 1) cell.overflow = Text::Overflow::ellipsis;
        }
    }
    // Asked separately because the player's best may lie outside the ten rows shown.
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
