/*
 * Keeps a tree of positions, rotations and scales and converts between local and world space.
 * Queries for world position, rotation and scale walk up the parents at each call, while
 * localToWorld keeps a matrix per transform and compares the values it was made from to see
 * whether it still holds. setParent and unlinkFromParent change both sides of a link: the child's
 * parent pointer and the parent's list of children.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::isAncestorOrSelf(const Transform* t) const {
    // Climbs from `t` towards the root, so the cost is the depth of `t`. Null gives false, which
    // lets setParent accept a null parent.
    for (; t; t = t->parent_)
        if (t == this) return true;
    return false;
}

std::vector<Transform*>& Transform::ownChildren() {
    if (!children_) children_ = std::make_unique<std::vector<Transform*>>();
    return *children_;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (isAncestorOrSelf(parent)) {
        // A loop in the hierarchy is a fault of the caller: the transform stays where it was.
        VERDAX_ASSERT(false, "a transform was asked to become a child of itself or of its own descendant");
        Log::warning("a transform was asked to become a child of itself or of its own descendant; it stays put");
        return;
    }
    // Read before the link changes, as all three are worked out through the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->ownChildren();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    forgetWorld();
    if (parent_) parent_->ownChildren().push_back(this);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
        // parent's scale is 0 there is nothing to divide by, and the world value is kept.
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1.0f};
        localScale = Vec3{parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z};
    }
    owner_->parentChanged();
}

void Transform::unlinkFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->ownChildren();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    forgetWorld();
}

// A transform is never its own parent: the next `localToWorld` makes the matrix again.
void Transform::forgetWorld() {
    // Null would not do as the mark, since it is what a root's cache holds. The version is left
    // alone: starting it again could match a number that a child has already recorded, and the
    // child would keep an old matrix.
    if (world_) world_->parent = this;
}

const glm::mat4& Transform::localToWorld() const {
    // Brings the parent up to date first. That call also creates the parent's `world_`, which the
    // next line reads.
    const glm::mat4* parentMatrix = parent_ ? &parent_->localToWorld() : nullptr;
    const std::uint32_t parentVersion = parent_ ? parent_->world_->version : 0;
    if (!world_) world_ = std::make_unique<WorldCache>();
    WorldCache& c = *world_;
    // Version 0 means no matrix yet. When a parent goes from version 3 to 4, a child that recorded
    // 3 is remade and raises its own version, which carries the change further down.
    if (c.version != 0 && c.parent == parent_ && c.parentVersion == parentVersion && c.position == localPosition &&
        c.rotation == localRotation && c.scale == localScale)
        return c.matrix;
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                        glm::scale(glm::mat4(1.0f), localScale);
    c.matrix = parentMatrix ? *parentMatrix * m : m;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent_;
    c.parentVersion = parentVersion;
    if (++c.version == 0) c.version = 1;
    return c.matrix;
}

std::uint32_t Transform::worldVersion() const {
    localToWorld();
    return world_->version;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->transformPoint(localPosition);
}

void Transform::setPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(const Quat& world) {
    // Takes the parent's turn off from the left: a world turn of 120 degrees under a parent turned
    // by 90 about the same axis leaves 30.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

void Transform::rotate(const Vec3& axis, float degrees, bool local) {
    const Quat q = angleAxisDegrees(degrees, axis);
    if (local)
        localRotation = glm::normalize(localRotation * q);
    else
        setRotation(glm::normalize(q * rotation()));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    const Vec3 p = localPosition + localRotation * (localScale * local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Undoes the steps of transformPoint in reverse, from the root's frame down to this one. An
    // axis scaled by 0 has no inverse and gives 0.
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
    return Vec3{localScale.x != 0.0f ? unrotated.x / localScale.x : 0.0f,
                localScale.y != 0.0f ? unrotated.y / localScale.y : 0.0f,
                localScale.z != 0.0f ? unrotated.z / localScale.z : 0.0f};
}

}  // namespace engine
