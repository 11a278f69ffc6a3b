/*
 * Turns the player's touch into a pickup: the bonus leaves the icon list and the scene, then the
 * plane becomes invulnerable and a sound plays.
 */
#include "game/ImmortalityBonus.h"

#include "game/FollowIcons.h"
#include "game/Plane.h"
#include "game/SoundsManager.h"
#include "platform/core/Scene.h"

void ImmortalityBonus::onTriggerBegin(engine::SceneObject& other) {
    if (other.compareTag("Player")) PickUp();
}

void ImmortalityBonus::PickUp() {
    // A second touch after destruction must not grant the bonus again.
    if (object().isDestroyed()) return;
    DeleteItem();
    if (auto plane = Plane::instance) plane->TriggerInvulnerability();
    if (auto sounds = SoundsManager::instance) sounds->PlayPickupSound();
}

void ImmortalityBonus::DeleteItem() {
    if (auto icons = FollowIcons::instance) icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::bonus, object());
    scene().destroy(object());
}
