/*
 * Turns the plane's touch into a reward: the coin leaves the field and the indicators, then the
 * score, the coin spawner and the sound are told, each only if present.
 */
#include "game/rules/Point.h"

#include "game/rules/FollowIcons.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/SpawnerManager.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Scene.h"

void Point::onTriggerBegin(engine::SceneObject& other) {
    if (other.compareTag("Player")) PickUp();
}

void Point::PickUp() {
    if (object().isDestroyed()) return;  // taken once
    DeleteItem();
    if (auto score = ScoreHandler::instance) {
        score->increaseSpecialPoints(1);
        score->increaseScore(10);
    }
    if (auto manager = SpawnerManager::instance)
        if (auto spawner = manager->coinspawner) spawner->CallSpawnItem(spawner->spawnSecondsOffset);
    if (auto sounds = SoundsManager::instance) sounds->PlayPointSound();
}

void Point::DeleteItem() {
    // The indicators drop the coin while the object is still there to identify it.
    if (auto icons = FollowIcons::instance) icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::points, object());
    scene().destroy(object());
}
