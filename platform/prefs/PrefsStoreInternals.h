#pragma once
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// What the prefs store's own files share, and nothing outside platform/prefs includes: the store's state
/// (PrefsStore.cpp), the rescue of files that are not a store (PrefsRescue.cpp) and the commit that retries
/// writes the file refuses (PrefsRetry.cpp).
namespace engine::prefs {

// Marks a file as ours, so that a foreign database is never mistaken for a store.
constexpr std::int32_t applicationId = 0x56445853;
constexpr int schemaVersion = 1;
// Another process (a second copy of the game) may hold the file briefly; the frame loop must not
// stall for long, so the wait is brief.
constexpr int busyTimeoutMs = 250;

/// `badKind` marks a row whose columns do not hold what its kind says (written by hand, or damaged).
enum Kind : int { intKind = 0, textKind = 1, badKind = -1 };

struct Row {
    int kind = intKind;
    std::int64_t intValue = 0;
    std::string textValue;
};

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string path;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    int depth = 0;        ///< open Transaction objects
    bool doomed = false;  ///< the open transaction must roll back instead of committing
    std::uint64_t generation = 0;
    /// Writes of this frame not yet in the file, by key; an empty value is a deleted key.
    std::map<std::string, std::optional<Row>> pending;
    std::map<std::string, std::optional<Row>> beforeTransaction;  ///< `pending` when the transaction began
    std::set<std::string> warned;  ///< keys whose stored row was found unreadable (one warning each)
    bool warnedNullKey = false;    ///< rows with a NULL key were found (one warning for them all)
    bool failing = false;          ///< the last commit failed; `pending` waits for the file
    std::chrono::steady_clock::time_point lastAttempt, lastComplaint;
    bool opened = false;  ///< open() or openInMemory() was called, and close() not since

    ~Store() { shut(); }

    /// Frees the connection without logging: this also runs during static destruction.
    void shut() {
        for (sqlite3_stmt** st : {&get, &put, &remove, &list, &begin, &commit, &rollback}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
        depth = 0;
        doomed = false;
        pending.clear();
        beforeTransaction.clear();
        warned.clear();
        warnedNullKey = false;
        failing = false;
        ++generation;
    }
};

/// The store of the current context.
Store& store();

/// Resets a cached statement when the call that used it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* st) : st(st) {}
    ~Use() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* st;
};

/// SQLite's last error on `db`, or "out of memory" when there is no connection at all.
std::string message(sqlite3* db);
/// Runs a one-column query; rows land in `out` as text.
int query(sqlite3* db, const char* sql, std::vector<std::string>& out);

enum class Health { ok, fresh, damaged, failed, newer };

struct Verdict {
    Health health;
    std::string reason;
    int code = SQLITE_OK;
};

/// Looks at the file at `path` before it is opened: a store (ok), nothing yet (fresh), a newer game's store
/// (newer: refused and left as found) or one that cannot be read (failed). A file that is not a store is
/// set aside, with a warning line, and then reads as fresh; it stays damaged only when it cannot be moved.
/// Every verdict but ok and fresh comes with `why`, the line for the log.
Verdict rescue(const std::string& path, std::string& why);

/// Writes the pending values in one transaction; false (nothing written, `why` set) when the file refuses.
bool writePending(Store& s, std::string& why);
/// Commits the pending values unless a transaction is open; while the file refuses them they wait in
/// memory, and the log says so when the trouble starts, once a minute while it lasts and when it ends.
bool commitLocked(Store& s);

}  // namespace engine::prefs
