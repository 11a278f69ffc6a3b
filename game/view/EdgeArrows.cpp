/*
 * Points arrows at missiles, points and bonuses that are out of view, and times how long each
 * missile has been noticeable. Each late update works from the lists in `FollowIcons`: the main
 * icons are placed first, then the spare missile arrows, and then the sight timers, which read the
 * set of arrowed missiles just built. What counts as in view and where an arrow may stand both
 * depend on the interface covers currently shown.
 */
#include "game/view/EdgeArrows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/rules/Missile.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

bool shown(const engine::Ref<engine::RectTransform>& cover) {
    const engine::RectTransform* rect = cover.get();
    return rect && rect->object().activeInHierarchy();
}

/// The missile whose picture this is: the sprite sits on the missile's object or below it.
Missile* missileOf(engine::SpriteRenderer& sprite) {
    // Starts at the sprite's own object and climbs, so the nearest missile wins; null means the
    // sprite belongs to none.
    for (engine::Transform* t = &sprite.transform(); t; t = t->parent())
        if (auto* missile = t->object().get<Missile>()) return missile;
    return nullptr;
}

/// Pixels a world unit spans on screen around `world`, seen through `cam`.
float pixelsPerUnit(const engine::Camera& cam, const engine::Vec3& world) {
    // Projects two points one unit apart along world x and measures their distance on screen, so
    // the result holds for the depth of `world`.
    const engine::Vec3 a = cam.worldToScreenPoint(world);
    const engine::Vec3 b = cam.worldToScreenPoint(world + engine::Vec3{1.0f, 0.0f, 0.0f});
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

void EdgeArrows::onCreate() {
    instance = engine::Ref<EdgeArrows>(this);
    readScreen();
}

void EdgeArrows::readScreen() {
    screenVersion_ = engine::Screen::sizeVersion();
    screenW = static_cast<float>(engine::Screen::width());
    screenH = static_cast<float>(engine::Screen::height());
}

// Screen y grows upwards here. On a 600 pixel high screen, a lower cover reaching 80 and an upper
// one starting at 540 leave a strip from 80 with height 460. Hidden covers take no room.
engine::Rect EdgeArrows::freeArea() const {
    float bottom = 0.0f;
    float top = screenH;
    for (const auto& cover : coversBelow)
        if (shown(cover)) {
            const engine::Rect r = cover->screenRect();
            bottom = std::max(bottom, r.y + r.height);
        }
    for (const auto& cover : coversAbove)
        if (shown(cover)) top = std::min(top, cover->screenRect().y);
    if (top <= bottom) return {0.0f, 0.0f, screenW, screenH};  // a squat window: the covers leave no room
    return {0.0f, bottom, screenW, top - bottom};
}

bool EdgeArrows::covered(engine::Vec2 point) const {
    float coversTop = std::numeric_limits<float>::infinity();  // none shown: nothing above them
    for (const auto* list : {&coversAbove, &coversBelow})
        for (const auto& cover : *list)
            if (shown(cover)) {
                const engine::Rect r = cover->screenRect();
                if (r.contains(point)) return true;
                // The first upper cover has to replace the infinity, since a maximum with it would
                // stay infinite. Lower covers do not count towards this height.
                if (list == &coversAbove)
                    coversTop = std::isinf(coversTop) ? r.y + r.height : std::max(coversTop, r.y + r.height);
            }
    return point.y > coversTop;  // above the HUD's row: the banner's strip
}

bool EdgeArrows::inView(const engine::SpriteRenderer& target) const {
    const engine::Camera* cam = engine::Camera::main();
    // A visible sprite can still be out of view here: its centre must also lie clear of the
    // covers. Without a main camera nothing is in view.
    if (!target.isVisible() || !cam) return false;
    const engine::Vec3 sp = cam->worldToScreenPoint(target.transform().position());
    return !covered({sp.x, sp.y});
}

void EdgeArrows::onLateUpdate() {
    if (screenVersion_ != engine::Screen::sizeVersion()) readScreen();  // the window was resized
    if (auto icons = FollowIcons::instance) {
        // This order matters: the spare arrows check whether the main missile icon is shown, and
        // the sight timers need both results.
        indicate(icons->SpawnedMissile, missileIcon);
        indicateMoreMissiles(icons->SpawnedMissile);
        indicate(icons->SpawnedPoint, pointIcon);
        indicate(icons->SpawnedBonus, bonusIcon);
        keepMissilesInSight(icons->SpawnedMissile);
    }
    const auto gm = VerdaxGameManager::instance;
    if (!gm || gm->gameState != VerdaxGameManager::GameState::game) {
        // Runs after the icons are placed, because that pass may have just switched them on
        // outside a run.
        for (auto* icon : {bonusIcon.get(), missileIcon.get(), pointIcon.get()})
            if (icon) icon->shown = false;
        for (const auto& icon : moreMissileIcons)
            if (icon) icon->shown = false;
    }
}

void EdgeArrows::indicateMoreMissiles(FollowIcons::SpriteList& list) {
    arrowedMissiles_.clear();
    // The front entry is taken as the missile the main icon points at, so the loop below starts at
    // index 1.
    if (missileIcon && missileIcon->shown && !list.empty()) arrowedMissiles_.push_back(list.front().get());
    std::size_t next = 0;  // the next spare arrow
    for (std::size_t i = 1; i < list.size() && next < moreMissileIcons.size(); ++i) {
        engine::SpriteRenderer* target = list[i].get();
        engine::SpriteRenderer* icon = moreMissileIcons[next].get();
        // A missile in view uses up no spare arrow, so the arrow stays free for a later one in the
        // list.
        if (!target || !icon || inView(*target)) continue;
        FollowItem(*target, *icon);
        arrowedMissiles_.push_back(target);
        ++next;
    }
    // Arrows left over this frame may still be showing from an earlier one.
    for (; next < moreMissileIcons.size(); ++next)
        if (auto* icon = moreMissileIcons[next].get()) icon->shown = false;
}

bool EdgeArrows::arrowed(const engine::SpriteRenderer& missile) const {
    return std::find(arrowedMissiles_.begin(), arrowedMissiles_.end(), &missile) != arrowedMissiles_.end();
}

void EdgeArrows::keepMissilesInSight(FollowIcons::SpriteList& list) {
    for (const auto& entry : list) {
        engine::SpriteRenderer* sprite = entry.get();
        Missile* missile = sprite ? missileOf(*sprite) : nullptr;
        if (!missile) continue;
        const bool seen = arrowed(*sprite) || inView(*sprite);
        // Counts unbroken sight: one frame with neither an arrow nor a view of the missile puts it
        // back to 0.
        missile->inSightSeconds = seen ? missile->inSightSeconds + engine::Time::deltaTime() : 0.0f;
    }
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

engine::Vec2 EdgeArrows::edgePoint(engine::Vec2 target, float halfSize) const {
    const engine::Rect area = freeArea();
    // The arrow's centre stays this far inside the area. If the area is too small for that, the
    // `std::max` calls keep each upper bound from falling below its lower one, as `std::clamp`
    // requires.
    const float inset = halfSize + kMargin;
    const float left = area.x + inset, right = std::max(left, area.x + area.width - inset);
    const float low = area.y + inset, high = std::max(low, area.y + area.height - inset);
    // From the middle of the screen, where the camera holds the plane, towards the item: the arrow points
    // the way the plane would fly to reach it.
    const engine::Vec2 from{std::clamp(screenW * 0.5f, left, right), std::clamp(screenH * 0.5f, low, high)};
    const engine::Vec2 way = target - from;
    // With bounds up to (950, 550), a start of (500, 300) and a target at (1400, 600), the way is
    // (900, 300). The right side allows 450/900 = 0.5 and the top 250/300, so the arrow lands at
    // (950, 450). A target within the bounds keeps 1 and gets the arrow on its own point.
    float reach = 1.0f;  // the share of the way that stays inside the free area
    if (way.x > 0.0f) reach = std::min(reach, (right - from.x) / way.x);
    if (way.x < 0.0f) reach = std::min(reach, (left - from.x) / way.x);
    if (way.y > 0.0f) reach = std::min(reach, (high - from.y) / way.y);
    if (way.y < 0.0f) reach = std::min(reach, (low - from.y) / way.y);
    return from + way * std::max(reach, 0.0f);
}

void EdgeArrows::FollowItem(engine::SpriteRenderer& target, engine::SpriteRenderer& icon) {
    if (inView(target)) {
        icon.shown = false;
        return;
    }
    icon.shown = true;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 targetPos = target.transform().position();
    const engine::Vec3 sp = cam->worldToScreenPoint(targetPos);
    // The parent is moved and turned where there is one, so the icon keeps its own local pose
    // beneath it.
    engine::Transform* pointer = icon.transform().parent();
    if (!pointer) pointer = &icon.transform();
    // The picture's half diagonal: however the arrow turns, none of it leaves the free area.
    const float halfSize = 0.5f * glm::length(icon.size) * pixelsPerUnit(*cam, pointer->position());
    const engine::Vec2 at = edgePoint({sp.x, sp.y}, halfSize);
    // Uses the target's depth to return to world space. The position must be set before the
    // rotation, which is computed from the new place towards the target.
    pointer->setPosition(cam->screenToWorldPoint({at.x, at.y, sp.z}));
    pointer->setRotation(engine::lookRotation(targetPos - pointer->position(), engine::kUp));
}
