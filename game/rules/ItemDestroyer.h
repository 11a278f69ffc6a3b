#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// The field's clean-up: at the start of a run every missile, point and bonus in play goes, and one more
/// chance clears the missiles near the plane.
class ItemDestroyer : public engine::Component {
public:
    static inline engine::Ref<ItemDestroyer> instance;
    void ClearAllItems();
    /// Removes the missiles within `radius` of a point, quietly: no explosion, no score.
    int ClearMissilesAround(const engine::Vec3& centre, float radius);

protected:
    void onCreate() override { instance = engine::Ref<ItemDestroyer>(this); }
};
