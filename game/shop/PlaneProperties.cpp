/*
 * Carries the chosen shop item's values over to the plane, once on enabling and then repeatedly
 * from an endless routine. The routine polls ShopHandler's choice, so the shop need not announce a
 * change; one round spans two end-of-frame waits. Separately, each update matches the sprite's
 * visibility to the game state.
 */
#include "game/shop/PlaneProperties.h"

#include "game/rules/CarMovementManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItemProperties.h"
#include "platform/core/SceneObject.h"

void PlaneProperties::onEnable() {
    // A new plane shows the chosen look in its very first frame, not the template's for two frames.
    if (ShopHandler::instance)
        if (ShopItem* item = ShopHandler::instance->shopItemToUse.get()) apply(*item);
    startRoutine(takeShopItem());
}

void PlaneProperties::apply(ShopItem& item) {
    ShopItemProperties* props = item.object().get<ShopItemProperties>();
    if (!props) return;
    if (carController) {
        carController->speed = props->SpeedMultiplier;
        carController->sensivityModifier = props->steeringPower;
    }
    savedShopItem = engine::Ref<ShopItem>(&item);
    // An item without a picture changes speed and steering but leaves the current picture on the
    // plane.
    if (planeSprite && !props->spriteImage.empty()) planeSprite->picture = props->spriteImage;
}

void PlaneProperties::onUpdate() {
    if (!planeSprite) return;
    const bool inShop =
        VerdaxGameManager::instance && VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::shop;
    // The sprite is wrong exactly when "enabled" equals "in shop", so it is switched only on a
    // change.
    if (planeSprite->enabled() == inShop) planeSprite->setEnabled(!inShop);
}

engine::Routine PlaneProperties::takeShopItem() {
    while (true) {
        engine::Ref<ShopItem> item;
        while (true) {
            if (ShopHandler::instance) item = ShopHandler::instance->shopItemToUse;
            co_await engine::EndOfFrame{};
            if (item) break;
        }
        co_await engine::EndOfFrame{};
        if (auto* chosen = item.get()) apply(*chosen);  // absent: the item went away while we waited
    }
}
