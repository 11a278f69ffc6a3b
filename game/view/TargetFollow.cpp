#include "game/view/TargetFollow.h"

#include "game/rules/Plane.h"
#include "platform/core/Time.h"
#include "platform/render/MotionInterpolator.h"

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
    // A later plane (a run started without a reload, a run given one more chance) is framed as the first
    // one was, from its first frame: the camera does not swoop over from where the old one exploded.
    if (lockedBefore_) {
        transform().setPosition(plane->transform().position() - offset);
        engine::MotionInterpolator::jumped(transform());  // drawn there at once, not on the way
    } else {
        offset = plane->transform().position() - transform().position();
    }
    lockedBefore_ = true;
}
