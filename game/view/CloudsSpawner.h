#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

/// The cloud field around the plane: scattered once, then moved as a whole with the plane whenever the
/// plane has flown far enough from where the field was last centred.
class CloudsSpawner : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> cloudsList;  ///< cloud templates
    std::int32_t numberOfCloudsToSpawnEachTime = 35000;        ///< (fixed)
    float maxDistanceToSpawnNewClouds = 500.0f;                ///< (fixed)
    float cloudsSpawnRadius = 800.0f;                          ///< (fixed)
    std::vector<engine::Ref<engine::SceneObject>> lastSpawnedCloudsCompound;

    void SpawnClouds();
    void MoveCloudsInACircle(const std::vector<engine::Ref<engine::SceneObject>>& clouds);
    void MoveCloudsCompound();
    engine::Routine CloudSpawnerRoutine();

protected:
    void onCreate() override;

private:
    /// Where clouds go in this object's frame: scattered around the craft, lying flat.
    struct Placement;
    engine::Vec3 craftPosition() const;
};
