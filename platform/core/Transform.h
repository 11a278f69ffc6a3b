#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, relative to its parent, and its ordered children.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vec3 localPosition{0.0f};
    Quat localRotation = identityRotation();
    Vec3 localScale{1.0f};

    SceneObject& object() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// Index among the parent's children (or among the scene's roots: 0).
    std::size_t siblingIndex() const;
    /// The topmost transform of this hierarchy.
    Transform& root();

    /// Reparents; with `keepWorld` the world position, rotation and scale stay as they are.
    void setParent(Transform* parent, bool keepWorld = true);

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    /// Product of the local scales up the hierarchy (per axis; rotation is not taken into account).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    /// Rotates about an axis of the object's own frame (`local`) or of the world.
    void rotate(const Vec3& axis, float degrees, bool local = true);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    /// Local-to-world point and direction transforms.
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    glm::mat4 localToWorld() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class ObjectStore;
    friend class SceneCopier;
    /// Leaves the parent's children without any hook or change of place (an object being freed).
    void unlinkFromParent();
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
