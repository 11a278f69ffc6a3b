// Rows of any type and any bytes in a store file, read back the way the game reads them: values or the
// caller's default with a warning, never a crash, and listing agrees with single reads.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using fuzz::Bytes;

}  // namespace

// The scratch folder and the quiet log are set up once per process, by the static's initialiser;
// later inputs reuse both.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        char name[] = "/tmp/verdax-prefs-fuzz-XXXXXX";
        engine::Log::setQuiet(true);
        return std::string(mkdtemp(name));
    }();
    const std::string file = dir + "/prefs.sqlite";
    engine::Context context;
    // Opening and closing the store first leaves a file that has the prefs table, which the raw
    // INSERT below needs. It is closed again before SQLite opens the same file directly.
    if (!engine::PrefsStore::open(file)) std::abort();
    engine::PrefsStore::close();

    Bytes in{data, size};
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
    for (int row = 0; row < 8 && in.at < size; ++row) {
        keys.push_back(in.text());
        // The key is bound as text so that the reads below can ask for it by name; the other
        // columns take any type. SQLITE_TRANSIENT makes SQLite copy the bytes, since a growing
        // vector may move its strings.
        sqlite3_bind_text(st, 1, keys.back().data(), static_cast<int>(keys.back().size()), SQLITE_TRANSIENT);
        for (int column = 2; column <= 4; ++column) fuzz::bindAny(st, column, in);
        // The result is ignored on purpose: a row the table refuses is simply absent, and the
        // reset readies the statement for the next one.
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);

    if (!engine::PrefsStore::open(file)) std::abort();
    const auto all = engine::PrefsStore::all();
    for (const auto& key : keys) {
        const std::int32_t number = engine::PrefsStore::getInt(key, 12345);
        const std::string text = engine::PrefsStore::getString(key, "dflt");
        // A key listed as the integer 7 must also give 7 from getInt, not 12345; text is held to
        // the same rule.
        for (const auto& [listed, value] : all) {
            if (listed != key) continue;
            if (const auto* n = std::get_if<std::int32_t>(&value); n && *n != number) std::abort();
            if (const auto* t = std::get_if<std::string>(&value); t && *t != text) std::abort();
        }
    }
    engine::PrefsStore::close();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    return 0;
}
