/*
 * Settings are read from and written to an SQLite table through a map of pending changes, so
 * callers rarely wait for the disk. Setters and deletions put a row into `pending` under the
 * store's mutex, and commitLocked later hands the whole map to writePending as one database
 * transaction. Readers look in `pending` first and in the table second, so a change is visible as
 * soon as it is made. open() has the file judged by rescue(), then connects to it or falls back to
 * a database in memory. A Transaction copies `pending` at its start and puts the copy back if it
 * fails.
 */
#include "platform/prefs/PrefsStore.h"

#include <fmt/format.h>

#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/prefs/PrefsStoreInternals.h"
#include "platform/prefs/SqliteText.h"

namespace engine {
namespace prefs {

Store& store() { return Context::current().part<Store>(); }

// SQLite leaves the handle null only when it cannot allocate one. The text belongs to the latest
// call on `db`, so it has to be fetched before another call replaces it.
std::string message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Appends the first column of each row to `out` without clearing it. Rows read before an error
// stay there, so callers go by the return code, where SQLITE_OK stands for a finished run.
int query(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        out.push_back(sqliteText(st, 0));
        // Puts the loop's condition back in order: SQLITE_ROW left in `rc` would end the loop
        // after one row.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

namespace {

constexpr const char* memoryPath = ":memory:";
// Reading or writing a store that is not open is a fault of the program.
constexpr const char* notOpen = "the prefs store was used before open() or openInMemory(), or after close()";

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so `text` must stay alive and
// unchanged until the statement has been stepped.
void bindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* text = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &text);
    if (rc != SQLITE_OK && error) *error = text ? text : sqlite3_errstr(rc);
    sqlite3_free(text);
    return rc == SQLITE_OK;
}

bool createSchema(sqlite3* db, std::string* error) {
    // The table, the application id and the version appear together or not at all. inspect()
    // checks all three at the next start and would call a file with only some of them damaged.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(applicationId) + ";PRAGMA user_version = " + std::to_string(schemaVersion) + ";COMMIT;";
    if (exec(db, sql.c_str(), error)) return true;
    // A statement that fails midway can leave the transaction open. The result is ignored, as
    // there is nothing to roll back when BEGIN itself failed.
    exec(db, "ROLLBACK", nullptr);
    return false;
}

// The table must exist by now, because SQLite resolves its columns while preparing. After a
// failure the statements already made stay in `s`, and both callers then call shut().
bool prepareAll(Store& s, std::string* error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.get, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
        {&s.put, "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.list, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key"},
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
    };
    for (auto [st, sql] : statements) {
        if (sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) {
            if (error) *error = message(s.db);
            return false;
        }
    }
    return true;
}

void openMemoryLocked(Store& s) {
    s.shut();
    std::string error;
    if (sqlite3_open(memoryPath, &s.db) == SQLITE_OK && createSchema(s.db, &error) && prepareAll(s, &error)) {
        s.path = memoryPath;
        return;
    }
    // Only a failed allocation gets here; every later call then reads defaults and logs.
    Log::error("prefs: cannot create a store in memory: " + (error.empty() ? message(s.db) : error));
    s.shut();
}

// Needs the mutex held. After open() has refused a newer version's file there is no database, so
// the first read or write gets an empty one in memory here and leaves that file alone.
Store& ready() {
    Store& s = store();
    if (!s.db) openMemoryLocked(s);
    return s;
}

/// The row's kind, or badKind when its value columns do not hold that kind.
int checkedKind(sqlite3_stmt* st, int kindColumn) {
    const int kind = sqlite3_column_int(st, kindColumn);
    // sqlite3_column_int converts whatever it finds, so a kind stored as 1.5 would pass for 1
    // without this check.
    if (sqlite3_column_type(st, kindColumn) != SQLITE_INTEGER) return badKind;
    // The columns must follow each other as kind, int_value, text_value. SQLite lets a column hold
    // other types than its declared one, so an int row with NULL in int_value becomes badKind.
    if (kind == intKind && sqlite3_column_type(st, kindColumn + 1) == SQLITE_INTEGER) return intKind;
    if (kind == textKind && sqlite3_column_type(st, kindColumn + 2) == SQLITE_TEXT) return textKind;
    return badKind;
}

std::optional<Row> lookup(Store& s, const std::string& key) {
    // An entry without a row is a deletion still to be written. Returning it as it is hides the
    // old row that the file still holds.
    if (auto it = s.pending.find(key); it != s.pending.end()) return it->second;
    if (!s.get) return std::nullopt;
    Use use(s.get);
    bindText(s.get, 1, key);
    int rc = sqlite3_step(s.get);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Log::error("prefs: cannot read " + quoted(key) + " from " + quoted(s.path, kWholePath) + ": " + message(s.db));
        return std::nullopt;
    }
    Row row;
    // The kind is checked before the values are read, since reading a value as another type may
    // convert it and its stored type could then no longer be told.
    row.kind = checkedKind(s.get, 0);
    row.intValue = sqlite3_column_int64(s.get, 1);
    row.textValue = sqliteText(s.get, 2);
    return row;
}

// The column holds 64 bits. 2147483648 is one past the largest int and is refused here, where a
// plain cast would turn it into -2147483648.
bool fitsInt(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

/// Every write lands here: in memory at once, in the file when the frame ends.
void remember(const std::string& key, std::optional<Row> row, const char* verb) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ready();
    // The outermost transaction will put the old `pending` back, so a write accepted now would be
    // lost without a word.
    if (s.depth > 0 && s.doomed) {
        Log::error("prefs: cannot " + std::string(verb) + " " + quoted(key) + " in " + quoted(s.path, kWholePath) +
                   ": the transaction has already failed");
        return;
    }
    // A new value gives the key a fresh start: if it is later read as the wrong type, that is
    // logged again.
    s.warned.erase(key);
    // A later write to the same key replaces the earlier one, so a commit runs one statement per
    // key however often it changed.
    s.pending[key] = std::move(row);
}

void put(const std::string& key, int kind, std::int32_t intValue, const std::string* text) {
    Row row;
    row.kind = kind;
    row.intValue = intValue;
    if (text) row.textValue = *text;
    remember(key, std::move(row), "store");
}

/// Opens the file at `path` as the store, setting up a `fresh` one; false, with `why` set and no store,
/// when it cannot.
bool connect(Store& s, const std::string& path, bool fresh, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        why = "cannot open the prefs store " + quoted(path, kWholePath) + ": " + message(db);
        // A failed open can still hand back a handle that must be closed, after its message has
        // been read.
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // A new file holds nothing yet: should the power fail while it is set up, the next start finds it
    // damaged, sets it aside and loses nothing. Six flushes to the disk are not worth that.
    if (fresh) exec(db, "PRAGMA synchronous = OFF", nullptr);
    std::vector<std::string> mode;
    query(db, "PRAGMA journal_mode = WAL", mode);
    if (mode.empty() || mode.front() != "wal")
        Log::warning("prefs: " + quoted(path, kWholePath) + " cannot use write-ahead logging; writes will be slower");
    // Set before the statements are prepared, because prepareAll works on `s.db`; from here on a
    // failure is cleaned up by shut().
    s.db = db;
    s.path = path;
    // The order matters: a fresh file needs its table before the statements can be prepared, and
    // normal flushing is back on before any setting is written. An existing file skips
    // createSchema, whose CREATE TABLE would fail.
    if ((!fresh || createSchema(db, &why)) && exec(db, "PRAGMA synchronous = NORMAL", &why) && prepareAll(s, &why)) {
        Log::info("prefs: using " + quoted(path, kWholePath));
        return true;
    }
    why = "cannot set up the prefs store " + quoted(path, kWholePath) + ": " + why;
    s.shut();
    return false;
}

}  // namespace

// Needs the mutex held and the statements prepared. `pending` is left as it is either way: the
// caller clears it on success, and after a failure the same changes can be tried again.
bool writePending(Store& s, std::string& why) {
    const auto fail = [&] {
        // Read before the rollback, which would replace the message with its own.
        why = message(s.db);
        Use use(s.rollback);
        sqlite3_step(s.rollback);
        return false;
    };
    {
        Use use(s.begin);
        // IMMEDIATE asks for the write lock at once, so a locked or read-only file is noticed
        // here, with nothing yet to roll back.
        if (sqlite3_step(s.begin) != SQLITE_DONE) {
            why = message(s.db);
            return false;
        }
    }
    for (const auto& [key, row] : s.pending) {
        sqlite3_stmt* st = row ? s.put : s.remove;
        Use use(st);
        bindText(st, 1, key);
        if (row) {
            sqlite3_bind_int(st, 2, row->kind);
            // The value column that the kind does not use is set to NULL explicitly, because
            // resetting a statement keeps its old bindings and the previous row's value could slip
            // in.
            if (row->kind == textKind) {
                sqlite3_bind_null(st, 3);
                bindText(st, 4, row->textValue);
            } else {
                sqlite3_bind_int64(st, 3, row->intValue);
                sqlite3_bind_null(st, 4);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) return fail();
    }
    Use use(s.commit);
    // A full disk may show only at the commit, so this too rolls back and leaves the changes for
    // another try.
    if (sqlite3_step(s.commit) != SQLITE_DONE) return fail();
    return true;
}

}  // namespace prefs

using namespace prefs;  // the store's own insides, shared with its rescue and its retries

bool PrefsStore::open(const std::string& path, std::string* error, bool* newerVersion) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Set even if opening fails below, so that reads and writes still pass the assertion and work
    // in memory.
    s.opened = true;
    if (newerVersion) *newerVersion = false;
    if (s.depth > 0)
        Log::warning("prefs: a transaction in " + quoted(s.path, kWholePath) + " was cut short by reopening the store");
    // commitLocked writes nothing while the depth is above zero, so it is cleared before the old
    // store's changes are committed and its file is closed.
    s.depth = 0;
    commitLocked(s);
    s.shut();

    std::string why;
    // Comes before connect(), which opens the file for writing and would create a missing one. A
    // damaged file that was moved aside comes back as fresh.
    const Verdict verdict = rescue(path, why);
    if (verdict.health == Health::newer) {
        Log::error("prefs: " + why, Log::Audience::player);
        if (error) *error = why;
        if (newerVersion) *newerVersion = true;
        return false;
    }
    // What is left over is a file that cannot be read, or a damaged one that could not be moved
    // aside.
    const bool usable = verdict.health == Health::ok || verdict.health == Health::fresh;
    if (usable && connect(s, path, verdict.health == Health::fresh, why)) return true;
    Log::error(why + "; keeping prefs in memory for this session");
    openMemoryLocked(s);
    if (error) *error = why;
    return false;
}

void PrefsStore::openInMemory() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.opened = true;
    openMemoryLocked(s);
}

void PrefsStore::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.opened = false;
    if (s.depth > 0)
        Log::warning("prefs: a transaction in " + quoted(s.path, kWholePath) + " was cut short by closing the store");
    s.depth = 0;
    // With nothing pending this returns true, so closing an unchanged store logs no error.
    if (!commitLocked(s))
        Log::error(fmt::format("prefs: {} changes could not be written to {} before closing it", s.pending.size(),
                               quoted(s.path, kWholePath)),
                   Log::Audience::player);
    s.shut();
}

std::int32_t PrefsStore::getInt(const std::string& key, std::int32_t defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    VERDAX_ASSERT(s.opened, notOpen);
    std::optional<Row> row = lookup(ready(), key);
    if (!row) return defaultValue;
    if (row->kind == intKind && fitsInt(row->intValue)) return static_cast<std::int32_t>(row->intValue);
    // insert() reports true only for a key not yet in the set, so a value read every frame is
    // logged once.
    if (s.warned.insert(key).second)
        Log::warning("prefs: " + quoted(key) + " in " + quoted(s.path, kWholePath) +
                     " does not hold an int; using the default " + std::to_string(defaultValue));
    return defaultValue;
}

std::int32_t PrefsStore::getCount(const std::string& key) {
    // getInt locks the mutex itself, so the lock below is taken only after it has returned. A
    // stored -3 is read as 0 but stays -3 in the store.
    const std::int32_t value = getInt(key, 0);
    if (value >= 0) return value;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.warned.insert(key).second)
        Log::warning("prefs: " + quoted(key) + " in " + quoted(s.path, kWholePath) + " holds the negative count " +
                     std::to_string(value) + "; using 0");
    return 0;
}

void PrefsStore::setInt(const std::string& key, std::int32_t value) {
    VERDAX_ASSERT(store().opened, notOpen);
    put(key, intKind, value, nullptr);
}

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    VERDAX_ASSERT(s.opened, notOpen);
    std::optional<Row> row = lookup(ready(), key);
    if (!row) return defaultValue;
    if (row->kind == textKind) return std::move(row->textValue);
    if (s.warned.insert(key).second)
        Log::warning("prefs: " + quoted(key) + " in " + quoted(s.path, kWholePath) +
                     " does not hold a text; using the default " + quoted(defaultValue));
    return defaultValue;
}

void PrefsStore::setString(const std::string& key, const std::string& value) {
    VERDAX_ASSERT(store().opened, notOpen);
    put(key, textKind, 0, &value);
}

bool PrefsStore::hasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    VERDAX_ASSERT(s.opened, notOpen);
    // A row whose value is of the wrong kind still counts as present, although getInt and
    // getString answer it with their default.
    return lookup(ready(), key).has_value();
}

void PrefsStore::deleteKey(const std::string& key) {
    VERDAX_ASSERT(store().opened, notOpen);
    remember(key, std::nullopt, "delete");
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::all() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    VERDAX_ASSERT(s.opened, notOpen);
    ready();
    // The map keeps the result sorted by key even when pending keys are new to the file. An empty
    // optional marks a deleted key.
    std::map<std::string, std::optional<Row>> rows;
    if (s.list) {
        Use use(s.list);
        int rc;
        while ((rc = sqlite3_step(s.list)) == SQLITE_ROW) {
            bool nullKey = false;
            std::string key = sqliteText(s.list, 0, &nullKey);
            if (nullKey) {
                // Only a table made by hand lets a key be NULL; no call can ask for it.
                if (!s.warnedNullKey)
                    Log::warning("prefs: skipping rows without a key in " + quoted(s.path, kWholePath));
                s.warnedNullKey = true;
                continue;
            }
            Row row;
            row.kind = checkedKind(s.list, 1);
            row.intValue = sqlite3_column_int64(s.list, 2);
            if (row.kind == textKind) row.textValue = sqliteText(s.list, 3);
            rows[std::move(key)] = std::move(row);
        }
        // The rows read before the error are still returned, together with the pending ones.
        if (rc != SQLITE_DONE)
            Log::error("prefs: cannot list the keys of " + quoted(s.path, kWholePath) + ": " + message(s.db));
    }
    // Laid over the file's rows, so new values win and deletions blank them out. Copied, not
    // moved, because `pending` has yet to be written.
    for (const auto& [key, row] : s.pending) rows[key] = row;
    std::vector<std::pair<std::string, Value>> entries;
    for (auto& [key, row] : rows) {
        if (!row) continue;
        if (row->kind == intKind && fitsInt(row->intValue)) {
            entries.emplace_back(key, static_cast<std::int32_t>(row->intValue));
        } else if (row->kind == textKind) {
            entries.emplace_back(key, std::move(row->textValue));
        } else if (s.warned.insert(key).second) {
            // An int beyond 32 bits, such as 3000000000, ends up here too.
            Log::warning("prefs: skipping " + quoted(key) + " in " + quoted(s.path, kWholePath) +
                         ": its value is neither an int nor a text");
        }
    }
    return entries;
}

std::string PrefsStore::path() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    VERDAX_ASSERT(s.opened, notOpen);
    return ready().path;
}

// The count of exceptions is kept, not just whether there is one: a transaction begun in a
// destructor during unwinding starts at 1, and only a rise to 2 means that it failed itself.
PrefsStore::Transaction::Transaction() : uncaughtAtStart(std::uncaught_exceptions()) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    VERDAX_ASSERT(s.opened, notOpen);
    ready();
    generation = s.generation;
    // A nested transaction joins the outer one; only the outermost takes the copy. The copy
    // includes the frame's earlier writes: if 5 coins were pending and a failed purchase set 2,
    // the 5 come back.
    if (s.depth++ > 0) return;
    s.doomed = false;
    s.beforeTransaction = s.pending;
}

// The writes stay in memory with the frame's others and reach the file in the frame's one commit, so a
// purchase is all-or-nothing there too.
PrefsStore::Transaction::~Transaction() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (generation != s.generation || s.depth == 0) return;  // the store was closed or reopened meanwhile
    // The mark stays until the outermost transaction ends, so a failed inner one undoes the whole
    // even if its exception was caught in between.
    if (std::uncaught_exceptions() > uncaughtAtStart) s.doomed = true;
    if (--s.depth > 0) return;
    if (s.doomed) {
        s.pending = std::move(s.beforeTransaction);
        Log::warning("prefs: rolled back a transaction in " + quoted(s.path, kWholePath));
    }
    // A map that was moved from is valid but may hold anything, so it is emptied explicitly.
    s.beforeTransaction.clear();
    s.doomed = false;
}

}  // namespace engine
