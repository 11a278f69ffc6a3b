#include "platform/render/SpriteGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {
namespace {

/// A sphere that holds the quad whatever its rotation, in the parent's units.
float radiusOf(const SpriteRenderer& s) {
    const Vec3& scale = s.transform().localScale;
    return (std::fabs(scale.x * s.size.x) + std::fabs(scale.y * s.size.y)) * 0.5f;
}

}  // namespace

std::uint64_t SpriteGrid::key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

int SpriteGrid::cellOf(float v) {
    // Far-off or broken positions share the outermost cells rather than overflow.
    const float c = std::floor(v / kCellSize);
    return static_cast<int>(std::clamp(c, -1.0e6f, 1.0e6f));
}

void SpriteGrid::widen(const Vec3& at, float r, int x, int z) {
    if (count_ == 0 && maxX_ < minX_) {
        minY_ = at.y - r;
        maxY_ = at.y + r;
        minX_ = maxX_ = x;
        minZ_ = maxZ_ = z;
    }
    maxRadius_ = std::max(maxRadius_, r);
    minY_ = std::min(minY_, at.y - r);
    maxY_ = std::max(maxY_, at.y + r);
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minZ_ = std::min(minZ_, z);
    maxZ_ = std::max(maxZ_, z);
}

void SpriteGrid::place(SpriteRenderer& sprite, std::vector<Entry>& cell, std::uint64_t cellKey, const Vec3& at) {
    sprite.grid_ = this;
    sprite.cell_ = cellKey;
    sprite.slot_ = static_cast<std::uint32_t>(cell.size());
    cell.push_back(Entry{&sprite, at});
    ++count_;
}

void SpriteGrid::add(SpriteRenderer& sprite) {
    const Vec3 at = sprite.transform().localPosition;
    const int x = cellOf(at.x), z = cellOf(at.z);
    widen(at, radiusOf(sprite), x, z);
    place(sprite, cells_[key(x, z)], key(x, z), at);
}

void SpriteGrid::addMany(std::span<SpriteRenderer* const> sprites) {
    if (sprites.empty()) return;
    // The sprites are read in the order given, while the next ones are fetched: a field just made is far
    // bigger than the caches. The cells are then counted over the box the batch spans, each
    // looked up and given its room once, and their entries go in sorted by cell (in the order they came
    // within each), one run per cell; a batch spread too thin for such a count is filed one by one.
    struct Filing {
        Vec3 at;
        int x, z;
        std::uint32_t rank;  ///< among the batch's sprites of its cell
    };
    std::vector<Filing> filings(sprites.size());
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < kAhead && i < sprites.size(); ++i) __builtin_prefetch(sprites[i]);
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (i + kAhead < sprites.size()) __builtin_prefetch(sprites[i + kAhead]);
        if (i + kAhead / 2 < sprites.size()) __builtin_prefetch(&sprites[i + kAhead / 2]->transform());
        SpriteRenderer& sprite = *sprites[i];
        Filing& f = filings[i];
        f.at = sprite.transform().localPosition;
        f.x = cellOf(f.at.x);
        f.z = cellOf(f.at.z);
        widen(f.at, radiusOf(sprite), f.x, f.z);
        sprite.grid_ = this;
        sprite.cell_ = key(f.x, f.z);
        x0 = i == 0 ? f.x : std::min(x0, f.x);
        x1 = i == 0 ? f.x : std::max(x1, f.x);
        z0 = i == 0 ? f.z : std::min(z0, f.z);
        z1 = i == 0 ? f.z : std::max(z1, f.z);
    }
    const auto width = static_cast<std::size_t>(x1 - x0) + 1, depth = static_cast<std::size_t>(z1 - z0) + 1;
    if (width > 4 * sprites.size() || depth > 4 * sprites.size() || width * depth > 4 * sprites.size()) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const Filing& f = filings[i];
            place(*sprites[i], cells_[key(f.x, f.z)], key(f.x, f.z), f.at);
        }
        return;
    }
    const auto binOf = [&](const Filing& f) {
        return static_cast<std::size_t>(f.x - x0) * depth + static_cast<std::size_t>(f.z - z0);
    };
    std::vector<std::uint32_t> start(width * depth + 1, 0);
    for (Filing& f : filings) f.rank = start[binOf(f) + 1]++;
    std::vector<std::vector<Entry>*> cells(width * depth, nullptr);
    cells_.reserve(cells_.size() + std::min(sprites.size(), cells.size()));
    bool filledBefore = false;  // a cell that held sprites before the batch: theirs come first
    for (std::size_t b = 0; b < cells.size(); ++b) {
        const std::uint32_t count = start[b + 1];
        start[b + 1] += start[b];
        if (count == 0) continue;
        const int x = x0 + static_cast<int>(b / depth), z = z0 + static_cast<int>(b % depth);
        std::vector<Entry>& cell = cells_[key(x, z)];
        filledBefore = filledBefore || !cell.empty();
        cell.reserve(cell.size() + count);
        cells[b] = &cell;
    }
    std::vector<Entry> sorted(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Filing& f = filings[i];
        sorted[start[binOf(f)] + f.rank] = Entry{sprites[i], f.at};
    }
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (i + kAhead < sprites.size()) __builtin_prefetch(sprites[i + kAhead], 1);
        const Filing& f = filings[i];
        const std::size_t before = filledBefore ? cells[binOf(f)]->size() : 0;
        sprites[i]->slot_ = static_cast<std::uint32_t>(before + f.rank);
    }
    for (std::size_t b = 0; b < cells.size(); ++b)
        if (cells[b]) cells[b]->insert(cells[b]->end(), sorted.begin() + start[b], sorted.begin() + start[b + 1]);
    count_ += sprites.size();
}

void SpriteGrid::remove(SpriteRenderer& sprite) {
    auto it = cells_.find(sprite.cell_);
    if (it == cells_.end()) return;
    auto& cell = it->second;
    const std::uint32_t slot = sprite.slot_;
    if (slot >= cell.size() || cell[slot].sprite != &sprite) return;
    cell[slot] = cell.back();
    cell[slot].sprite->slot_ = slot;
    cell.pop_back();
    if (cell.empty()) cells_.erase(it);
    sprite.grid_ = nullptr;
    --count_;
}

void SpriteGrid::forget(SpriteRenderer& sprite) {
    if (sprite.grid_ != this) return;
    sprite.grid_ = nullptr;
    --count_;
}

void SpriteGrid::query(const Vec3 (&corners)[8], std::vector<SpriteRenderer*>& out,
                       std::vector<SpriteRenderer*>& strays) const {
    if (count_ == 0) return;
    // The part of the volume inside the slab that holds the sprites: its corners within the slab and the
    // points where its edges cross the slab's two faces. Their box in X–Z bounds what the view can reach.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    bool any = false;
    auto take = [&](const Vec3& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
        any = true;
    };
    for (const Vec3& c : corners)
        if (c.y >= minY_ && c.y <= maxY_) take(c);
    for (const auto& e : kEdges) {
        const Vec3 &a = corners[e[0]], &b = corners[e[1]];
        for (const float face : {minY_, maxY_}) {
            if ((a.y - face) * (b.y - face) > 0.0f || a.y == b.y) continue;
            take(a + (b - a) * ((face - a.y) / (b.y - a.y)));
        }
    }
    if (!any) return;
    const int x0 = std::max(minX_, cellOf(minX - maxRadius_)), x1 = std::min(maxX_, cellOf(maxX + maxRadius_));
    const int z0 = std::max(minZ_, cellOf(minZ - maxRadius_)), z1 = std::min(maxZ_, cellOf(maxZ + maxRadius_));
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            auto it = cells_.find(key(x, z));
            if (it == cells_.end()) continue;
            for (const Entry& e : it->second) {
                const Transform& t = e.sprite->transform();
                if (t.parent() != parent_ || t.localPosition != e.filedAt)
                    strays.push_back(e.sprite);
                else
                    out.push_back(e.sprite);
            }
        }
    }
}

}  // namespace engine
