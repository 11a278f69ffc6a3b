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

/// This object's frame, inverted once for the whole field: every cloud gets the same kind of pose in it
/// (turned flat, raised by one unit).
struct CloudsSpawner::Placement {
    engine::Vec3 centre;
    engine::Quat toParent;
    engine::Vec3 parentPosition;
    engine::Vec3 invScale;
    engine::Quat faceUp = engine::angleAxisDegrees(90.0f, engine::kRight);  // the picture facing up

    Placement(engine::Transform& parent, const engine::Vec3& around)
        : centre(around), toParent(glm::inverse(parent.rotation())), parentPosition(parent.position()) {
        const engine::Vec3 parentScale = parent.lossyScale();
        const auto safe = [](float v) { return v != 0.0f ? v : 1.0f; };
        invScale = {1.0f / safe(parentScale.x), 1.0f / safe(parentScale.y), 1.0f / safe(parentScale.z)};
    }

    /// A cloud of world rotation `rotation` and scale `scale`, at a random place of the field.
    void place(const engine::Quat& rotation, const engine::Vec3& scale, float radius, engine::Vec3& localPosition,
               engine::Quat& localRotation, engine::Vec3& localScale) const {
        localPosition = randomPlace(radius);
        localRotation = turned(rotation);
        localScale = scale * invScale;
    }
    /// A random place of the field, in this object's frame.
    engine::Vec3 randomPlace(float radius) const {
        const engine::Vec3 p = engine::Random::insideUnitSphere() * radius;
        const engine::Vec3 world = centre + engine::Vec3{p.x, 1.0f, p.z};
        return toParent * (world - parentPosition) * invScale;
    }
    /// The local rotation of a cloud of world rotation `rotation`, lying flat.
    engine::Quat turned(const engine::Quat& rotation) const { return glm::normalize(toParent * (rotation * faceUp)); }
};

void CloudsSpawner::SpawnClouds() {
    if (cloudsList.empty()) {
        engine::Log::warning(
            fmt::format("CloudsSpawner on '{}' has no cloud templates; the sky stays empty", object().name));
        return;
    }
    // Every template is chosen first and every place drawn after, as the field has always been drawn; the
    // places are drawn as the one call that makes the field comes to each cloud.
    std::vector<engine::SceneObject*> chosen;
    chosen.reserve(static_cast<std::size_t>(std::max(0, numberOfCloudsToSpawnEachTime)));
    const auto count = static_cast<std::int32_t>(cloudsList.size());
    int missing = 0;
    for (std::int32_t i = 0; i < numberOfCloudsToSpawnEachTime; ++i) {
        engine::SceneObject* cloud = cloudsList[static_cast<std::size_t>(engine::Random::range(0, count))].get();
        if (cloud)
            chosen.push_back(cloud);
        else
            ++missing;
    }
    if (missing > 0)
        engine::Log::warning(
            fmt::format("CloudsSpawner on '{}' left out {} clouds whose template is missing", object().name, missing));
    const Placement placement(transform(), craftPosition());
    const engine::Quat flat = placement.turned(engine::identityRotation());  // a copy stands at the origin, not turned
    const auto poseOf = [&](std::size_t, const engine::SceneObject& source) {
        return engine::Scene::FlatPose{placement.randomPlace(cloudsSpawnRadius), flat,
                                       source.transform().localScale * placement.invScale};
    };
    std::vector<engine::Ref<engine::SceneObject>> clouds;
    scene().copyFlat(chosen, object(), poseOf, clouds);
    lastSpawnedCloudsCompound = std::move(clouds);
}

void CloudsSpawner::MoveCloudsInACircle(const std::vector<engine::Ref<engine::SceneObject>>& clouds) {
    engine::Transform& parent = transform();
    const Placement placement(parent, craftPosition());
    for (const auto& ref : clouds) {
        engine::SceneObject* cloud = ref.get();
        if (!cloud) continue;
        engine::Transform& t = cloud->transform();
        const engine::Quat rotation = t.rotation();
        const engine::Vec3 scale = t.lossyScale();
        t.setParent(&parent, false);
        placement.place(rotation, scale, cloudsSpawnRadius, t.localPosition, t.localRotation, t.localScale);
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
