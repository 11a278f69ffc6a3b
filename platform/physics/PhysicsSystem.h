#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/Scene.h"

namespace engine {

/// Steps every collider and rigid body of the scene on Box2D, in the play plane (world X–Z is Box2D x–y,
/// one world unit is one metre). Objects with a Rigidbody are moved by their velocity and forces and written
/// back to their transforms; every other collider follows its transform. Each trigger contact that begins is
/// handed to `Scene::dispatchTriggerBegin` after the step, so both sides hear of it.
class PhysicsSystem : public FrameSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void physicsStep(Scene& scene, float dt) override;
    void beforeReload(Scene& scene) override;

    /// Bodies alive in the physics world (for tests and reports).
    std::size_t bodyCount() const;
    /// Contacts that began during the last step.
    std::size_t lastContactCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
