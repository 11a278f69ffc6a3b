#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"

/// A plane on sale: a child of the shop's container with a picture, a price and whether the player owns it.
class ShopItem : public engine::Component {
public:
    std::int32_t price = 0;                      ///< cost in coins (set in the scene)
    engine::Ref<engine::SpriteRenderer> sprite;  ///< found on this object at creation
    engine::Vec3 originalScale{1.0f};            ///< local scale at creation; the carousel enlarges against it
    bool unlocked = false;                       ///< the player owns the item; decided in its first frame
    bool unlockedByDefault = false;              ///< owned without buying (tunable)

    /// Marks the item owned, draws it untinted, records it and pays for it. The caller has made sure the coins
    /// cover the price; an item already owned is never paid for again.
    void Buy();
    /// Whether the stored bought list or the default makes this item owned (what its first frame decides).
    bool ownedInStore() const;

protected:
    void onCreate() override;
    void onStart() override;
};
