#pragma once
#include "game/shop/ShopItem.h"
#include "platform/core/Component.h"
#include "platform/render/SpriteRenderer.h"

class CarMovementManager;

/// The chosen shop item on the player's plane: keeps the plane's picture, speed and turning rate in step
/// with it, and hides the plane while the shop is open.
class PlaneProperties : public engine::Component {
public:
    engine::Ref<CarMovementManager> carController;    ///< the plane's flight model (set in the scene)
    engine::Ref<engine::SpriteRenderer> planeSprite;  ///< draws the plane (set in the scene)
    engine::Ref<ShopItem> savedShopItem;              ///< the item applied last

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    engine::Routine takeShopItem();
    void apply(ShopItem& item);
};
