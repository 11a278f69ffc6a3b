/*
 * Flies the plane: each fixed step turns it by the wheel's clamped angle, then moves it along its
 * nose. Other classes reach it through the shared instance, set on creation, when the camera's
 * follower is also switched on.
 */
#include "game/CarMovementManager.h"

#include <algorithm>

#include "game/GameEventsCollection.h"
#include "game/SteeringWheel.h"
#include "game/TargetFollow.h"
#include "platform/core/Time.h"

void CarMovementManager::onCreate() {
    instance = engine::Ref<CarMovementManager>(this);
    wheel = SteeringWheel::instance;
    // The camera starts following the new plane.
    if (auto events = GameEventsCollection::instance)
        if (auto follow = events->cameraTargetFollow) follow->setEnabled(true);
}

void CarMovementManager::onFixedStep() {
    if (!SteeringWheel::instance) return;  // no wheel yet: the plane waits where it was made
    // A wheel that appeared after the plane is only picked up in this step; flying starts with the
    // next.
    if (!wheel) {
        wheel = SteeringWheel::instance;
        return;
    }
    if (auto* particles = tireParticles.get()) particles->setActive(true);
    currentAngle = std::clamp(wheel->wheelAngle, -kMaxWheelAngle, kMaxWheelAngle);
    const float dt = engine::Time::deltaTime();
    transform().rotate(engine::kUp, currentAngle * sensivityModifier * dt);
    // Moving after the turn uses this step's new heading.
    transform().translate(transform().forward() * speed * dt * kForwardFactor);
}
