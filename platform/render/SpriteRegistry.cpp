#include "platform/render/SpriteRegistry.h"

#include "platform/core/Context.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

SpriteRegistry& SpriteRegistry::current() { return Context::current().part<SpriteRegistry>(); }

void SpriteRegistry::pushTo(std::vector<SpriteRenderer*>& list, SpriteRenderer& sprite) {
    sprite.slot_ = static_cast<std::uint32_t>(list.size());
    list.push_back(&sprite);
}

void SpriteRegistry::dropFrom(std::vector<SpriteRenderer*>& list, SpriteRenderer& sprite) {
    const std::uint32_t slot = sprite.slot_;
    if (slot >= list.size() || list[slot] != &sprite) return;
    list[slot] = list.back();
    list[slot]->slot_ = slot;
    list.pop_back();
}

void SpriteRegistry::enable(SpriteRenderer& sprite) {
    if (sprite.filed_ != SpriteRenderer::Filed::no) return;
    // A static sprite waits for the first frame: the one who made it may still be putting it in place.
    sprite.filed_ = sprite.isStatic ? SpriteRenderer::Filed::arriving : SpriteRenderer::Filed::moving;
    pushTo(sprite.isStatic ? arriving_ : moving_, sprite);
}

void SpriteRegistry::disable(SpriteRenderer& sprite) {
    switch (sprite.filed_) {
        case SpriteRenderer::Filed::no:
            return;
        case SpriteRenderer::Filed::moving:
            dropFrom(moving_, sprite);
            break;
        case SpriteRenderer::Filed::arriving:
            leaveArrivals(sprite);
            break;
        case SpriteRenderer::Filed::grid:
            if (SpriteGrid* grid = sprite.grid_) {
                // A field whose parent is destroyed goes whole: its sprites need not be taken out one by one.
                // Only a sprite that is itself being destroyed asks, while the parent's memory is still there
                // (a scene torn down without hooks frees a parent before its children).
                const Transform* parent = grid->parent();
                if (sprite.isDestroyed() && parent && parent->object().isDestroyed())
                    grid->forget(sprite);
                else
                    grid->remove(sprite);
                if (grid->empty()) grids_.erase(parent);  // its parent may be going too
            }
            break;
    }
    sprite.filed_ = SpriteRenderer::Filed::no;
    if (!sprite.isDestroyed()) left_.push_back(sprite.handle());  // the next frame clears what it saw of it
}

// Its place is only emptied, so that no other sprite is touched: a field that goes before it was ever
// filed (a reload in a run that draws nothing) leaves 35,000 of them in a row. The list is closed up once
// half of it is empty.
void SpriteRegistry::leaveArrivals(SpriteRenderer& sprite) {
    const std::uint32_t slot = sprite.slot_;
    if (slot >= arriving_.size() || arriving_[slot] != &sprite) return;
    arriving_[slot] = nullptr;
    if (++arrivalsGone_ * 2 <= arriving_.size()) return;
    std::size_t kept = 0;
    for (SpriteRenderer* s : arriving_)
        if (s) {
            s->slot_ = static_cast<std::uint32_t>(kept);
            arriving_[kept++] = s;
        }
    arriving_.resize(kept);
    arrivalsGone_ = 0;
}

void SpriteRegistry::file(SpriteRenderer& sprite) {
    const Transform* parent = sprite.transform().parent();
    auto& grid = grids_[parent];
    if (!grid) grid = std::make_unique<SpriteGrid>(parent);
    grid->add(sprite);
    sprite.filed_ = SpriteRenderer::Filed::grid;
}

void SpriteRegistry::fileArrivals() {
    // Arrivals under one parent come in runs (a field made in one go): each run is filed in one batch.
    if (arrivalsGone_ > 0) std::erase(arriving_, nullptr);
    arrivalsGone_ = 0;
    const std::span<SpriteRenderer* const> all(arriving_);
    for (std::size_t begin = 0; begin < all.size();) {
        const Transform* parent = all[begin]->transform().parent();
        std::size_t end = begin + 1;
        while (end < all.size() && all[end]->transform().parent() == parent) ++end;
        auto& grid = grids_[parent];
        if (!grid) grid = std::make_unique<SpriteGrid>(parent);
        grid->addMany(all.subspan(begin, end - begin));
        for (std::size_t i = begin; i < end; ++i) all[i]->filed_ = SpriteRenderer::Filed::grid;
        begin = end;
    }
    arriving_.clear();
}

void SpriteRegistry::refile(SpriteRenderer& sprite) {
    if (sprite.filed_ == SpriteRenderer::Filed::no) return;
    const auto handle = sprite.handle();
    disable(sprite);
    if (!left_.empty() && left_.back() == handle) left_.pop_back();  // it stays enabled
    sprite.filed_ = sprite.isStatic ? SpriteRenderer::Filed::grid : SpriteRenderer::Filed::moving;
    if (sprite.isStatic)
        file(sprite);
    else
        pushTo(moving_, sprite);
}

std::vector<Handle> SpriteRegistry::takeLeft() {
    std::vector<Handle> out;
    out.swap(left_);
    return out;
}

}  // namespace engine
