/*
 * Copies an effect template into the scene at the given position, with the missile's template as
 * the plane's fallback.
 */
#include "game/effects/ExplosionSpawner.h"

#include "platform/core/Scene.h"

void ExplosionSpawner::SpawnExplosion(const engine::Vec3& position) { scene().copy(explosionEffect, position); }

void ExplosionSpawner::SpawnPlaneExplosion(const engine::Vec3& position) {
    scene().copy(planeExplosionEffect ? planeExplosionEffect : explosionEffect, position);
}
