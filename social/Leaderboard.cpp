/*
 * Keeps one leaderboard alive across scene reloads, fixes the id that scores and the leaderboard
 * screen use, and notes the sign-in answer.
 */
#include "social/Leaderboard.h"

#include "platform/core/Scene.h"
#include "platform/services/GamesServices.h"

void Leaderboard::onCreate() {
    // A second board removes itself before it can activate the service or sign in again.
    if (instance) {
        scene().destroy(object());
        return;
    }
    object().keepAcrossReloads();
    instance = engine::Ref<Leaderboard>(this);
    initialize();
    signIn();
}

void Leaderboard::initialize() {
    engine::GamesServices::activate();
    leaderboardIdToUse = googlePlayLeaderboardID;
}

void Leaderboard::signIn() {
    // The answer may come after the board is gone, so it holds a handle, not a pointer.
    const engine::Handle self = handle();
    engine::GamesServices::authenticate([self](bool ok) {
        if (auto* board = engine::Ref<Leaderboard>::fromHandle(self).get()) board->isLogged = ok;
    });
}

void Leaderboard::reportScore(std::int64_t score) {
    engine::GamesServices::reportScore(score, leaderboardIdToUse, [](bool) {});  // the answer is not needed
}

void Leaderboard::showLeaderboard() { engine::GamesServices::showLeaderboard(leaderboardIdToUse); }
