#include "game/rules/FollowIcons.h"

#include <algorithm>

#include "game/rules/VerdaxGameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

void FollowIcons::onCreate() {
    instance = engine::Ref<FollowIcons>(this);
    readScreen();
}

void FollowIcons::readScreen() {
    screenVersion_ = engine::Screen::sizeVersion();
    screenW = static_cast<float>(engine::Screen::width());
    screenH = static_cast<float>(engine::Screen::height());
}

engine::Ref<engine::SpriteRenderer> FollowIcons::representative(engine::SceneObject& item) {
    return engine::Ref<engine::SpriteRenderer>(item.getInChildren<engine::SpriteRenderer>());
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
    if (it != list->end()) list->erase(it);
}

void FollowIcons::onLateUpdate() {
    if (screenVersion_ != engine::Screen::sizeVersion()) readScreen();  // the window was resized
    indicate(SpawnedMissile, missileIcon);
    indicate(SpawnedPoint, pointIcon);
    indicate(SpawnedBonus, bonusIcon);
    const auto gm = VerdaxGameManager::instance;
    if (!gm || gm->gameState != VerdaxGameManager::GameState::game)
        for (auto* icon : {bonusIcon.get(), missileIcon.get(), pointIcon.get()})
            if (icon) icon->shown = false;
}

void FollowIcons::indicate(SpriteList& list, const engine::Ref<engine::SpriteRenderer>& iconRef) {
    // An item that left play without telling the lists must not hold the arrow for ever.
    while (!list.empty() && !list.front()) list.erase(list.begin());
    auto* icon = iconRef.get();
    if (!icon) return;
    if (list.empty()) {
        icon->shown = false;
        return;
    }
    FollowItem(*list.front(), *icon);
}

void FollowIcons::FollowItem(engine::SpriteRenderer& target, engine::SpriteRenderer& icon) {
    if (target.isVisible()) {
        icon.shown = false;
        return;
    }
    icon.shown = true;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 targetPos = target.transform().position();
    engine::Vec3 sp = cam->worldToScreenPoint(targetPos);
    sp.x = std::clamp(sp.x, kMargin, std::max(kMargin, screenW - kMargin));
    sp.y = std::clamp(sp.y, kMargin, std::max(kMargin, screenH - kMargin));
    engine::Transform* pointer = icon.transform().parent();
    if (!pointer) pointer = &icon.transform();
    pointer->setPosition(cam->screenToWorldPoint(sp));
    pointer->setRotation(engine::lookRotation(targetPos - pointer->position(), engine::kUp));
}
