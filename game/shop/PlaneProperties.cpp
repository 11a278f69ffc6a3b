#include "game/shop/PlaneProperties.h"

#include "game/CarMovementManager.h"
#include "game/VerdaxGameManager.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItemProperties.h"
#include "platform/core/SceneObject.h"

void PlaneProperties::onEnable() { startRoutine(takeShopItem()); }

void PlaneProperties::onUpdate() {
    if (!planeSprite) return;
    const bool inShop =
        VerdaxGameManager::instance && VerdaxGameManager::instance->gameState == VerdaxGameManager::GameState::shop;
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
        if (!item) continue;  // the item went away while we waited
        ShopItemProperties* props = item->object().get<ShopItemProperties>();
        if (!props) continue;
        if (carController) {
            carController->speed = props->SpeedMultiplier;
            carController->sensivityModifier = props->steeringPower;
        }
        savedShopItem = item;
        if (planeSprite && !props->spriteImage.empty()) planeSprite->picture = props->spriteImage;
    }
}
