#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

/// The maker of the player's plane: a copy of its template, at the origin or where a run goes on.
class PlayerManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> planeToSpawn;  ///< template of the player's plane
    static inline engine::Ref<PlayerManager> instance;

    /// A copy of the template at the world origin, with the template's own rotation.
    void SpawnNewPlane();
    /// A copy of the template at a given place and heading (a run that goes on where its plane was lost).
    void SpawnPlaneAt(const engine::Vec3& position, const engine::Quat& rotation);

protected:
    void onCreate() override;
};
