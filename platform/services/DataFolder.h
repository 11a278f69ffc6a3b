#pragma once
#include <string>

namespace engine {

/// The app's persistent data folder (the --data-dir of the command line): where the store, the log, the
/// local leaderboard and the shared screenshot live.
class DataFolder {
public:
    static void set(const std::string& path);
    /// The folder set by the app; before that, the store file's folder; empty when neither is known.
    static std::string get();
};

}  // namespace engine
