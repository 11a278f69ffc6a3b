/*
 * Compares the game state after each frame with the last to date a loss.
 */
#include "app/LossWatch.h"

#include "game/rules/VerdaxGameManager.h"

void LossWatch::afterFrame(std::int64_t frame) {
    const auto gm = VerdaxGameManager::instance;
    const bool flying = gm && gm->gameState == VerdaxGameManager::GameState::game;
    const bool lost = gm && gm->gameState == VerdaxGameManager::GameState::gameover;
    // Later gameover frames find flying_ already false, so the first one's number stays.
    if (flying_ && lost) deathFrame_ = frame;
    flying_ = flying;
}
