#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SpriteRenderer;
class Transform;

/// The static sprites under one parent (or at the root), filed in square cells of the parent's own X–Z
/// plane. The grid moves, turns and scales with its parent, so moving the parent (a cloud field that
/// jumps after the plane) files nothing again; a camera looks only at the cells its view reaches.
class SpriteGrid {
public:
    /// Side of a cell in the parent's units: a view of the game holds a handful, a wide one some dozens.
    static constexpr float kCellSize = 16.0f;

    explicit SpriteGrid(const Transform* parent) : parent_(parent) {}

    const Transform* parent() const { return parent_; }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    /// Radius of the largest sprite ever filed, in the parent's units.
    float largest() const { return maxRadius_; }

    void add(SpriteRenderer& sprite);
    /// Files many sprites at once (a field that has just been made), each cell's room made once: the same
    /// cells, in the same order, as adding them one by one.
    void addMany(std::span<SpriteRenderer* const> sprites);
    void remove(SpriteRenderer& sprite);
    /// Lets a sprite go without looking for its cell: for a grid whose parent, and so every sprite in it,
    /// is being destroyed, and which goes itself once the last one has left.
    void forget(SpriteRenderer& sprite);

    /// Every sprite in the cells that the convex volume with these corners (in the parent's frame: the
    /// near rectangle, then the far one, in the same order) may reach. Sprites found moved against the
    /// parent, or under another parent now, go to `strays` instead, to be filed again.
    void query(const Vec3 (&corners)[8], std::vector<SpriteRenderer*>& out, std::vector<SpriteRenderer*>& strays) const;

private:
    struct Entry {
        SpriteRenderer* sprite;
        Vec3 filedAt;  ///< its local position when it was filed
    };
    static std::uint64_t key(int x, int z);
    static int cellOf(float v);
    /// Widens the bounds for a sprite of radius `r` at `at`, in cell (`x`, `z`).
    void widen(const Vec3& at, float r, int x, int z);
    void place(SpriteRenderer& sprite, std::vector<Entry>& cell, std::uint64_t cellKey, const Vec3& at);

    const Transform* parent_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> cells_;
    std::size_t count_ = 0;
    // Bounds of everything ever filed, in the parent's frame: they only widen, which keeps them safe.
    float maxRadius_ = 0.0f;
    float minY_ = 0.0f, maxY_ = 0.0f;
    int minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;
};

}  // namespace engine
