#pragma once
#include <vector>

#include "game/rules/SpawnInPlaneRadius.h"
#include "platform/render/SpriteRenderer.h"

/// The record of the items in play: one list per kind (missiles, points, bonuses), oldest first. The
/// spawners add to it, each item takes itself off when it leaves play, and the field reset empties it; the
/// edge arrows (EdgeArrows) point at the oldest entry of each list.
class FollowIcons : public engine::Component {
public:
    using SpriteList = std::vector<engine::Ref<engine::SpriteRenderer>>;
    SpriteList SpawnedPoint;    ///< one entry per point in play, oldest first
    SpriteList SpawnedMissile;  ///< one entry per missile in play, oldest first
    SpriteList SpawnedBonus;    ///< one entry per bonus in play, oldest first

    static inline engine::Ref<FollowIcons> instance;

    void AssignLastMissile(engine::SceneObject& item);
    void AssignLastPoint(engine::SceneObject& item);
    void AssignLastBonus(engine::SceneObject& item);
    void RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn objectType, engine::SceneObject& item);

    /// The sprite that stands for an item in the lists: the first one on it or its active descendants.
    static engine::Ref<engine::SpriteRenderer> representative(engine::SceneObject& item);
    /// The oldest entry of `list` still in play, or null; entries of items that left play without taking
    /// themselves off are dropped on the way.
    static engine::SpriteRenderer* oldestInPlay(SpriteList& list);

protected:
    void onCreate() override;
};
