#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

/// A spawner of items around the plane: places copies of its templates on a circle around it, on a period during a run,
/// or on request.
class SpawnInPlaneRadius : public engine::Component {
public:
    enum class ObjectTypeSpawn : std::int32_t { missiles = 0, points = 1, bonus = 2 };

    std::vector<engine::Ref<engine::SceneObject>> missiles;  ///< templates when the kind is missiles
    std::vector<engine::Ref<engine::SceneObject>> points;
    std::vector<engine::Ref<engine::SceneObject>> bonus;
    float spawnSecondsOffset = 2.0f;  ///< delay between a tick (or a pickup) and the item's creation (tunable)
    float spawnRadius = 15.0f;        ///< distance from the plane at which items appear (tunable)
    float secondsToSpawn = 5.0f;      ///< period of the periodic routine (tunable)
    ObjectTypeSpawn objectTypeSpawn = ObjectTypeSpawn::missiles;
    bool spawnWhenTaken = false;  ///< no period: items come only on request (tunable)
    bool spawnAtStart = true;     ///< one item is requested, with no delay, when the spawner starts (tunable)

    void CallSpawnItem(float offset);
    engine::Routine spawnItemRoutine();
    engine::Routine SpawnItem(float offsetTime);

protected:
    void onCreate() override;

private:
    /// `SpawnItem`; `startRequest` marks the spawner's own request at its start, which a run that holds its
    /// first missile back delays instead of skipping.
    engine::Routine spawnItem(float offsetTime, bool startRequest);
    /// Waits out the difficulty's hold on a run's first missile; false when the item is to be skipped.
    bool missileHeldBack(bool startRequest) const;
    /// Seconds between two ticks of the periodic routine, as the difficulty in play sets it for missiles.
    float period() const;
    const std::vector<engine::Ref<engine::SceneObject>>& templates() const;
    /// The template to copy, or absent (after one warning naming this spawner) when the scene set it up wrong.
    engine::Ref<engine::SceneObject> pickTemplate();
};

const char* toString(SpawnInPlaneRadius::ObjectTypeSpawn kind);
