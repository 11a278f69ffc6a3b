/*
 * Scatters copies of random cloud templates around the craft once, then keeps that one field near
 * it. The clouds become children of the spawner, so a routine that checks the craft's distance at
 * the end of each frame can shift them all by moving the spawner alone. No clouds are made after
 * creation.
 */
#include "game/CloudsSpawner.h"

#include "game/CarMovementManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <fmt/format.h>

void CloudsSpawner::onCreate() {
    SpawnClouds();
    startRoutine(CloudSpawnerRoutine());
}

// Falls back to the spawner's own position while there is no craft, so callers need no check.
engine::Vec3 CloudsSpawner::craftPosition() const {
    const auto craft = CarMovementManager::instance;
    return craft ? craft->transform().position() : transform().position();
}

void CloudsSpawner::SpawnClouds() {
    if (cloudsList.empty()) {
        engine::Log::warning(fmt::format("CloudsSpawner on '{}' has no cloud templates; the sky stays empty", object().name));
        return;
    }
    std::vector<engine::Ref<engine::SceneObject>> clouds;
    clouds.reserve(static_cast<std::size_t>(std::max(0, numberOfCloudsToSpawnEachTime)));
    const auto count = static_cast<std::int32_t>(cloudsList.size());
    for (std::int32_t i = 0; i < numberOfCloudsToSpawnEachTime; ++i) {
        // The upper bound has to be exclusive here, as count itself is no valid index.
        const auto& chosen = cloudsList[static_cast<std::size_t>(engine::Random::range(0, count))];
        if (auto cloud = scene().copy(chosen, engine::Vec3{0.0f}, engine::identityRotation())) clouds.push_back(cloud);
    }
    MoveCloudsInACircle(clouds);
    lastSpawnedCloudsCompound = std::move(clouds);
}

void CloudsSpawner::MoveCloudsInACircle(const std::vector<engine::Ref<engine::SceneObject>>& clouds) {
    const engine::Vec3 centre = craftPosition();
    for (const auto& ref : clouds) {
        engine::SceneObject* cloud = ref.get();
        if (!cloud) continue;
        // Only x and z are used, which flattens the random point in the ball onto the flying
        // plane.
        const engine::Vec3 p = engine::Random::insideUnitSphere() * cloudsSpawnRadius;
        engine::Transform& t = cloud->transform();
        t.setPosition(centre + engine::Vec3{p.x, 0.0f, p.z});
        t.rotate(engine::kRight, 90.0f);  // the picture lies flat, facing up
        t.translate(engine::Vec3{0.0f, 1.0f, 0.0f});
        t.setParent(&transform(), true);
    }
}

void CloudsSpawner::MoveCloudsCompound() { transform().setPosition(craftPosition()); }

engine::Routine CloudsSpawner::CloudSpawnerRoutine() {
    engine::Vec3 centre = craftPosition();
    while (true) {
        co_await engine::EndOfFrame{};
        // With no craft the field waits for the next one (a run started without a reload) instead of
        // freezing where the last one exploded.
        const auto craft = CarMovementManager::instance;
        if (!craft) continue;
        const engine::Vec3 now = craft->transform().position();
        // Distance is measured from the last recentring, not from the last frame: with a limit of
        // 50, a craft 49 away changes nothing and one 51 away brings the field over and restarts
        // the count there.
        if (glm::length(now - centre) > maxDistanceToSpawnNewClouds) {
            centre = now;
            MoveCloudsCompound();
        }
    }
}
