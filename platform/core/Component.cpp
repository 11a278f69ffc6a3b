/*
 * Ties a component to its object and scene: accessors and routine calls are passed on to them, and
 * switching it on or off reaches the scene's hook dispatcher only when hooks are due.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace engine {

// Only the enabled flag is carried over; owner, list slots and lifecycle flags start at their
// defaults.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !isDestroyed();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Up to here only the flag has changed, which is all a template or a component not yet created
    // gets.
    if (!object_ || object_->isTemplate() || isDestroyed() || !created_) return;
    if (enabled && object_->activeInHierarchy())
        scene().hooks_.wake(*this);
    else if (!enabled)
        scene().hooks_.disable(*this);
}

RoutineHandle Component::startRoutine(Routine routine) { return scene().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineHandle handle) { scene().stopRoutine(handle); }
void Component::stopAllRoutines() { scene().stopRoutinesOf(*this); }

}  // namespace engine
