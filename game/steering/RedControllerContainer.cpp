/*
 * Measures the finger's direction from the ring's centre in screen pixels and applies it as a z
 * rotation. A finger straight above the centre gives 90 degrees; `RedController` relies on this
 * for its rim position.
 */
#include "game/steering/RedControllerContainer.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

void RedControllerContainer::onCreate() { instance = engine::Ref<RedControllerContainer>(this); }

void RedControllerContainer::onUpdate() {
    auto* cam = camera.get();
    if (!cam) return;
    const engine::Vec3 s = cam->worldToScreenPoint(transform().position());
    const engine::Vec2 v = engine::Input::pointerPosition() - engine::Vec2(s);
    transform().setRotation(engine::eulerDegrees({0.0f, 0.0f, std::atan2(v.y, v.x) * engine::kRad2Deg}));
}
