#pragma once
#include <cstddef>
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
    /// The player's name on the boards: the "settingPlayerName" setting, else the user's login name; either
    /// one made printable (engine::printable) and cut to kMaxNameCharacters, as the settings keep names.
    static std::string localPlayer();
    static constexpr std::size_t kMaxNameCharacters = 20;
    /// Records a score on a leaderboard; answers whether it is kept. A score the file refuses (a full disk)
    /// waits in memory, in order with the others, and counts on the boards at once; `endFrame` writes it
    /// once the file takes it.
    static void reportScore(std::int64_t score, const std::string& board, std::function<void(bool)> answer);
    /// Writes the waiting scores now; false (with one error line when the trouble starts, then one a minute
    /// at most) while the file refuses them.
    static bool writeWaiting();
    /// The frame loop's retry of the waiting scores: once a second while the file refuses them.
    static void endFrame();
    static int waitingScores();
    /// Opens the leaderboard screen: the top scores and the player's best.
    static void showLeaderboard(const std::string& board);

    struct Entry {
        std::string player;
        std::int64_t score = 0;
        std::int64_t reportedAt = 0;  ///< seconds since the epoch; 0 for a row without a date
    };
    static std::vector<Entry> topScores(const std::string& board, int count = 10);
    /// The local player's best on the board, or -1 when there is none.
    static std::int64_t best(const std::string& board);
    static int reportCount(const std::string& board);
    static int screensShown();

    /// The database file ("" keeps the scores in memory); opened on first use in the data folder.
    static void open(const std::string& path);
    /// Writes the waiting scores (an error line says how many are lost when the file still refuses them)
    /// and closes the file.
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
