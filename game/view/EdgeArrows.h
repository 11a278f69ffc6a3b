#pragma once
#include <vector>

#include "game/rules/FollowIcons.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

class Missile;

/// The arrows at the edge of the play area: after every frame's updates, each points at the oldest missile,
/// point or bonus in play (FollowIcons) while that item is out of sight, and only during a run; the younger
/// missiles out of sight get arrows of their own while there are enough. Out of sight
/// is off screen or under the HUD, the banner or the wheel; the arrows stay in the free area between them,
/// whole. It also keeps each missile's time in sight (Missile::inSightSeconds).
class EdgeArrows : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> missileIcon;  ///< its parent object is the pointer that is moved
    engine::Ref<engine::SpriteRenderer> pointIcon;
    engine::Ref<engine::SpriteRenderer> bonusIcon;
    /// Arrows for the younger missiles out of sight, oldest first, one each while there are enough.
    std::vector<engine::Ref<engine::SpriteRenderer>> moreMissileIcons;
    /// What covers the top of the screen (the HUD's boxes and buttons, the banner): the free area ends under
    /// the lowest of them that is shown.
    std::vector<engine::Ref<engine::RectTransform>> coversAbove;
    /// What covers the bottom (the wheel): the free area starts above it while it is shown.
    std::vector<engine::Ref<engine::RectTransform>> coversBelow;
    float screenW = 0.0f;  ///< screen size in pixels, read again whenever the window is resized
    float screenH = 0.0f;

    static inline engine::Ref<EdgeArrows> instance;

    static constexpr float kMargin = 10.0f;  ///< pixels between an arrow's picture and the free area's edge

    void FollowItem(engine::SpriteRenderer& target, engine::SpriteRenderer& icon);
    /// The part of the screen, in pixels from the bottom-left, that nothing of the interface covers.
    engine::Rect freeArea() const;
    /// Whether a point of the screen lies under the HUD's row (or above it, where the banner goes) or the wheel.
    bool covered(engine::Vec2 point) const;
    /// Whether the player sees the item itself: drawn in the last frame and not covered.
    bool inView(const engine::SpriteRenderer& target) const;

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    void readScreen();
    void indicate(FollowIcons::SpriteList& list, const engine::Ref<engine::SpriteRenderer>& icon);
    void indicateMoreMissiles(FollowIcons::SpriteList& list);
    void keepMissilesInSight(FollowIcons::SpriteList& list);
    bool arrowed(const engine::SpriteRenderer& missile) const;
    /// Where an arrow of `halfSize` pixels stands on the way from the screen's middle to `target`.
    engine::Vec2 edgePoint(engine::Vec2 target, float halfSize) const;
    int screenVersion_ = -1;
    std::vector<const engine::SpriteRenderer*> arrowedMissiles_;  ///< the missiles with an arrow this frame
};
