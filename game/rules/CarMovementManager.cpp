#include "game/rules/CarMovementManager.h"

#include <algorithm>

#include "game/rules/GameEventsCollection.h"
#include "game/steering/SteeringWheel.h"
#include "platform/core/Time.h"

void CarMovementManager::onCreate() {
    instance = engine::Ref<CarMovementManager>(this);
    wheel = SteeringWheel::instance;
    // The camera starts following the new plane. Its follow only shows the run and sits in a part above
    // the flight model, so it is switched on as the component it is.
    if (auto events = GameEventsCollection::instance)
        if (auto follow = engine::Ref<engine::Component>::fromHandle(events->cameraTargetFollow.handle()))
            follow->setEnabled(true);
}

void CarMovementManager::onFixedStep() {
    if (!SteeringWheel::instance) return;  // no wheel yet: the plane waits where it was made
    if (!wheel) {
        wheel = SteeringWheel::instance;
        return;
    }
    if (auto* particles = tireParticles.get()) particles->setActive(true);
    currentAngle = std::clamp(wheel->wheelAngle, -kMaxWheelAngle, kMaxWheelAngle);
    const float dt = engine::Time::deltaTime();
    transform().rotate(engine::kUp, currentAngle * sensivityModifier * dt);
    transform().translate(transform().forward() * speed * dt * kForwardFactor);
}
