#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

/// A homing missile: turns its nose towards the plane each frame, is pushed along it each physics step,
/// and explodes on touching the plane or another missile (the latter scores).
class Missile : public engine::Component {
public:
    float steeringPower = 3.0f;     ///< greatest turn rate of the nose, radians per second (tunable)
    float SpeedMultiplier = 20.0f;  ///< forward force applied each physics step (tunable)
    engine::Ref<engine::Rigidbody> rigid;
    float suicideTime = 30.0f;  ///< seconds before the timed self-destruction, which nothing starts (fixed)
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::BoxCollider> collider;
    bool suicided = false;     ///< the timed self-destruction has begun; the missile no longer steers
    float maxVelocity = 7.5f;  ///< cap on the body's speed, world units per second (tunable)
    /// Seconds the player has had it in sight without a break, on screen or pointed at by its edge arrow;
    /// kept by the view, read when it hits the plane.
    float inSightSeconds = 0.0f;

    void RotateMissile();
    void MoveMissile();
    void Explode();
    void DeleteItem();
    void RemoveFromlist();
    void Suicide();
    engine::Routine SuicideRoutine();
    engine::Routine SelfDestroyRoutine();

protected:
    void onCreate() override;
    void onUpdate() override;
    void onFixedStep() override;
    void onTriggerBegin(engine::SceneObject& other) override;
};
