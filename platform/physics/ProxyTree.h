#pragma once
// The trigger world's broad phase: a tree of boxes that takes the same steps as Box2D's dynamic tree (the same
// choice of sibling on insertion, the same rotations, the same reuse of freed nodes, the same fat boxes), so
// that its ids, its boxes and the order in which a query meets the boxes are those of b2DynamicTree. It is
// kept in our own code for a node half the size, for inlined queries and for a check of a move that does not
// leave this file; ProxyTree_test runs it beside b2DynamicTree and compares every answer.
// Its steps follow Box2D's, Copyright (c) 2019 Erin Catto, under the MIT licence (packaging/copyright).
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {

class ProxyTree {
public:
    static constexpr std::int32_t kNone = -1;

    /// A new leaf for `aabb`, fattened by Box2D's margin; marked as moved.
    std::int32_t createProxy(const b2AABB& aabb, void* userData);
    void destroyProxy(std::int32_t id);
    /// Files the leaf again when `aabb` left its fat box (or the fat box grew far too big); true if it did.
    bool moveProxy(std::int32_t id, const b2AABB& aabb, const b2Vec2& displacement);

    void* userData(std::int32_t id) const { return userData_[static_cast<std::size_t>(id)]; }
    bool wasMoved(std::int32_t id) const { return moved_[static_cast<std::size_t>(id)] != 0; }
    void clearMoved(std::int32_t id) { moved_[static_cast<std::size_t>(id)] = 0; }
    const b2AABB& fatAABB(std::int32_t id) const { return nodes_[static_cast<std::size_t>(id)].aabb; }
    /// Levels below the root; 0 for a lone leaf or an empty tree.
    std::int32_t height() const { return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }

    /// Calls `visit(id)` for each leaf whose fat box overlaps `aabb`, in Box2D's order; stops when it says false.
    template <class Visit>
    void query(const b2AABB& aabb, Visit&& visit);

private:
    struct Node {
        b2AABB aabb;
        std::int32_t parent = kNone;  ///< or, while free, the next free node
        std::int32_t child1 = kNone;  ///< kNone for a leaf
        std::int32_t child2 = kNone;
        std::int32_t height = 0;  ///< leaf 0, free -1
        bool isLeaf() const { return child1 == kNone; }
    };

    /// Box2D's overlap test of two boxes: touching counts.
    static std::size_t overlaps(const b2AABB& a, const b2AABB& b) {
        const bool apart = (b.lowerBound.x > a.upperBound.x) | (b.lowerBound.y > a.upperBound.y) |
                           (a.lowerBound.x > b.upperBound.x) | (a.lowerBound.y > b.upperBound.y);
        return apart ? 0 : 1;
    }
    std::int32_t allocateNode();
    void freeNode(std::int32_t id);
    void insertLeaf(std::int32_t leaf);
    void removeLeaf(std::int32_t leaf);
    std::int32_t balance(std::int32_t a);
    Node& at(std::int32_t id) { return nodes_[static_cast<std::size_t>(id)]; }
    const Node& at(std::int32_t id) const { return nodes_[static_cast<std::size_t>(id)]; }

    std::vector<Node> nodes_;
    std::vector<void*> userData_;
    std::vector<std::uint8_t> moved_;
    std::vector<std::int32_t> stack_;  ///< room for a query's nodes still to look at
    std::int32_t root_ = kNone;
    std::int32_t freeList_ = kNone;  ///< freed nodes, last freed first; then the never used ones, in order
};

template <class Visit>
void ProxyTree::query(const b2AABB& aabb, Visit&& visit) {
    // Box2D tests a node when it comes off the stack; testing the children before they go on meets the same
    // nodes in the same order. The stack never holds more than one node per level and the one in hand, and one
    // place more is written to before it is known whether it counts.
    if (root_ == kNone || !overlaps(at(root_).aabb, aabb)) return;
    if (stack_.size() < static_cast<std::size_t>(height()) + 3) stack_.resize(static_cast<std::size_t>(height()) + 3);
    std::int32_t* const stack = stack_.data();
    std::size_t count = 0;
    stack[count++] = root_;
    while (count > 0) {
        const std::int32_t id = stack[--count];
        const Node& node = at(id);
        if (node.isLeaf()) {
            if (!visit(id)) return;
            continue;
        }
        // Written without branches: which child meets the box is a coin toss to the processor.
        stack[count] = node.child1;
        count += overlaps(at(node.child1).aabb, aabb);
        stack[count] = node.child2;
        count += overlaps(at(node.child2).aabb, aabb);
    }
}

}  // namespace engine
