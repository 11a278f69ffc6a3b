/*
 * Contact with an object tagged as the player takes the bonus off its list and out of the scene,
 * then starts the plane's protection and the pickup sound.
 */
#include "game/rules/ImmortalityBonus.h"

#include "game/rules/FollowIcons.h"
#include "game/rules/Plane.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Scene.h"

void ImmortalityBonus::onTriggerBegin(engine::SceneObject& other) {
    if (other.compareTag("Player")) PickUp();
}

void ImmortalityBonus::PickUp() {
    // A second contact with a bonus already taken must not protect or sound again.
    if (object().isDestroyed()) return;
    DeleteItem();
    if (auto plane = Plane::instance) plane->TriggerInvulnerability();
    if (auto sounds = SoundsManager::instance) sounds->PlayPickupSound();
}

void ImmortalityBonus::DeleteItem() {
    if (auto icons = FollowIcons::instance) icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::bonus, object());
    scene().destroy(object());
}
