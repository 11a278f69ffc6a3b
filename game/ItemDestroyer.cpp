/*
 * Empties the field through the lists kept by FollowIcons, so without that instance nothing is
 * cleared.
 */
#include "game/ItemDestroyer.h"

#include "game/FollowIcons.h"
#include "platform/core/Scene.h"

void ItemDestroyer::ClearAllItems() {
    auto icons = FollowIcons::instance;
    if (!icons) return;
    // Entries may sit deep in an item, so its root goes.
    for (auto* list : {&icons->SpawnedMissile, &icons->SpawnedBonus, &icons->SpawnedPoint})
        for (const auto& entry : *list)
            if (auto* sprite = entry.get()) scene().destroy(sprite->transform().root().object());
    icons->SpawnedPoint.clear();
    icons->SpawnedMissile.clear();
    icons->SpawnedBonus.clear();
}
