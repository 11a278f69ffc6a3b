/*
 * Clears the field by walking the lists in FollowIcons, so an item that is not listed stays. Each
 * sprite leads to the root of its hierarchy, and that whole root is destroyed.
 */
#include "game/rules/ItemDestroyer.h"

#include "game/rules/FollowIcons.h"
#include "platform/core/Scene.h"

void ItemDestroyer::ClearAllItems() {
    auto icons = FollowIcons::instance;
    if (!icons) return;
    for (auto* list : {&icons->SpawnedMissile, &icons->SpawnedBonus, &icons->SpawnedPoint})
        for (const auto& entry : *list)
            if (auto* sprite = entry.get()) scene().destroy(sprite->transform().root().object());
    icons->SpawnedPoint.clear();
    icons->SpawnedMissile.clear();
    icons->SpawnedBonus.clear();
}

int ItemDestroyer::ClearMissilesAround(const engine::Vec3& centre, float radius) {
    auto icons = FollowIcons::instance;
    if (!icons) return 0;
    int removed = 0;
    // The missiles are destroyed directly because Missile::DeleteItem would erase from the very
    // list being walked.
    std::erase_if(icons->SpawnedMissile, [&](const engine::Ref<engine::SpriteRenderer>& entry) {
        auto* sprite = entry.get();
        if (!sprite) return false;
        engine::SceneObject& missile = sprite->transform().root().object();
        const engine::Vec3 d = missile.transform().position() - centre;
        // Height is ignored, and the edge counts as inside: offsets of 3 and 4 on x and z are
        // removed at radius 5.
        if (glm::length(engine::Vec2{d.x, d.z}) > radius) return false;
        scene().destroy(missile);
        ++removed;
        return true;
    });
    return removed;
}
