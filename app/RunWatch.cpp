/*
 * Follows the game state frame by frame to note where a run starts, where the plane was last lost
 * and when the run is truly over. A revived run stays open and keeps its first start frame.
 */
#include "app/RunWatch.h"

#include "game/rules/VerdaxGameManager.h"

bool RunWatch::afterFrame(std::int64_t frame) {
    using State = VerdaxGameManager::GameState;
    const auto gm = VerdaxGameManager::instance;
    const State state = gm ? gm->gameState : State::menu;
    const bool flying = state == State::game;
    if (flying && !runOpen_) {
        runOpen_ = true;
        runStart_ = frame;
    }
    // Needs the previous frame's flying_, so it must precede the update below.
    if (flying_ && state == State::gameover) deathFrame_ = frame;
    flying_ = flying;
    if (!runOpen_) return false;
    if (state == State::menu || state == State::shop) {
        runOpen_ = false;  // left before its end
        return false;
    }
    // gm is set here, since a missing manager counts as menu and has returned above.
    const bool ended = state == State::gameover && !gm->runEndPending() && !gm->oneMoreChanceOffered();
    if (ended) runOpen_ = false;
    return ended;
}
