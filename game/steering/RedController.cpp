/*
 * Places the knob each frame from the pointer, working in world space inside the ring and in the
 * ring's local space beyond it. The second case relies on `RedControllerContainer` turning the
 * ring towards the finger.
 */
#include "game/steering/RedController.h"

#include "game/steering/RedControllerContainer.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

void RedController::onCreate() {
    // Must be read before the knob is centred, which may change its world position.
    originalPosition = transform().position();
    transform().localPosition = engine::Vec3{0.0f};
}

void RedController::onDisable() { transform().localPosition = engine::Vec3{0.0f}; }

void RedController::onUpdate() {
    if (!engine::Input::pointerHeld()) {
        transform().localPosition = engine::Vec3{0.0f};
        return;
    }
    const auto container = RedControllerContainer::instance;
    auto* cam = container ? container->camera.get() : nullptr;
    engine::Transform* ring = transform().parent();
    if (!cam || !ring) return;
    const engine::Vec2 pointer = engine::Input::pointerPosition();
    // The ring's own depth puts the unprojected finger at the same distance from the camera as the
    // ring.
    const float depth = cam->worldToScreenPoint(ring->position()).z;
    const engine::Vec3 f = cam->screenToWorldPoint({pointer.x, pointer.y, depth});
    const float r = maxX * transform().root().localScale.x;
    const engine::Vec3 centre = ring->position();
    // Beyond the radius, a fixed offset along local x is enough, because the ring's rotation
    // supplies the direction.
    if (glm::length(engine::Vec2(f) - engine::Vec2(centre)) <= r)
        transform().setPosition({f.x, f.y, originalPosition.z});
    else
        transform().localPosition = engine::Vec3{maxX, 0.0f, 0.0f};
}
