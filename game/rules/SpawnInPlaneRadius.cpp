/*
 * Places missiles, coins or bonuses on a flat circle around the plane. Requests come from the
 * periodic loop, from the spawner's own start or from a caller such as a taken coin, and all end
 * in one routine. That routine waits for a run and for the delay, applies the difficulty's hold on
 * missiles, picks and checks a template, copies it and hands the copy to the indicators. Run state
 * and run time are read anew after the waits, since either may have changed.
 */
#include "game/rules/SpawnInPlaneRadius.h"

#include <fmt/format.h>

#include <glm/gtx/norm.hpp>

#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/ImmortalityBonus.h"
#include "game/rules/Missile.h"
#include "game/rules/Point.h"
#include "game/rules/Timer.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/settings/Difficulty.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

namespace {
bool inRun() {
    const auto gm = VerdaxGameManager::instance;
    return gm && gm->gameState == VerdaxGameManager::GameState::game;
}

// Without a timer the run counts as being at second 0, so a difficulty with a hold keeps missiles
// back.
float runSeconds() { return Timer::instance ? Timer::instance->timer : 0.0f; }
}  // namespace

const char* toString(SpawnInPlaneRadius::ObjectTypeSpawn kind) {
    switch (kind) {
        case SpawnInPlaneRadius::ObjectTypeSpawn::missiles:
            return "missiles";
        case SpawnInPlaneRadius::ObjectTypeSpawn::points:
            return "points";
        case SpawnInPlaneRadius::ObjectTypeSpawn::bonus:
            return "bonus";
    }
    // Reached only by a value outside the enumerators, for example one cast from a bad number.
    return "unknown";
}

void SpawnInPlaneRadius::onCreate() {
    if (!spawnWhenTaken) startRoutine(spawnItemRoutine());
    if (spawnAtStart) startRoutine(spawnItem(0.0f, true));
}

void SpawnInPlaneRadius::CallSpawnItem(float offset) { startRoutine(SpawnItem(offset)); }

engine::Routine SpawnInPlaneRadius::spawnItemRoutine() {
    while (true) {
        // The period is asked for again on each turn, so a change of difficulty takes effect from
        // the next wait, not in the middle of one.
        co_await engine::WaitSeconds{period()};
        // Each item gets its own routine, so its delay does not lengthen the period. A tick
        // outside a run is dropped rather than saved up.
        if (inRun()) startRoutine(SpawnItem(spawnSecondsOffset));
    }
}

float SpawnInPlaneRadius::period() const {
    if (objectTypeSpawn != ObjectTypeSpawn::missiles) return secondsToSpawn;
    // With the default 5 s, First flights' scale of 2.5 gives 12.5 s between missiles; from second
    // 60 of the run the scale is 1 again and the period 5 s.
    return secondsToSpawn *
           Difficulty::current().at(runSeconds()).missilePeriodScale;  // a gentler run sends fewer at once
}

const std::vector<engine::Ref<engine::SceneObject>>& SpawnInPlaneRadius::templates() const {
    switch (objectTypeSpawn) {
        case ObjectTypeSpawn::points:
            return points;
        case ObjectTypeSpawn::bonus:
            return bonus;
        case ObjectTypeSpawn::missiles:
            break;
    }
    return missiles;
}

engine::Ref<engine::SceneObject> SpawnInPlaneRadius::pickTemplate() {
    const auto& list = templates();
    const char* kind = toString(objectTypeSpawn);
    auto skip = [&](const std::string& why) {
        engine::Log::warning(fmt::format("spawner '{}' skipped a spawn of {}: {}", object().name, kind, why));
        return engine::Ref<engine::SceneObject>{};
    };
    // An empty list must be ruled out first, as the index drawn below is used without a bounds
    // check.
    if (list.empty()) return skip("its template list is empty");
    const std::int32_t index = engine::Random::range(0, static_cast<std::int32_t>(list.size()));
    engine::SceneObject* t = list[static_cast<std::size_t>(index)].get();
    if (!t) return skip(fmt::format("template {} is missing", index));
    // What the item needs to play its part: its rule, a contact volume, and a picture for the indicators.
    const char* missing = nullptr;
    // The template is checked before copying, so a wrongly built one costs a warning and a skipped
    // spawn instead of a half-working item in the scene.
    switch (objectTypeSpawn) {
        case ObjectTypeSpawn::missiles:
            if (!t->get<Missile>())
                missing = "Missile";
            else if (!t->get<engine::Rigidbody>())
                missing = "Rigidbody";
            break;
        case ObjectTypeSpawn::points:
            if (!t->get<Point>()) missing = "Point";
            break;
        case ObjectTypeSpawn::bonus:
            if (!t->get<ImmortalityBonus>()) missing = "ImmortalityBonus";
            break;
    }
    if (!missing && !t->get<engine::Collider>()) missing = "Collider";
    if (!missing && !t->getInChildren<engine::SpriteRenderer>(true)) missing = "SpriteRenderer";
    if (missing) return skip(fmt::format("template '{}' has no {}", t->name, missing));
    return list[static_cast<std::size_t>(index)];
}

engine::Routine SpawnInPlaneRadius::SpawnItem(float offsetTime) { return spawnItem(offsetTime, false); }

bool SpawnInPlaneRadius::missileHeldBack(bool startRequest) const {
    if (objectTypeSpawn != ObjectTypeSpawn::missiles) return false;
    const float hold = Difficulty::current().firstMissileSeconds;
    // A periodic missile due inside the hold is skipped: the held start request is the run's first.
    return runSeconds() < hold && !startRequest;
}

engine::Routine SpawnInPlaneRadius::spawnItem(float offsetTime, bool startRequest) {
    while (!inRun()) co_await engine::EndOfFrame{};
    // The delay starts only once a run is on, so a request made in the menu does not use it up
    // there.
    co_await engine::WaitSeconds{offsetTime};
    // Judged after the delay, by when the item would appear. With a 6 s hold and a 2 s delay, a
    // tick at second 3 is dropped at second 5, while one at second 5 goes through at second 7.
    if (missileHeldBack(startRequest)) co_return;
    // Among missiles still inside the hold, only the start request gets this far; it waits frame
    // by frame until the hold is over.
    if (objectTypeSpawn == ObjectTypeSpawn::missiles)
        while (inRun() && runSeconds() < Difficulty::current().firstMissileSeconds) co_await engine::EndOfFrame{};
    engine::Vec3 offset = engine::Random::onUnitSphere();
    offset.y = 0.0f;
    // Flattening shortens the vector, so it is normalized again: (0.6, 0.8, 0) becomes (0.6, 0,
    // 0), then (1, 0, 0), and with radius 15 the offset is (15, 0, 0). A vector pointing straight
    // up flattens to zero, which cannot be normalized; the item then appears at the plane itself.
    offset = glm::length2(offset) > 0.0f ? glm::normalize(offset) * spawnRadius : engine::Vec3{0.0f};
    // Looked up after the waits, so the circle is centred on where the plane is now; with no plane
    // nothing is spawned.
    const auto craft = CarMovementManager::instance;
    if (!craft) co_return;
    const engine::Vec3 position = craft->transform().position() + offset;
    const engine::Ref<engine::SceneObject> chosen = pickTemplate();
    if (!chosen) co_return;
    const engine::Ref<engine::SceneObject> item = scene().copy(chosen, position, engine::identityRotation());
    auto icons = FollowIcons::instance;
    if (!item || !icons) co_return;
    switch (objectTypeSpawn) {
        case ObjectTypeSpawn::missiles:
            icons->AssignLastMissile(*item);
            break;
        case ObjectTypeSpawn::points:
            icons->AssignLastPoint(*item);
            break;
        case ObjectTypeSpawn::bonus:
            icons->AssignLastBonus(*item);
            break;
    }
}
