// Its steps follow Box2D's, Copyright (c) 2019 Erin Catto, under the MIT licence (packaging/copyright).
#include "platform/physics/ProxyTree.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace engine {
namespace {

b2AABB combined(const b2AABB& a, const b2AABB& b) {
    b2AABB c;
    c.Combine(a, b);
    return c;
}

}  // namespace

std::int32_t ProxyTree::allocateNode() {
    std::int32_t id = freeList_;
    if (id == kNone) {
        // Box2D grows its pool by doubling and hands out the new nodes in order: the same ids as these.
        id = static_cast<std::int32_t>(nodes_.size());
        nodes_.emplace_back();
        userData_.push_back(nullptr);
        moved_.push_back(0);
    } else {
        freeList_ = at(id).parent;
    }
    at(id) = Node{};
    userData_[static_cast<std::size_t>(id)] = nullptr;
    moved_[static_cast<std::size_t>(id)] = 0;
    return id;
}

void ProxyTree::freeNode(std::int32_t id) {
    at(id).parent = freeList_;
    at(id).height = -1;
    freeList_ = id;
}

std::int32_t ProxyTree::createProxy(const b2AABB& aabb, void* userData) {
    const std::int32_t id = allocateNode();
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    at(id).aabb.lowerBound = aabb.lowerBound - r;
    at(id).aabb.upperBound = aabb.upperBound + r;
    userData_[static_cast<std::size_t>(id)] = userData;
    moved_[static_cast<std::size_t>(id)] = 1;
    insertLeaf(id);
    return id;
}

void ProxyTree::destroyProxy(std::int32_t id) {
    VERDAX_ASSERT(id >= 0 && static_cast<std::size_t>(id) < nodes_.size() && at(id).isLeaf() && at(id).height == 0,
                  "only a live proxy is destroyed");
    removeLeaf(id);
    freeNode(id);
}

bool ProxyTree::moveProxy(std::int32_t id, const b2AABB& aabb, const b2Vec2& displacement) {
    VERDAX_ASSERT(id >= 0 && static_cast<std::size_t>(id) < nodes_.size() && at(id).isLeaf() && at(id).height == 0,
                  "only a live proxy moves");
    // The new fat box: the margin all round, then the way the box went, four times over, ahead of it.
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB fat;
    fat.lowerBound = aabb.lowerBound - r;
    fat.upperBound = aabb.upperBound + r;
    const b2Vec2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
        fat.lowerBound.x += d.x;
    else
        fat.upperBound.x += d.x;
    if (d.y < 0.0f)
        fat.lowerBound.y += d.y;
    else
        fat.upperBound.y += d.y;

    const b2AABB& tree = at(id).aabb;
    if (tree.Contains(aabb)) {
        // Still inside; kept unless it is far bigger than a fresh fat box would be.
        b2AABB huge;
        huge.lowerBound = fat.lowerBound - 4.0f * r;
        huge.upperBound = fat.upperBound + 4.0f * r;
        if (huge.Contains(tree)) return false;
    }
    removeLeaf(id);
    at(id).aabb = fat;
    insertLeaf(id);
    moved_[static_cast<std::size_t>(id)] = 1;
    return true;
}

void ProxyTree::insertLeaf(std::int32_t leaf) {
    if (root_ == kNone) {
        root_ = leaf;
        at(root_).parent = kNone;
        return;
    }

    // The sibling: down from the root while a step down costs less than a new parent here (surface area).
    const b2AABB leafBox = at(leaf).aabb;
    std::int32_t index = root_;
    while (!at(index).isLeaf()) {
        const Node& node = at(index);
        const float area = node.aabb.GetPerimeter();
        const float combinedArea = combined(node.aabb, leafBox).GetPerimeter();
        const float cost = 2.0f * combinedArea;
        const float inheritanceCost = 2.0f * (combinedArea - area);
        auto descent = [&](std::int32_t child) {
            const Node& c = at(child);
            const float withLeaf = combined(leafBox, c.aabb).GetPerimeter();
            if (c.isLeaf()) return withLeaf + inheritanceCost;
            return (withLeaf - c.aabb.GetPerimeter()) + inheritanceCost;
        };
        const float cost1 = descent(node.child1);
        const float cost2 = descent(node.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? node.child1 : node.child2;
    }
    const std::int32_t sibling = index;

    const std::int32_t oldParent = at(sibling).parent;
    const std::int32_t newParent = allocateNode();
    at(newParent).parent = oldParent;
    at(newParent).aabb = combined(leafBox, at(sibling).aabb);
    at(newParent).height = at(sibling).height + 1;
    if (oldParent != kNone) {
        if (at(oldParent).child1 == sibling)
            at(oldParent).child1 = newParent;
        else
            at(oldParent).child2 = newParent;
    } else {
        root_ = newParent;
    }
    at(newParent).child1 = sibling;
    at(newParent).child2 = leaf;
    at(sibling).parent = newParent;
    at(leaf).parent = newParent;

    // Heights and boxes up to the root, balancing on the way.
    for (index = at(leaf).parent; index != kNone; index = at(index).parent) {
        index = balance(index);
        Node& node = at(index);
        const Node& c1 = at(node.child1);
        const Node& c2 = at(node.child2);
        node.height = 1 + std::max(c1.height, c2.height);
        node.aabb = combined(c1.aabb, c2.aabb);
    }
}

void ProxyTree::removeLeaf(std::int32_t leaf) {
    if (leaf == root_) {
        root_ = kNone;
        return;
    }
    const std::int32_t parent = at(leaf).parent;
    const std::int32_t grandParent = at(parent).parent;
    const std::int32_t sibling = at(parent).child1 == leaf ? at(parent).child2 : at(parent).child1;
    if (grandParent == kNone) {
        root_ = sibling;
        at(sibling).parent = kNone;
        freeNode(parent);
        return;
    }
    // The parent goes; the sibling takes its place under the grandparent.
    if (at(grandParent).child1 == parent)
        at(grandParent).child1 = sibling;
    else
        at(grandParent).child2 = sibling;
    at(sibling).parent = grandParent;
    freeNode(parent);
    for (std::int32_t index = grandParent; index != kNone; index = at(index).parent) {
        index = balance(index);
        Node& node = at(index);
        const Node& c1 = at(node.child1);
        const Node& c2 = at(node.child2);
        node.aabb = combined(c1.aabb, c2.aabb);
        node.height = 1 + std::max(c1.height, c2.height);
    }
}

std::int32_t ProxyTree::balance(std::int32_t iA) {
    // A left or right rotation when one child is more than one level taller than the other.
    Node& A = at(iA);
    if (A.isLeaf() || A.height < 2) return iA;
    const std::int32_t iB = A.child1;
    const std::int32_t iC = A.child2;
    Node& B = at(iB);
    Node& C = at(iC);
    const std::int32_t lean = C.height - B.height;
    if (lean > 1 || lean < -1) {
        // The taller child (up) takes A's place; A keeps the other child and one grandchild.
        const bool cUp = lean > 1;
        const std::int32_t iUp = cUp ? iC : iB;
        Node& up = cUp ? C : B;
        Node& stays = cUp ? B : C;
        const std::int32_t iF = up.child1;
        const std::int32_t iG = up.child2;
        Node& F = at(iF);
        Node& G = at(iG);
        up.child1 = iA;
        up.parent = A.parent;
        A.parent = iUp;
        if (up.parent != kNone) {
            Node& p = at(up.parent);
            if (p.child1 == iA)
                p.child1 = iUp;
            else
                p.child2 = iUp;
        } else {
            root_ = iUp;
        }
        const bool fTaller = F.height > G.height;
        const std::int32_t iTall = fTaller ? iF : iG;
        const std::int32_t iShort = fTaller ? iG : iF;
        Node& tall = fTaller ? F : G;
        Node& low = fTaller ? G : F;
        up.child2 = iTall;
        (cUp ? A.child2 : A.child1) = iShort;
        low.parent = iA;
        A.aabb = combined(stays.aabb, low.aabb);
        up.aabb = combined(A.aabb, tall.aabb);
        A.height = 1 + std::max(stays.height, low.height);
        up.height = 1 + std::max(A.height, tall.height);
        return iUp;
    }
    return iA;
}

}  // namespace engine
