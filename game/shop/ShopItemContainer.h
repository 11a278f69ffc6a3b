#pragma once
#include "platform/core/Component.h"

/// The parent of every shop item. Its first child is the plane a new player flies; the carousel drags this
/// object sideways.
class ShopItemContainer : public engine::Component {
public:
    static inline engine::Ref<ShopItemContainer> instance;

protected:
    void onCreate() override;
};
