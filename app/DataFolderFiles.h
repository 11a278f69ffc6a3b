#pragma once
#include <string>

/// The files the game keeps in its data folder, and the check made before any of them is opened: each one
/// that is there must be a regular file. A link would carry the game's writes to a file outside the folder;
/// a folder, a pipe or a device would hang or lose them.
class DataFolderFiles {
public:
    /// The lock, the log, the store and the leaderboard, with the store's and the leaderboard's journals.
    /// (The shared screenshot is checked when it is written: one in the way fails the share, not the start.)
    static constexpr const char* kNames[] = {
        "verdax-skies.lock",      "verdax-skies.log",          "prefs.sqlite",       "prefs.sqlite-wal",
        "prefs.sqlite-shm",       "prefs.sqlite-journal",      "leaderboard.sqlite", "leaderboard.sqlite-wal",
        "leaderboard.sqlite-shm", "leaderboard.sqlite-journal"};

    /// True when each of them is absent or a regular file; otherwise false, with a one-line reason naming
    /// the first that is not and what it is.
    static bool check(const std::string& dataDir, std::string& why);
    /// The one line that refuses the file at `path`, a `kind` as engine::notRegularFile() gives it.
    static std::string refusal(const std::string& path, const std::string& kind);
};
