#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/BlockPool.h"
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
    const std::vector<Transform*>& children() const { return children_ ? *children_ : kNoChildren; }
    std::size_t childCount() const { return children().size(); }
    Transform* child(std::size_t i) const { return i < childCount() ? (*children_)[i] : nullptr; }
    /// Index among the parent's children (or among the scene's roots: 0).
    std::size_t siblingIndex() const;
    /// The topmost transform of this hierarchy.
    Transform& root();

    /// Reparents; with `keepWorld` the world position, rotation and scale stay as they are. A parent that is
    /// this transform or one of its descendants would make a loop: a fault of the caller (asserted; in
    /// release the transform stays put, with a warning).
    void setParent(Transform* parent, bool keepWorld = true);
    /// Whether `t` is this transform or lies below it.
    bool isAncestorOrSelf(const Transform* t) const;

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
    /// Cached: made again only when this transform's local values, its parent or the parent's matrix
    /// changed since it was last asked for, so the fields may still be written directly.
    const glm::mat4& localToWorld() const;
    /// Goes up by one each time `localToWorld` is made again (never 0): a change of the world frame.
    std::uint32_t worldVersion() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class ObjectStore;
    friend class SceneCopier;
    /// Leaves the parent's children without any hook or change of place (an object being freed).
    void unlinkFromParent();
    void forgetWorld();
    /// The world matrix and the values it was made from.
    struct WorldCache {
        VERDAX_POOLED_ALLOCATION
        Vec3 position{0.0f};
        Quat rotation = identityRotation();
        Vec3 scale{1.0f};
        const Transform* parent = nullptr;
        std::uint32_t parentVersion = 0;
        std::uint32_t version = 0;
        glm::mat4 matrix{1.0f};
    };
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    mutable std::unique_ptr<WorldCache> world_;  ///< made on first use: most transforms are never asked
    /// The list of children, made when the first one comes: most objects never have any (a cloud).
    std::vector<Transform*>& ownChildren();
    static inline const std::vector<Transform*> kNoChildren;
    std::unique_ptr<std::vector<Transform*>> children_;
};

}  // namespace engine
