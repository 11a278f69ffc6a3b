#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace engine {

/// The games-services platform's stand-in: a local player, and leaderboards kept in their own SQLite
/// table in the data folder ("leaderboard.sqlite"), shown on a screen drawn in the window. Main thread;
/// answers come later, on the main thread.
class GamesServices {
public:
    /// Makes the stand-in the game's social platform.
    static void activate();
    static bool active();
    /// Signs in the local player; answers true, or false when the scores cannot be kept.
    static void authenticate(std::function<void(bool)> answer);
    static bool signedIn();
    /// The player's name on the boards: the "settingPlayerName" setting, else the user's login name.
    static std::string localPlayer();
    /// Records a score on a leaderboard; answers whether it was stored.
    static void reportScore(std::int64_t score, const std::string& board, std::function<void(bool)> answer);
    /// Opens the leaderboard screen: the top scores and the player's best.
    static void showLeaderboard(const std::string& board);

    struct Entry {
        std::string player;
        std::int64_t score = 0;
        std::int64_t reportedAt = 0;  ///< seconds since the epoch
    };
    static std::vector<Entry> topScores(const std::string& board, int count = 10);
    /// The local player's best on the board, or -1 when there is none.
    static std::int64_t best(const std::string& board);
    static int reportCount(const std::string& board);
    static int screensShown();

    /// The database file ("" keeps the scores in memory); opened on first use in the data folder.
    static void open(const std::string& path);
    static void close();
};

/// The leaderboard screen: a modal panel with the top scores (rank, name, score and date), the player's
/// best and a close button.
class LeaderboardScreen : public Component {
public:
    static void show(const std::string& board);
    static void hide();
    static inline Ref<LeaderboardScreen> current;
};

}  // namespace engine
