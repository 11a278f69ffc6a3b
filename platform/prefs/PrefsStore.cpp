#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "platform/core/Context.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// Marks a file as ours, so that a foreign database is never mistaken for a store.
constexpr std::int32_t applicationId = 0x56445853;
constexpr int schemaVersion = 1;
// Another process (a second copy of the game) may hold the file briefly; the frame loop must not
// stall for long, so the wait is brief.
constexpr int busyTimeoutMs = 250;
constexpr const char* memoryPath = ":memory:";
// While the file refuses writes (read-only, full disk), the frame loop tries again this often, and the log
// says so at most this often.
constexpr auto retryInterval = std::chrono::seconds(1);
constexpr auto complaintInterval = std::chrono::minutes(1);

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
    bool failing = false;          ///< the last commit failed; `pending` waits for the file
    std::chrono::steady_clock::time_point lastAttempt, lastComplaint;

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
        failing = false;
        ++generation;
    }
};

Store& store() { return Context::current().part<Store>(); }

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

void bindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string inQuotes(const std::string& key) { return "\"" + key + "\""; }

std::string message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* text = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &text);
    if (rc != SQLITE_OK && error) *error = text ? text : sqlite3_errstr(rc);
    sqlite3_free(text);
    return rc == SQLITE_OK;
}

enum class Health { ok, fresh, damaged, failed, newer };

struct Verdict {
    Health health;
    std::string reason;
    int code = SQLITE_OK;
};

/// A fault that means "this file is not a store" rather than "the file cannot be reached now".
bool damagedCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Verdict fault(sqlite3* db, int rc) { return {damagedCode(rc) ? Health::damaged : Health::failed, message(db), rc}; }

/// Runs a one-column query; rows land in `out` as text.
int query(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Verdict inspect(sqlite3* db) {
    std::vector<std::string> rows;
    if (int rc = query(db, "PRAGMA quick_check", rows); rc != SQLITE_OK) return fault(db, rc);
    if (rows.empty() || rows.front() != "ok")
        return {Health::damaged, "integrity check failed: " + (rows.empty() ? "no answer" : rows.front()), SQLITE_OK};

    std::vector<std::string> id, version, objects, columns;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &id}, std::pair{"PRAGMA user_version", &version},
                            std::pair{"SELECT name FROM sqlite_schema", &objects},
                            std::pair{"SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &columns}}) {
        if (int rc = query(db, sql, *out); rc != SQLITE_OK) return fault(db, rc);
    }
    const bool ours = !id.empty() && id.front() == std::to_string(applicationId);
    if (!ours) {
        if (objects.empty() && (id.empty() || id.front() == "0") && (version.empty() || version.front() == "0"))
            return {Health::fresh, "", SQLITE_OK};
        return {Health::damaged,
                "not a prefs store: it holds " + std::to_string(objects.size()) + " other tables or indexes",
                SQLITE_OK};
    }
    // A newer game's store is not ours to judge: it is refused untouched, never set aside.
    if (!version.empty() && std::atoll(version.front().c_str()) > schemaVersion)
        return {Health::newer, "schema version " + version.front(), SQLITE_OK};
    if (version.empty() || version.front() != std::to_string(schemaVersion))
        return {Health::damaged, "unknown schema version " + (version.empty() ? "?" : version.front()), SQLITE_OK};
    if (columns != std::vector<std::string>{"key", "kind", "int_value", "text_value"})
        return {Health::damaged, "the prefs table is missing or has other columns", SQLITE_OK};
    return {Health::ok, "", SQLITE_OK};
}

Verdict inspectWith(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    Verdict verdict;
    if (int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr); rc != SQLITE_OK) {
        verdict = {Health::failed, message(db), rc};
    } else {
        sqlite3_busy_timeout(db, busyTimeoutMs);
        verdict = inspect(db);
    }
    sqlite3_close_v2(db);
    return verdict;
}

/// Decides whether the file at `path` is a store, nothing yet, or something to set aside, without
/// changing it: SQLite itself would reset a journal that sits beside a file it cannot read.
Verdict examine(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {Health::fresh, "", SQLITE_OK};
    if (!fs::is_regular_file(status)) return {Health::failed, "not a regular file", SQLITE_OK};
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return {Health::failed, ec.message(), SQLITE_OK};
    if (size == 0) {
        // Values may live only in the journal; those are kept aside rather than dropped.
        if (fs::file_size(path + "-wal", ec) > 0 && !ec)
            return {Health::damaged, "an empty file beside a journal", SQLITE_OK};
        return {Health::fresh, "", SQLITE_OK};
    }
    static constexpr char magic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    char header[sizeof magic] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {Health::failed, std::strerror(errno), SQLITE_OK};
    in.read(header, sizeof header);
    if (size < 100 || std::memcmp(header, magic, sizeof magic) != 0)
        return {Health::damaged, "not an SQLite database", SQLITE_OK};

    // A read-only look neither checkpoints nor removes the journal of a file found damaged.
    Verdict verdict = inspectWith(path, SQLITE_OPEN_READONLY);
    if (verdict.health == Health::failed &&
        ((verdict.code & 0xff) == SQLITE_READONLY || (verdict.code & 0xff) == SQLITE_CANTOPEN))
        verdict = inspectWith(path, SQLITE_OPEN_READWRITE);
    return verdict;
}

bool createSchema(sqlite3* db, std::string* error) {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(applicationId) + ";PRAGMA user_version = " + std::to_string(schemaVersion) + ";COMMIT;";
    if (exec(db, sql.c_str(), error)) return true;
    exec(db, "ROLLBACK", nullptr);
    return false;
}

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

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

/// Renames without ever replacing an existing file.
bool moveNoReplace(const std::string& from, const std::string& to, int& err) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The file system cannot refuse to replace; a hard link can.
    if (link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    unlink(from.c_str());
    return true;
}

/// Moves a bad store file and its journal files to "<path>.damaged-<UTC time>"; returns that path.
std::optional<std::string> setAside(const std::string& path, std::string* error) {
    const std::string base = path + ".damaged-" + utcStamp();
    std::string aside = base;
    int err = 0;
    for (int n = 2; !moveNoReplace(path, aside, err); ++n) {
        if (err != EEXIST || n > 99) {
            if (error) *error = fmt::format("cannot move {} aside to {}: {}", path, aside, std::strerror(err));
            return std::nullopt;
        }
        aside = base + "-" + std::to_string(n);
    }
    // A journal left beside the bad file must not be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        std::error_code ec;
        if (!std::filesystem::exists(path + suffix, ec)) continue;
        if (!moveNoReplace(path + suffix, aside + suffix, err) && std::string(suffix) != "-shm") {
            if (error) *error = "cannot move " + path + suffix + " aside: " + std::strerror(err);
            return std::nullopt;
        }
    }
    return aside;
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

Store& ready() {
    Store& s = store();
    if (!s.db) openMemoryLocked(s);
    return s;
}

/// The row's kind, or badKind when its value columns do not hold that kind.
int checkedKind(sqlite3_stmt* st, int kindColumn) {
    const int kind = sqlite3_column_int(st, kindColumn);
    if (sqlite3_column_type(st, kindColumn) != SQLITE_INTEGER) return badKind;
    if (kind == intKind && sqlite3_column_type(st, kindColumn + 1) == SQLITE_INTEGER) return intKind;
    if (kind == textKind && sqlite3_column_type(st, kindColumn + 2) == SQLITE_TEXT) return textKind;
    return badKind;
}

std::optional<Row> lookup(Store& s, const std::string& key) {
    if (auto it = s.pending.find(key); it != s.pending.end()) return it->second;
    if (!s.get) return std::nullopt;
    Use use(s.get);
    bindText(s.get, 1, key);
    int rc = sqlite3_step(s.get);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Log::error("prefs: cannot read " + inQuotes(key) + " from " + s.path + ": " + message(s.db));
        return std::nullopt;
    }
    Row row;
    row.kind = checkedKind(s.get, 0);
    row.intValue = sqlite3_column_int64(s.get, 1);
    if (const unsigned char* text = sqlite3_column_text(s.get, 2))
        row.textValue.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s.get, 2));
    return row;
}

bool fitsInt(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

/// Every write lands here: in memory at once, in the file when the frame ends.
void remember(const std::string& key, std::optional<Row> row, const char* verb) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ready();
    if (s.depth > 0 && s.doomed) {
        Log::error("prefs: cannot " + std::string(verb) + " " + inQuotes(key) + " in " + s.path +
                   ": the transaction has already failed");
        return;
    }
    s.warned.erase(key);
    s.pending[key] = std::move(row);
}

void put(const std::string& key, int kind, std::int32_t intValue, const std::string* text) {
    Row row;
    row.kind = kind;
    row.intValue = intValue;
    if (text) row.textValue = *text;
    remember(key, std::move(row), "store");
}

/// Writes `pending` in one transaction; false (nothing written) when the file refuses.
bool writePending(Store& s, std::string& why) {
    const auto fail = [&] {
        why = message(s.db);
        Use use(s.rollback);
        sqlite3_step(s.rollback);
        return false;
    };
    {
        Use use(s.begin);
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
    if (sqlite3_step(s.commit) != SQLITE_DONE) return fail();
    return true;
}

bool commitLocked(Store& s) {
    if (s.pending.empty()) return true;
    if (s.depth > 0) return true;  // a purchase in progress reaches the file whole, when it ends
    if (!s.db || !s.begin) return false;
    const auto now = std::chrono::steady_clock::now();
    s.lastAttempt = now;
    std::string why;
    const std::size_t changes = s.pending.size();
    if (writePending(s, why)) {
        s.pending.clear();
        if (s.failing)
            Log::info(
                fmt::format("prefs: {} takes writes again; {} changes kept in memory are stored", s.path, changes));
        s.failing = false;
        return true;
    }
    // One line when the trouble starts, then one a minute while it lasts; the values stay in memory.
    if (!s.failing) {
        Log::error(fmt::format("prefs: cannot write to {}: {}; {} changes are kept in memory until it can be written",
                               s.path, why, changes));
        s.lastComplaint = now;
    } else if (now - s.lastComplaint >= complaintInterval) {
        Log::error(
            fmt::format("prefs: still cannot write to {}: {}; {} changes are kept in memory", s.path, why, changes));
        s.lastComplaint = now;
    }
    s.failing = true;
    return false;
}

}  // namespace

bool PrefsStore::open(const std::string& path, std::string* error, bool* newerVersion) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (newerVersion) *newerVersion = false;
    if (s.depth > 0) Log::warning("prefs: a transaction in " + s.path + " was cut short by reopening the store");
    s.depth = 0;
    commitLocked(s);
    s.shut();

    std::string why;
    std::error_code ec;
    const bool hadWal = std::filesystem::exists(path + "-wal", ec), hadShm = std::filesystem::exists(path + "-shm", ec);
    Verdict verdict = examine(path);
    if (verdict.health == Health::newer) {
        // The look itself may have made empty journal files beside it; they go, and the rest is as found.
        if (!hadWal && std::filesystem::file_size(path + "-wal", ec) == 0 && !ec)
            std::filesystem::remove(path + "-wal", ec);
        if (!hadShm && !hadWal) std::filesystem::remove(path + "-shm", ec);
        why = "the store " + path + " was written by a newer version of the game (" + verdict.reason +
              ", this one reads " + std::to_string(schemaVersion) + "); it is left as it is";
        Log::error("prefs: " + why);
        if (error) *error = why;
        if (newerVersion) *newerVersion = true;
        return false;
    }
    if (verdict.health == Health::damaged) {
        if (std::optional<std::string> aside = setAside(path, &why)) {
            Log::warning("prefs: the store " + path + " is damaged (" + verdict.reason + "); moved it aside to " +
                         *aside + " and starting with defaults");
            verdict = {Health::fresh, "", SQLITE_OK};
        } else {
            why = "the prefs store " + path + " is damaged (" + verdict.reason + ") and " + why;
        }
    } else if (verdict.health == Health::failed) {
        why = "cannot read the prefs store " + path + ": " + verdict.reason;
    }

    if (verdict.health == Health::ok || verdict.health == Health::fresh) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, busyTimeoutMs);
            const bool fresh = verdict.health == Health::fresh;
            // A new file holds nothing yet: should the power fail while it is set up, the next start finds it
            // damaged, sets it aside and loses nothing. Six flushes to the disk are not worth that.
            if (fresh) exec(db, "PRAGMA synchronous = OFF", nullptr);
            std::vector<std::string> mode;
            query(db, "PRAGMA journal_mode = WAL", mode);
            if (mode.empty() || mode.front() != "wal")
                Log::warning("prefs: " + path + " cannot use write-ahead logging; writes will be slower");
            s.db = db;
            s.path = path;
            if ((!fresh || createSchema(db, &why)) && exec(db, "PRAGMA synchronous = NORMAL", &why) &&
                prepareAll(s, &why)) {
                Log::info("prefs: using " + path);
                return true;
            }
            why = "cannot set up the prefs store " + path + ": " + why;
            s.shut();
        } else {
            why = "cannot open the prefs store " + path + ": " + message(db);
            sqlite3_close_v2(db);
        }
    }
    Log::error(why + "; keeping prefs in memory for this session");
    openMemoryLocked(s);
    if (error) *error = why;
    return false;
}

void PrefsStore::openInMemory() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    openMemoryLocked(s);
}

void PrefsStore::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.depth > 0) Log::warning("prefs: a transaction in " + s.path + " was cut short by closing the store");
    s.depth = 0;
    if (!commitLocked(s))
        Log::error(
            fmt::format("prefs: {} changes could not be written to {} before closing it", s.pending.size(), s.path));
    s.shut();
}

bool PrefsStore::commit() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return commitLocked(s);
}

void PrefsStore::endFrame() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.failing && std::chrono::steady_clock::now() - s.lastAttempt < retryInterval) return;
    commitLocked(s);
}

bool PrefsStore::writesFailing() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.failing;
}

std::int32_t PrefsStore::getInt(const std::string& key, std::int32_t defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::optional<Row> row = lookup(ready(), key);
    if (!row) return defaultValue;
    if (row->kind == intKind && fitsInt(row->intValue)) return static_cast<std::int32_t>(row->intValue);
    if (s.warned.insert(key).second)
        Log::warning("prefs: " + inQuotes(key) + " in " + s.path + " does not hold an int; using the default " +
                     std::to_string(defaultValue));
    return defaultValue;
}

void PrefsStore::setInt(const std::string& key, std::int32_t value) { put(key, intKind, value, nullptr); }

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::optional<Row> row = lookup(ready(), key);
    if (!row) return defaultValue;
    if (row->kind == textKind) return std::move(row->textValue);
    if (s.warned.insert(key).second)
        Log::warning("prefs: " + inQuotes(key) + " in " + s.path + " does not hold a text; using the default " +
                     inQuotes(defaultValue));
    return defaultValue;
}

void PrefsStore::setString(const std::string& key, const std::string& value) { put(key, textKind, 0, &value); }

bool PrefsStore::hasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return lookup(ready(), key).has_value();
}

void PrefsStore::deleteKey(const std::string& key) { remember(key, std::nullopt, "delete"); }

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::all() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ready();
    std::map<std::string, std::optional<Row>> rows;
    if (s.list) {
        Use use(s.list);
        int rc;
        while ((rc = sqlite3_step(s.list)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s.list, 0)),
                            sqlite3_column_bytes(s.list, 0));
            Row row;
            row.kind = checkedKind(s.list, 1);
            row.intValue = sqlite3_column_int64(s.list, 2);
            if (row.kind == textKind)
                row.textValue.assign(reinterpret_cast<const char*>(sqlite3_column_text(s.list, 3)),
                                     sqlite3_column_bytes(s.list, 3));
            rows[std::move(key)] = std::move(row);
        }
        if (rc != SQLITE_DONE) Log::error("prefs: cannot list the keys of " + s.path + ": " + message(s.db));
    }
    for (const auto& [key, row] : s.pending) rows[key] = row;
    std::vector<std::pair<std::string, Value>> entries;
    for (auto& [key, row] : rows) {
        if (!row) continue;
        if (row->kind == intKind && fitsInt(row->intValue)) {
            entries.emplace_back(key, static_cast<std::int32_t>(row->intValue));
        } else if (row->kind == textKind) {
            entries.emplace_back(key, std::move(row->textValue));
        } else if (s.warned.insert(key).second) {
            Log::warning("prefs: skipping " + inQuotes(key) + " in " + s.path +
                         ": its value is neither an int nor a text");
        }
    }
    return entries;
}

std::string PrefsStore::path() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return ready().path;
}

PrefsStore::Transaction::Transaction() : uncaughtAtStart(std::uncaught_exceptions()) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ready();
    generation = s.generation;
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
    if (std::uncaught_exceptions() > uncaughtAtStart) s.doomed = true;
    if (--s.depth > 0) return;
    if (s.doomed) {
        s.pending = std::move(s.beforeTransaction);
        Log::warning("prefs: rolled back a transaction in " + s.path);
    }
    s.beforeTransaction.clear();
    s.doomed = false;
}

}  // namespace engine
