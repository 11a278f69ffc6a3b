#include "game/view/CloudsSpawner.h"

#include <fmt/format.h>

#include "game/rules/CarMovementManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

void CloudsSpawner::onCreate() {
    SpawnClouds();
    startRoutine(CloudSpawnerRoutine());
}

engine::Vec3 CloudsSpawner::craftPosition() const {
    const auto craft = CarMovementManager::instance;
    return craft ? craft->transform().position() : transform().position();
}

void CloudsSpawner::SpawnClouds() {
    if (cloudsList.empty()) {
        engine::Log::warning(
            fmt::format("CloudsSpawner on '{}' has no cloud templates; the sky stays empty", object().name));
        return;
    }
    std::vector<engine::Ref<engine::SceneObject>> clouds;
    clouds.reserve(static_cast<std::size_t>(std::max(0, numberOfCloudsToSpawnEachTime)));
    const auto count = static_cast<std::int32_t>(cloudsList.size());
    for (std::int32_t i = 0; i < numberOfCloudsToSpawnEachTime; ++i) {
        const auto& chosen = cloudsList[static_cast<std::size_t>(engine::Random::range(0, count))];
        if (auto cloud = scene().copy(chosen, engine::Vec3{0.0f}, engine::identityRotation())) clouds.push_back(cloud);
    }
    MoveCloudsInACircle(clouds);
    lastSpawnedCloudsCompound = std::move(clouds);
}

void CloudsSpawner::MoveCloudsInACircle(const std::vector<engine::Ref<engine::SceneObject>>& clouds) {
    const engine::Vec3 centre = craftPosition();
    // Every cloud gets the same pose relative to this object (turned flat, raised by one unit), so the
    // parent's frame is inverted once instead of once per cloud.
    engine::Transform& parent = transform();
    const engine::Quat toParent = glm::inverse(parent.rotation());
    const engine::Vec3 parentPosition = parent.position();
    const engine::Vec3 parentScale = parent.lossyScale();
    const auto safe = [](float v) { return v != 0.0f ? v : 1.0f; };
    const engine::Vec3 invScale{1.0f / safe(parentScale.x), 1.0f / safe(parentScale.y), 1.0f / safe(parentScale.z)};
    const engine::Quat faceUp = engine::angleAxisDegrees(90.0f, engine::kRight);  // the picture facing up
    for (const auto& ref : clouds) {
        engine::SceneObject* cloud = ref.get();
        if (!cloud) continue;
        const engine::Vec3 p = engine::Random::insideUnitSphere() * cloudsSpawnRadius;
        engine::Transform& t = cloud->transform();
        const engine::Quat flat = t.rotation() * faceUp;
        const engine::Vec3 world = centre + engine::Vec3{p.x, 1.0f, p.z};
        const engine::Vec3 scale = t.lossyScale();
        t.setParent(&parent, false);
        t.localPosition = toParent * (world - parentPosition) * invScale;
        t.localRotation = glm::normalize(toParent * flat);
        t.localScale = scale * invScale;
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
        if (glm::length(now - centre) > maxDistanceToSpawnNewClouds) {
            centre = now;
            MoveCloudsCompound();
        }
    }
}
