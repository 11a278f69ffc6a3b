#pragma once
#include "platform/core/Component.h"

/// Clears the field at the start of a run: every missile, point and bonus in play goes.
class ItemDestroyer : public engine::Component {
public:
    static inline engine::Ref<ItemDestroyer> instance;
    void ClearAllItems();

protected:
    void onCreate() override { instance = engine::Ref<ItemDestroyer>(this); }
};
