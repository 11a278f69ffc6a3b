#pragma once
#include "game/rules/FollowIcons.h"
#include "platform/render/SpriteRenderer.h"

/// The arrows at the screen's edge: after every frame's updates, each points from the edge at the oldest
/// missile, point or bonus in play (FollowIcons) while that item is off screen, and only during a run.
class EdgeArrows : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> missileIcon;  ///< its parent object is the pointer that is moved
    engine::Ref<engine::SpriteRenderer> pointIcon;
    engine::Ref<engine::SpriteRenderer> bonusIcon;
    float screenW = 0.0f;  ///< screen size in pixels, read again whenever the window is resized
    float screenH = 0.0f;

    static inline engine::Ref<EdgeArrows> instance;

    static constexpr float kMargin = 10.0f;  ///< pixels between an icon and the screen's edge

    void FollowItem(engine::SpriteRenderer& target, engine::SpriteRenderer& icon);

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    void readScreen();
    void indicate(FollowIcons::SpriteList& list, const engine::Ref<engine::SpriteRenderer>& icon);
    int screenVersion_ = -1;
};
