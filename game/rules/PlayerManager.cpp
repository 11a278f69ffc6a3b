/*
 * Creates planes by copying one template: at the origin when the manager itself is created, and
 * later on request there or at a given place and heading. Neither spawning method removes an
 * earlier plane.
 */
#include "game/rules/PlayerManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void PlayerManager::onCreate() {
    instance = engine::Ref<PlayerManager>(this);
    SpawnNewPlane();  // a plane exists from the moment the scene is loaded
}

void PlayerManager::SpawnNewPlane() {
    // A missing template costs only the plane: the warning is logged and the caller carries on.
    if (!planeToSpawn) {
        engine::Log::warning("PlayerManager has no plane template; no plane was created");
        return;
    }
    scene().copy(planeToSpawn, engine::Vec3{0.0f});
}

void PlayerManager::SpawnPlaneAt(const engine::Vec3& position, const engine::Quat& rotation) {
    if (!planeToSpawn) {
        engine::Log::warning("PlayerManager has no plane template; no plane was created");
        return;
    }
    scene().copy(planeToSpawn, position, rotation);
}
