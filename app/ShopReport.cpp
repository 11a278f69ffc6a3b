/*
 * Reads the shop, its items and the flying plane into one JSON object. Everything depends on the
 * shop handler: without it the result is an empty object, even when a plane is in the air. The
 * keys chosenSpeed, chosenTurning and flying appear only when their source exists.
 */
#include "app/ShopReport.h"

#include <nlohmann/json.hpp>

#include "game/rules/CarMovementManager.h"
#include "game/shop/PlaneProperties.h"
#include "game/shop/ScrollHandler.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItemProperties.h"
#include "platform/core/SceneObject.h"

nlohmann::json shopReport() {
    using nlohmann::json;
    const auto shop = ShopHandler::instance;
    if (!shop) return json::object();
    // Both branches are wrapped in json because the conditional needs one common type.
    auto nameOf = [](const engine::Ref<ShopItem>& i) { return i ? json(i->object().name) : json(nullptr); };
    json items = json::array();
    for (const auto& i : shop->shopItems) {
        // Empty slots are dropped, so a position in the output can differ from the index in
        // shopItems.
        if (!i) continue;
        items.push_back({{"name", i->object().name},
                         {"price", i->price},
                         {"owned", i->unlocked},
                         {"chosen", i == shop->shopItemToUse}});
    }
    json out{{"open", ScrollHandler::instance && ScrollHandler::instance->isActiveAndEnabled()},
             {"items", items},
             {"middle", nameOf(shop->selectedItem)},
             {"chosen", nameOf(shop->shopItemToUse)}};
    if (shop->shopItemToUse)
        if (const auto* props = shop->shopItemToUse->object().get<ShopItemProperties>()) {
            out["chosenSpeed"] = props->SpeedMultiplier;
            out["chosenTurning"] = props->steeringPower;
        }
    // The plane in the air as its look left it: picture, speed and turning rate.
    if (const auto flight = CarMovementManager::instance) {
        // The look may be absent while the flight exists; speed and sensivityModifier are still
        // reported, with item and picture as null.
        const auto* look = flight->object().get<PlaneProperties>();
        out["flying"] = {{"speed", flight->speed},
                         {"sensivityModifier", flight->sensivityModifier},
                         {"item", look ? nameOf(look->savedShopItem) : json(nullptr)},
                         {"picture", look && look->planeSprite ? json(look->planeSprite->picture) : json(nullptr)}};
    }
    return out;
}
