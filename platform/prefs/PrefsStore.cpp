#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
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

enum Kind : int { intKind = 0, textKind = 1 };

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

enum class Health { ok, fresh, damaged, failed };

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

std::optional<Row> lookup(Store& s, const std::string& key) {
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
    row.kind = sqlite3_column_int(s.get, 0);
    row.intValue = sqlite3_column_int64(s.get, 1);
    if (const unsigned char* text = sqlite3_column_text(s.get, 2))
        row.textValue.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s.get, 2));
    return row;
}

bool fitsInt(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

/// The one way in for every write: the store ready, the key bound first and the rest by `bindRest`, the
/// statement reset afterwards; outside a transaction the write is committed when this returns.
template <class BindRest>
void write(sqlite3_stmt* Store::*statement, const std::string& key, const char* verb, BindRest bindRest) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ready();
    sqlite3_stmt* st = s.*statement;
    if (!st) {
        Log::error("prefs: cannot " + std::string(verb) + " " + inQuotes(key) + ": no store");
        return;
    }
    Use use(st);
    bindText(st, 1, key);
    bindRest(st);
    if (s.depth > 0 && s.doomed) {
        Log::error("prefs: cannot " + std::string(verb) + " " + inQuotes(key) + " in " + s.path +
                   ": the transaction has already failed");
        return;
    }
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return;
    Log::error("prefs: cannot " + std::string(verb) + " " + inQuotes(key) + " in " + s.path + ": " + message(s.db));
    // Keeps a purchase all-or-nothing: the rest of its writes must not commit on their own.
    if (s.depth > 0) s.doomed = true;
}

void put(const std::string& key, int kind, std::int32_t intValue, const std::string* text) {
    write(&Store::put, key, "store", [&](sqlite3_stmt* st) {
        sqlite3_bind_int(st, 2, kind);
        if (text) {
            sqlite3_bind_null(st, 3);
            bindText(st, 4, *text);
        } else {
            sqlite3_bind_int(st, 3, intValue);
            sqlite3_bind_null(st, 4);
        }
    });
}

}  // namespace

bool PrefsStore::open(const std::string& path, std::string* error) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.depth > 0) Log::warning("prefs: a transaction in " + s.path + " was cut short by reopening the store");
    s.shut();

    std::string why;
    Verdict verdict = examine(path);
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
            std::vector<std::string> mode;
            query(db, "PRAGMA journal_mode = WAL", mode);
            if (mode.empty() || mode.front() != "wal")
                Log::warning("prefs: " + path + " cannot use write-ahead logging; writes will be slower");
            s.db = db;
            s.path = path;
            if (exec(db, "PRAGMA synchronous = NORMAL", &why) &&
                (verdict.health != Health::fresh || createSchema(db, &why)) && prepareAll(s, &why)) {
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
    s.shut();
}

std::int32_t PrefsStore::getInt(const std::string& key, std::int32_t defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::optional<Row> row = lookup(ready(), key);
    if (!row) return defaultValue;
    if (row->kind == intKind && fitsInt(row->intValue)) return static_cast<std::int32_t>(row->intValue);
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

void PrefsStore::deleteKey(const std::string& key) {
    write(&Store::remove, key, "delete", [](sqlite3_stmt*) {});
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::all() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ready();
    std::vector<std::pair<std::string, Value>> entries;
    if (!s.list) return entries;
    Use use(s.list);
    int rc;
    while ((rc = sqlite3_step(s.list)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s.list, 0)), sqlite3_column_bytes(s.list, 0));
        const int kind = sqlite3_column_int(s.list, 1);
        const std::int64_t number = sqlite3_column_int64(s.list, 2);
        if (kind == intKind && fitsInt(number)) {
            entries.emplace_back(std::move(key), static_cast<std::int32_t>(number));
        } else if (kind == textKind) {
            const unsigned char* text = sqlite3_column_text(s.list, 3);
            entries.emplace_back(std::move(key), std::string(text ? reinterpret_cast<const char*>(text) : "",
                                                             sqlite3_column_bytes(s.list, 3)));
        } else {
            Log::warning("prefs: skipping " + inQuotes(key) + " in " + s.path +
                         ": its value is neither an int nor a text");
        }
    }
    if (rc != SQLITE_DONE) Log::error("prefs: cannot list the keys of " + s.path + ": " + message(s.db));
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
    if (!s.begin) {
        s.doomed = true;
        return;
    }
    Use use(s.begin);
    if (sqlite3_step(s.begin) != SQLITE_DONE) {
        Log::error("prefs: cannot start a transaction in " + s.path + ": " + message(s.db));
        s.doomed = true;
    }
}

PrefsStore::Transaction::~Transaction() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (generation != s.generation || s.depth == 0) return;  // the store was closed or reopened meanwhile
    if (std::uncaught_exceptions() > uncaughtAtStart) s.doomed = true;
    if (--s.depth > 0) return;
    const bool active = s.db && !sqlite3_get_autocommit(s.db);
    if (!active) return;
    if (!s.doomed) {
        Use use(s.commit);
        if (sqlite3_step(s.commit) == SQLITE_DONE) return;
        Log::error("prefs: cannot commit a transaction in " + s.path + ": " + message(s.db));
    } else {
        Log::warning("prefs: rolled back a transaction in " + s.path);
    }
    Use use(s.rollback);
    sqlite3_step(s.rollback);
}

}  // namespace engine
