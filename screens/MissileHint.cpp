/*
 * Shows a hint panel at most once per activation, moving one way from waiting to shown to done.
 * Each update compares the run's state, the distance of the spawned missiles and the score pop-up,
 * and switches the panel only when the stage changes. Enabling the component is what starts the
 * cycle again.
 */
#include "screens/MissileHint.h"

#include <glm/geometric.hpp>

#include "game/effects/Plus10Text.h"
#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Log.h"

void MissileHint::onEnable() {
    const ScoreHandler* score = ScoreHandler::instance.get();
    // The run is counted as it starts, before this screen comes up: the first run reads 1.
    const bool newcomer = score && score->numberOfGames <= firstRuns;
    // With `firstRuns` at 3, runs 1 to 3 wait for a missile and run 4 goes straight to done; so
    // does a missing score handler.
    stage_ = newcomer ? Stage::waiting : Stage::done;
    setShown(false);
}

bool MissileHint::missileNear() const {
    const auto craft = CarMovementManager::instance;
    const auto icons = FollowIcons::instance;
    if (!craft || !icons) return false;
    const engine::Vec3 plane = craft->transform().position();
    // Measured from the root of each sprite's hierarchy, not the sprite itself. Empty entries are
    // skipped, and a missile at exactly `nearDistance` does not count yet.
    for (const auto& sprite : icons->SpawnedMissile)
        if (sprite && glm::distance(sprite->transform().root().position(), plane) < nearDistance) return true;
    return false;
}

// The score pop-up comes up exactly when two missiles meet.
bool MissileHint::pairMet() {
    const Plus10Text* popup = Plus10Text::instance.get();
    return popup && popup->text && popup->text->enabled();
}

void MissileHint::setShown(bool shown) {
    if (auto* p = panel.get(); p && p->activeSelf() != shown) p->setActive(shown);
}

void MissileHint::onUpdate() {
    const auto gm = VerdaxGameManager::instance;
    const bool inRun = gm && gm->gameState == VerdaxGameManager::GameState::game;
    // The missile loop comes after the cheap checks, so it runs only while waiting in a run. A
    // pop-up already on screen merely delays the hint: the stage stays at waiting.
    if (stage_ == Stage::waiting && inRun && missileNear() && !pairMet()) {
        stage_ = Stage::shown;
        setShown(true);
        engine::Log::info("Hint shown: Lead the missiles into each other");
    } else if (stage_ == Stage::shown && (pairMet() || !inRun)) {
        stage_ = Stage::done;
        setShown(false);
    }
}
