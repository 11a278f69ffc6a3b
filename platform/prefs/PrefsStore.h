#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// The game's persistent key-value store of 32-bit ints and texts, one SQLite file in the data
/// folder. A write is seen by every read at once and reaches the file with the frame's other writes
/// in one commit when the frame ends (`endFrame`), so a process killed after that loses nothing of
/// that frame, and a frame of many writes costs one commit. Faults never throw: they are logged and
/// the game goes on; writes the file refuses (read-only, full disk) stay in memory and are written
/// once it takes them again. One store per process, used from the main thread.
class PrefsStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    /// Opens (creating if needed) the store file. A file that is not a valid store (damaged,
    /// foreign, truncated, wrong schema) is renamed aside to "<path>.damaged-<UTC timestamp>"
    /// (never deleted), with a warning line naming both paths, and a fresh store is created;
    /// returns false only if even that fails (message in `error`), and the store then lives in
    /// memory so that the game still runs. A store written by a newer version of the game is neither
    /// opened nor changed: false, with `newerVersion` set, and no store until the next open().
    static bool open(const std::string& path, std::string* error = nullptr, bool* newerVersion = nullptr);
    /// An empty store in memory. Reading or writing a store that is not open (never opened, or closed) is a
    /// fault of the program: an assert where asserts are live; a release build then starts an empty store
    /// in memory.
    static void openInMemory();
    /// Writes what is pending and closes the store.
    static void close();
    /// Writes every pending value in one transaction now (not inside an open Transaction); false, with
    /// one error line when the trouble starts and then one a minute at most, when the file refuses.
    static bool commit();
    /// The frame loop's commit at the end of each frame; while the file refuses writes it is tried
    /// again once a second, not every frame.
    static void endFrame();
    /// Whether the last commit failed and values wait in memory.
    static bool writesFailing();

    /// The stored int, or `defaultValue` when the key is absent or holds something else (a text, or a row
    /// of the wrong type: one warning per key).
    static std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0);
    static void setInt(const std::string& key, std::int32_t value);
    /// A stored count (games played, coins, a record, seconds): the int, or 0 when absent; a negative one
    /// (a hand-edited or damaged store) reads as 0, with one warning per key. The stored row is left as it is.
    static std::int32_t getCount(const std::string& key);
    /// The stored text, or `defaultValue` when the key is absent or holds an int (with a warning).
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    /// Every stored key with its value (ints as numbers, texts as strings), sorted by key.
    static std::vector<std::pair<std::string, Value>> all();

    /// Groups several writes so that they reach the file together or not at all. Nested
    /// transactions join the outermost one; its writes are kept on destruction unless an exception
    /// is propagating through any of them, in which case all their writes are undone.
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
