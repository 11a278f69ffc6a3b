#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/SpriteGrid.h"

namespace engine {

class SpriteRenderer;
class Transform;

/// The enabled sprites of a context, as the cameras need them: the ones that may move in one list, the
/// static ones in a grid per parent, so that a frame's cost grows with what moves and what is in view,
/// not with what exists. Sprites enter and leave as they are enabled and disabled.
class SpriteRegistry {
public:
    static SpriteRegistry& current();

    std::uint64_t nextSerial() { return ++serials_; }
    void enable(SpriteRenderer& sprite);
    void disable(SpriteRenderer& sprite);

    /// Enabled sprites that may move, in no particular order.
    const std::vector<SpriteRenderer*>& moving() const { return moving_; }
    /// Files the static sprites enabled since the last call, now that their places are set.
    void fileArrivals();
    /// Grids of static sprites, by parent.
    const std::unordered_map<const Transform*, std::unique_ptr<SpriteGrid>>& grids() const { return grids_; }
    /// A sprite whose static flag or place changed: filed again where it belongs now.
    void refile(SpriteRenderer& sprite);
    /// Sprites disabled since the last call (they may be gone by now: look them up).
    std::vector<Handle> takeLeft();

private:
    void pushTo(std::vector<SpriteRenderer*>& list, SpriteRenderer& sprite);
    void dropFrom(std::vector<SpriteRenderer*>& list, SpriteRenderer& sprite);
    void file(SpriteRenderer& sprite);
    void leaveArrivals(SpriteRenderer& sprite);

    std::uint64_t serials_ = 0;
    std::vector<SpriteRenderer*> moving_;
    std::vector<SpriteRenderer*> arriving_;  ///< with empty places (nullptr) where sprites left before being filed
    std::size_t arrivalsGone_ = 0;
    std::vector<Handle> left_;
    std::unordered_map<const Transform*, std::unique_ptr<SpriteGrid>> grids_;
};

}  // namespace engine
