/*
 * Decides whether a plane is owned and carries out its purchase. The first frame settles
 * `unlocked` through `ownedInStore()`. `Buy()` reads that flag to refuse a repeat, then changes
 * the item and passes it to `ShopHandler`.
 */
#include "game/shop/ShopItem.h"

#include <algorithm>

#include "game/rules/ScoreHandler.h"
#include "game/shop/ShopHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void ShopItem::onCreate() {
    sprite = object().getRef<engine::SpriteRenderer>();
    originalScale = transform().localScale;
}

void ShopItem::onStart() {
    unlocked = ownedInStore();
    // A plane bought in an earlier session is drawn as owned, not in the locked tint the scene gives it.
    if (unlocked && sprite) sprite->color = engine::Rgba{1.0f};
}

bool ShopItem::ownedInStore() const {
    if (unlockedByDefault) return true;
    // Items are matched by object name, so without a shop or a name the item counts as not owned.
    if (!ShopHandler::instance || object().name.empty()) return false;
    const auto names = ShopHandler::instance->GetBoughtItemsNames();
    return std::find(names.begin(), names.end(), object().name) != names.end();
}

void ShopItem::Buy() {
    if (unlocked) {
        engine::Log::warning("shop: '" + object().name + "' is owned already; not bought again");
        return;
    }
    // Checked before anything changes, so a refused purchase leaves the item locked and its tint
    // as it was.
    if (!ShopHandler::instance || !ScoreHandler::instance) {
        engine::Log::warning("shop: cannot buy '" + object().name + "' without the shop and the coin balance");
        return;
    }
    unlocked = true;
    if (sprite) sprite->color = engine::Rgba{1.0f};
    ShopHandler::instance->UnlockShopItem(*this);
}
