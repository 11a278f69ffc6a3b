#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// The game's persistent key-value store of 32-bit ints and texts, one SQLite file in the data
/// folder. Every write is committed the moment it is made (outside a Transaction), so a killed
/// process loses nothing it was told was stored. Faults never throw: they are logged and the game
/// goes on. One store per process, used from the main thread.
class PrefsStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    /// Opens (creating if needed) the store file. A file that is not a valid store (damaged,
    /// foreign, truncated, wrong schema) is renamed aside to "<path>.damaged-<UTC timestamp>"
    /// (never deleted), with a warning line naming both paths, and a fresh store is created;
    /// returns false only if even that fails (message in `error`), and the store then lives in
    /// memory so that the game still runs.
    static bool open(const std::string& path, std::string* error = nullptr);
    /// An empty store in memory; also what an unopened store uses on first access.
    static void openInMemory();
    /// Closes the store; the next access without an open() starts an empty one in memory.
    static void close();

    /// The stored int, or `defaultValue` when the key is absent or holds a text (with a warning).
    static std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0);
    static void setInt(const std::string& key, std::int32_t value);
    /// The stored text, or `defaultValue` when the key is absent or holds an int (with a warning).
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    /// Every stored key with its value (ints as numbers, texts as strings), sorted by key.
    static std::vector<std::pair<std::string, Value>> all();

    /// Groups several writes into one atomic commit. Nested transactions join the outermost one;
    /// it commits on destruction unless an exception is propagating through any of them, in which
    /// case all their writes are rolled back.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        Transaction(Transaction&&) = delete;
        Transaction& operator=(Transaction&&) = delete;

    private:
        int uncaughtAtStart;
        std::uint64_t generation;  ///< the store session it belongs to; a reopen orphans it
    };

    /// The file in use, or ":memory:" for a store in memory.
    static std::string path();
};

}  // namespace engine
