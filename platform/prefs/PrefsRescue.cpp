// The rescue of store files: what a file at the store's path is, and the move aside of one that is not a
// store, so that nothing is ever deleted.
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/prefs/PrefsStoreInternals.h"

namespace engine::prefs {
namespace {

/// A fault that means "this file is not a store" rather than "the file cannot be reached now".
bool damagedCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Verdict fault(sqlite3* db, int rc) { return {damagedCode(rc) ? Health::damaged : Health::failed, message(db), rc}; }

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

}  // namespace

Verdict rescue(const std::string& path, std::string& why) {
    std::error_code ec;
    const bool hadWal = std::filesystem::exists(path + "-wal", ec), hadShm = std::filesystem::exists(path + "-shm", ec);
    Verdict verdict = examine(path);
    if (verdict.health == Health::newer) {
        // The look itself may have made empty journal files beside it; they go, and the rest is as found.
        if (!hadWal && std::filesystem::file_size(path + "-wal", ec) == 0 && !ec)
            std::filesystem::remove(path + "-wal", ec);
        if (!hadShm && !hadWal) std::filesystem::remove(path + "-shm", ec);
        why = "the store " + quoted(path, kWholePath) + " was written by a newer version of the game (" +
              verdict.reason + ", this one reads " + std::to_string(schemaVersion) + "); it is left as it is";
    } else if (verdict.health == Health::damaged) {
        if (std::optional<std::string> aside = setAside(path, &why)) {
            Log::warning("prefs: the store " + quoted(path, kWholePath) + " is damaged (" + verdict.reason +
                             "); moved it aside to " + quoted(*aside, kWholePath) + " and starting with defaults",
                         Log::Audience::player);
            verdict = {Health::fresh, "", SQLITE_OK};
        } else {
            why = "the prefs store " + quoted(path, kWholePath) + " is damaged (" + verdict.reason + ") and " + why;
        }
    } else if (verdict.health == Health::failed) {
        why = "cannot read the prefs store " + quoted(path, kWholePath) + ": " + verdict.reason;
    }
    return verdict;
}

}  // namespace engine::prefs
