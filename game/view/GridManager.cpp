#include "game/view/GridManager.h"

#include "game/rules/Plane.h"
#include "platform/core/Time.h"

void GridManager::onFixedStep() {
    const auto plane = Plane::instance;
    if (!plane) return;
    engine::Transform& craft = plane->transform();
    if (!referenceTransform) {
        referenceTransform = plane->object().ref();
        // A later plane gets the ground where the first one had it, not where the old one left it.
        if (!lockedBefore_) offsetPosition = transform().position() - craft.position();
        lockedBefore_ = true;
    }
    transform().setPosition(craft.position() + offsetPosition);
    if (!gridMaterial) return;
    const engine::Vec3 f = craft.forward();
    const engine::Vec2 step = engine::Vec2{-f.x, -f.z} * (engine::Time::deltaTime() * movementSpeedOffset);
    gridMaterial->setTextureOffset("_MainTex", gridMaterial->getTextureOffset("_MainTex") + step);
}
