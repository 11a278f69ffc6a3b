#include "game/TargetFollow.h"

#include "game/Plane.h"
#include "platform/core/Time.h"

void TargetFollow::onFixedStep() {
    if (auto* target = targetToFollow.get()) {
        lockedBefore_ = true;
        const engine::Vec3 desired = target->transform().position() - offset;
        transform().setPosition(engine::lerpClamped(transform().position(), desired, kLag * engine::Time::deltaTime()));
        return;
    }
    const auto plane = Plane::instance;
    if (!plane) return;  // no craft: try again next step
    targetToFollow = plane->object().ref();
    // A later plane (a run started without a reload) is framed as the first one was, not from where the
    // camera stopped when the old one exploded.
    if (!lockedBefore_) offset = plane->transform().position() - transform().position();
    lockedBefore_ = true;
}
