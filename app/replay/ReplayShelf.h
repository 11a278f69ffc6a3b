#pragma once
// The recordings of the last run and of the best-scoring one, kept in the data folder.
#include <cstdint>
#include <optional>
#include <string>

#include "app/replay/Recording.h"

/// Keeps `replays/last.vxr` and `replays/best.vxr` in the data folder: the last run's recording replaces the
/// last one's every time, the best only when its score is higher. Files are written beside themselves and
/// renamed, so one there is always whole. A best file that cannot be read (damaged, of another version) is
/// set aside as `best.vxr.unreadable-<UTC time>` with a warning, never played or lost. Faults are logged;
/// the game goes on.
class ReplayShelf {
public:
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kLast = "last.vxr";
    static constexpr const char* kBest = "best.vxr";

    explicit ReplayShelf(std::string dataDir);
    /// Keeps a run's recording (its file form): the last always, the best when `score` beats the kept best's.
    /// Returns whether it became the best.
    bool keep(const std::string& run, std::int64_t score);
    std::string lastPath() const;
    std::string bestPath() const;
    /// The kept best's score, if there is a readable best.
    std::optional<std::int64_t> bestScore();

private:
    /// The folder, made if needed; false (logged once) when it is not a folder of its own.
    bool ready();
    void readBest();
    void setAside(const std::string& path, const std::string& why);
    bool write(const std::string& bytes, const std::string& path);
    std::string dir_;
    bool bestRead_ = false;
    std::optional<std::int64_t> bestScore_;
    bool complained_ = false;
};
