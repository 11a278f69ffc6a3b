/*
 * Holds one list of sprite references per kind of item, appended at the back so that the front is
 * the oldest. Adding and removing both identify an item through representative. An item's first
 * active sprite must therefore stay the same while it is listed, or its removal finds nothing.
 */
#include "game/rules/FollowIcons.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

void FollowIcons::onCreate() { instance = engine::Ref<FollowIcons>(this); }

engine::Ref<engine::SpriteRenderer> FollowIcons::representative(engine::SceneObject& item) {
    return engine::Ref<engine::SpriteRenderer>(item.getInChildren<engine::SpriteRenderer>());
}

// Only dead entries at the front are dropped; one behind a living entry stays until it reaches the
// front.
engine::SpriteRenderer* FollowIcons::oldestInPlay(SpriteList& list) {
    // An item that left play without telling the list must not stand for its kind for ever.
    while (!list.empty() && !list.front()) list.erase(list.begin());
    return list.empty() ? nullptr : list.front().get();
}

void FollowIcons::AssignLastMissile(engine::SceneObject& item) { SpawnedMissile.push_back(representative(item)); }
void FollowIcons::AssignLastPoint(engine::SceneObject& item) { SpawnedPoint.push_back(representative(item)); }
void FollowIcons::AssignLastBonus(engine::SceneObject& item) { SpawnedBonus.push_back(representative(item)); }

void FollowIcons::RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn objectType, engine::SceneObject& item) {
    SpriteList* list = nullptr;
    switch (objectType) {
        case SpawnInPlaneRadius::ObjectTypeSpawn::missiles:
            list = &SpawnedMissile;
            break;
        case SpawnInPlaneRadius::ObjectTypeSpawn::points:
            list = &SpawnedPoint;
            break;
        case SpawnInPlaneRadius::ObjectTypeSpawn::bonus:
            list = &SpawnedBonus;
            break;
    }
    if (!list) return;
    const engine::Ref<engine::SpriteRenderer> entry = representative(item);
    if (!entry) return;
    auto it = std::find(list->begin(), list->end(), entry);
    // An item that is not listed is ignored, so taking the same item off twice does no harm.
    if (it != list->end()) list->erase(it);
}
