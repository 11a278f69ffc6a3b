#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

/// The game's leaderboard: signs the player in once per launch, reports every finished run and opens the leaderboard
/// screen. Survives scene reloads.
class Leaderboard : public engine::Component {
public:
    std::string googlePlayLeaderboardID;  ///< scene setting
    std::string gameCenterLeaderboardID;  ///< scene setting; an iOS build's
    std::string leaderboardIdToUse;
    bool isLogged = false;
    static inline engine::Ref<Leaderboard> instance;

    void initialize();
    void signIn();
    void reportScore(std::int64_t score);
    void showLeaderboard();

protected:
    void onCreate() override;
};
