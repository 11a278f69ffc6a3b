#include "game/view/EdgeArrows.h"

#include <algorithm>

#include "game/rules/VerdaxGameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

void EdgeArrows::onCreate() {
    instance = engine::Ref<EdgeArrows>(this);
    readScreen();
}

void EdgeArrows::readScreen() {
    screenVersion_ = engine::Screen::sizeVersion();
    screenW = static_cast<float>(engine::Screen::width());
    screenH = static_cast<float>(engine::Screen::height());
}

void EdgeArrows::onLateUpdate() {
    if (screenVersion_ != engine::Screen::sizeVersion()) readScreen();  // the window was resized
    if (auto icons = FollowIcons::instance) {
        indicate(icons->SpawnedMissile, missileIcon);
        indicate(icons->SpawnedPoint, pointIcon);
        indicate(icons->SpawnedBonus, bonusIcon);
    }
    const auto gm = VerdaxGameManager::instance;
    if (!gm || gm->gameState != VerdaxGameManager::GameState::game)
        for (auto* icon : {bonusIcon.get(), missileIcon.get(), pointIcon.get()})
            if (icon) icon->shown = false;
}

void EdgeArrows::indicate(FollowIcons::SpriteList& list, const engine::Ref<engine::SpriteRenderer>& iconRef) {
    engine::SpriteRenderer* target = FollowIcons::oldestInPlay(list);
    auto* icon = iconRef.get();
    if (!icon) return;
    if (!target) {
        icon->shown = false;
        return;
    }
    FollowItem(*target, *icon);
}

void EdgeArrows::FollowItem(engine::SpriteRenderer& target, engine::SpriteRenderer& icon) {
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
