#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/shop/ShopItem.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneEvent.h"

/// The shop's controller: the catalogue of planes, what is owned and chosen, purchases, and the carousel
/// that snaps the plane nearest to the middle of the shop camera's view and enlarges it.
class ShopHandler : public engine::Component {
public:
    static inline engine::Ref<ShopHandler> instance;

    engine::Vec3 centerScreen{0.0f};               ///< world point at the middle of the shop camera's view
    std::vector<engine::Ref<ShopItem>> shopItems;  ///< catalogue order (sibling order under the container)
    engine::Ref<ShopItem> selectedItem;            ///< the item in the middle when the row last came to rest
    engine::Ref<ShopItem> shopItemToUse;           ///< the item the player flies
    std::string boughtShopItemsPrefString = "BOUGHTITEMS";
    std::string shopItemToUsePrefString = "SHOPITEMTOUSE";

    /// Raised as the shop opens, where its screen is to be shown, and as it closes, where it is to be hidden.
    engine::SceneEvent onShowShopGUI;
    engine::SceneEvent onHideShopGUI;

    /// Runs between the two writes of a purchase, inside their transaction; lets a test end the process
    /// there. Empty in the game.
    std::function<void()> betweenPurchaseWrites;

    void GetShopItemToUseFromPrefs();
    std::vector<engine::Ref<ShopItem>> GetShopItems() const;
    void SpawnShopItems(const std::vector<engine::Ref<ShopItem>>& items);
    /// The stored bought list split at each comma (it ends with one empty piece).
    std::vector<std::string> GetBoughtItemsNames() const;
    /// Records the item as bought and pays for it, both in one store commit. Never refuses.
    void UnlockShopItem(ShopItem& item);
    void SetShopItemToUse(ShopItem& item);

    void Activate();
    void Deactivate();

    void resizeAllItems();
    engine::Ref<ShopItem> getNearestItem() const;
    void moveNearestItemToCenter();
    void enlargeSelectedItem();

    /// Moves the row one plane along: +1 brings the next plane of the catalogue to the middle, -1 the
    /// previous one, with the glide and snap of a drag (wheel and arrow keys).
    void stepCarousel(int direction);

protected:
    void onCreate() override;
    void onStart() override;
    void onLateUpdate() override;

private:
    void carouselStep();
    void readStepKeys();
    void moveContainer(float dx);
    void glideItemsToCenter(const ShopItem& target);
    engine::Ref<ShopItem> itemNamed(const std::string& name) const;
    bool isEnd(const engine::Ref<ShopItem>& item) const;

    engine::Ref<ShopItem> stepTarget;  ///< the plane a wheel or key step is bringing to the middle
    bool overlayInFront_ = false;      ///< a dialog or ad was open at the end of the last frame
};
