#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// Counts the colliders and rigid bodies switched on or off in a context, so that the physics system
/// looks at the scene's lists again only when one was.
struct BodyRoster {
    std::uint64_t changes = 0;
    static BodyRoster& current();
    static void changed() { ++current().changes; }
};

/// A body moved by forces in the X–Z plane (world Y is height and stays fixed).
class Rigidbody : public Component {
public:
    Vec3 velocity{0.0f};  ///< world units per second; y is always 0
    float mass = 1.0f;
    float drag = 0.0f;         ///< linear damping per second
    bool isKinematic = false;  ///< moved only by its transform, never by forces
    /// Adds a force (mass × units / s²) that acts through the next physics step.
    void addForce(const Vec3& force) { pendingForce += force; }
    Vec3 pendingForce{0.0f};

protected:
    void onEnable() override { BodyRoster::changed(); }
    void onDisable() override { BodyRoster::changed(); }
};

/// A contact volume. Triggers report the begin of a touch to both sides and never push.
class Collider : public Component {
public:
    bool isTrigger = true;
    Vec3 center{0.0f};  ///< offset in the object's local frame

protected:
    void onEnable() override { BodyRoster::changed(); }
    void onDisable() override { BodyRoster::changed(); }
};

/// A box in the object's local X–Z plane (size.y is ignored).
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f, 1.0f, 1.0f};
};

/// A circle in the play plane.
class CircleCollider : public Collider {
public:
    float radius = 0.5f;
};

}  // namespace engine
