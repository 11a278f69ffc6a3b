#pragma once

/// The game's leaderboard in the games-services platform's own form.
struct GooglePlayLeaderBoardID {
    static constexpr const char* leaderboard_leaderboard = "verdax_skies_best_runs";
};
