#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/Scene.h"

namespace engine {

/// Steps every collider and rigid body of the scene on Box2D, in the play plane (world X–Z is Box2D x–y,
/// one world unit is one metre). Objects with a Rigidbody are moved by their velocity and forces and written
/// back to their transforms; every other collider follows its transform. Each trigger contact that begins is
/// handed to `Scene::dispatchTriggerBegin` after the step, so both sides hear of it.
///
/// While every collider is a trigger, no body is ever solved: the bodies are integrated and their triggers
/// tested on a world made for that (`TriggerWorld`), with the same numbers and the same order of contacts
/// as a full Box2D world. Once a solid collider comes into play the scene gets a full world.
class PhysicsSystem : public FrameSystem {
public:
    enum class Kind {
        fitting,    ///< the trigger world while every collider is a trigger, else a full world
        fullWorld,  ///< a full Box2D world whatever the scene holds (to compare the two)
    };
    explicit PhysicsSystem(Kind kind = Kind::fitting);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void physicsStep(Scene& scene, float dt) override;
    void beforeReload(Scene& scene) override;

    /// Bodies alive in the physics world (for tests and reports).
    std::size_t bodyCount() const;
    /// Contacts that began during the last step.
    std::size_t lastContactCount() const;
    /// A full world steps the scene: one of its colliders is solid, or it was asked for.
    bool solvesBodies() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
