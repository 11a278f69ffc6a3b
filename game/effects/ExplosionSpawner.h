#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

/// The maker of explosions: creates the explosion effect wherever a missile or the plane explodes.
class ExplosionSpawner : public engine::Component {
public:
    static inline engine::Ref<ExplosionSpawner> instance;
    engine::Ref<engine::SceneObject> explosionEffect;  ///< template of the effect
    /// Template of the plane's own, larger explosion; absent: the plane explodes as a missile does.
    engine::Ref<engine::SceneObject> planeExplosionEffect;

    void SpawnExplosion(const engine::Vec3& position);
    void SpawnPlaneExplosion(const engine::Vec3& position);

protected:
    void onCreate() override { instance = engine::Ref<ExplosionSpawner>(this); }
};
