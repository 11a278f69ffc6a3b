#pragma once
#include <vector>

#include "game/rules/SpawnInPlaneRadius.h"
#include "platform/render/SpriteRenderer.h"

/// The record of the items in play, one list per kind, and the arrows at the screen's edge that point at
/// the oldest item of each kind while it is off screen.
class FollowIcons : public engine::Component {
public:
    using SpriteList = std::vector<engine::Ref<engine::SpriteRenderer>>;
    SpriteList SpawnedPoint;                          ///< one entry per point in play, oldest first
    SpriteList SpawnedMissile;                        ///< one entry per missile in play, oldest first
    SpriteList SpawnedBonus;                          ///< one entry per bonus in play, oldest first
    engine::Ref<engine::SpriteRenderer> missileIcon;  ///< its parent object is the pointer that is moved
    engine::Ref<engine::SpriteRenderer> pointIcon;
    engine::Ref<engine::SpriteRenderer> bonusIcon;
    float screenW = 0.0f;  ///< screen size in pixels, read again whenever the window is resized
    float screenH = 0.0f;

    static inline engine::Ref<FollowIcons> instance;

    static constexpr float kMargin = 10.0f;  ///< pixels between an icon and the screen's edge

    void AssignLastMissile(engine::SceneObject& item);
    void AssignLastPoint(engine::SceneObject& item);
    void AssignLastBonus(engine::SceneObject& item);
    void RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn objectType, engine::SceneObject& item);
    void FollowItem(engine::SpriteRenderer& target, engine::SpriteRenderer& icon);

    /// The sprite that stands for an item in the lists: the first one on it or its active descendants.
    static engine::Ref<engine::SpriteRenderer> representative(engine::SceneObject& item);

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    void readScreen();
    void indicate(SpriteList& list, const engine::Ref<engine::SpriteRenderer>& icon);
    int screenVersion_ = -1;
};
