/*
 * Reads the running game into JSON without changing it: runReport describes the plane, indicators,
 * wheel, timer, camera and spawners, and runCounts tallies the items in play. Single objects are
 * reached through their instance pointers, the others by walking the scene's components of a type
 * and skipping destroyed ones. Sections are present even when their object is missing, so a reader
 * can look them up without checking first.
 */
#include "app/RunReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/helpers/Util.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/ImmortalityBonus.h"
#include "game/rules/Missile.h"
#include "game/rules/Plane.h"
#include "game/rules/Point.h"
#include "game/rules/SpawnInPlaneRadius.h"
#include "game/rules/Timer.h"
#include "game/steering/SteeringWheel.h"
#include "game/view/CloudsSpawner.h"
#include "game/view/EdgeArrows.h"
#include "game/view/TargetFollow.h"
#include "platform/core/Scene.h"

using nlohmann::json;

namespace {

// Counts components that are neither destroyed nor on an object switched off, directly or through
// a parent.
template <class T>
std::size_t live(engine::Scene& scene) {
    std::size_t n = 0;
    for (engine::Component* c : scene.all<T>())
        if (!c->isDestroyed() && c->object().activeInHierarchy()) ++n;
    return n;
}

json xyz(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Describes the front entry of the list and the icon that points at it. With an empty list or an
// unset front entry, target stays null. Name and position come from the root object, as the listed
// component may sit on a child.
json indicator(const FollowIcons::SpriteList& list, const engine::Ref<engine::SpriteRenderer>& icon) {
    json out{{"shown", icon && icon->shown}, {"target", nullptr}};
    if (!list.empty() && list.front()) {
        engine::SceneObject& item = list.front()->transform().root().object();
        out["target"] = json{{"name", item.name}, {"position", xyz(item.transform().position())}};
    }
    // The position is the icon's parent's, not its own; without a parent the key is left out.
    if (icon && icon->transform().parent()) out["pointer"] = xyz(icon->transform().parent()->position());
    return out;
}

json spawners(engine::Scene& scene) {
    json out = json::array();
    for (engine::Component* c : scene.all<SpawnInPlaneRadius>()) {
        // Only destroyed spawners are skipped; unlike in live(), inactive ones are still listed.
        if (c->isDestroyed()) continue;
        const auto* s = static_cast<SpawnInPlaneRadius*>(c);
        out.push_back(json{{"name", s->object().name},
                           {"kind", toString(s->objectTypeSpawn)},
                           {"radius", s->spawnRadius},
                           {"period", s->secondsToSpawn}});
    }
    return out;
}

json camera(engine::Scene& scene) {
    // The first follower not destroyed stands for the camera; any further ones are ignored.
    for (engine::Component* c : scene.all<TargetFollow>())
        if (!c->isDestroyed())
            return json{{"position", xyz(c->transform().position())},
                        {"following", static_cast<bool>(static_cast<TargetFollow*>(c)->targetToFollow)}};
    return json{{"position", nullptr}, {"following", false}};
}

}  // namespace

json runCounts(engine::Scene& scene) {
    std::size_t clouds = 0;
    // Adds up the set entries of each spawner's last batch; empty references count as zero.
    for (engine::Component* c : scene.all<CloudsSpawner>())
        if (!c->isDestroyed())
            for (const auto& cloud : static_cast<CloudsSpawner*>(c)->lastSpawnedCloudsCompound) clouds += cloud ? 1 : 0;
    return json{{"missiles", live<Missile>(scene)},
                {"points", live<Point>(scene)},
                {"bonus", live<ImmortalityBonus>(scene)},
                {"clouds", clouds}};
}

json runReport(engine::Scene& scene) {
    json r;
    if (const auto plane = Plane::instance) {
        // With x first, atan2 measures from +Z towards +X: forward (1, 0, 0) gives 90, (-1, 0, 0)
        // gives -90, and straight back gives 180 in size.
        const engine::Vec3 f = plane->transform().forward();
        r["plane"] = json{{"exists", true},
                          {"position", xyz(plane->transform().position())},
                          {"heading", std::atan2(f.x, f.z) * engine::kRad2Deg},  // degrees clockwise from +Z
                          {"invulnerable", plane->isInvulnerable}};
    } else {
        r["plane"] = json{{"exists", false}};
    }
    // Stays an empty object when there is no FollowIcons.
    json indicators = json::object();
    if (const auto icons = FollowIcons::instance) {
        const EdgeArrows* arrows = EdgeArrows::instance.get();
        // An unset icon stands in when there are no edge arrows: targets are still reported, with
        // shown false and no pointer.
        const engine::Ref<engine::SpriteRenderer> none;
        indicators["missile"] = indicator(icons->SpawnedMissile, arrows ? arrows->missileIcon : none);
        indicators["point"] = indicator(icons->SpawnedPoint, arrows ? arrows->pointIcon : none);
        indicators["bonus"] = indicator(icons->SpawnedBonus, arrows ? arrows->bonusIcon : none);
    }
    r["indicators"] = indicators;
    if (const auto wheel = SteeringWheel::instance)
        r["wheel"] = json{{"angle", wheel->wheelAngle}, {"held", wheel->wheelBeingHeld}};
    else
        r["wheel"] = json{{"angle", 0.0f}, {"held", false}};
    const float seconds = Timer::instance ? Timer::instance->timer : 0.0f;
    r["timer"] = json{{"seconds", seconds}, {"text", Util::getDurationString(seconds)}};
    r["camera"] = camera(scene);
    r["planes"] = live<Plane>(scene);
    r["spawners"] = spawners(scene);
    return r;
}
