#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// The touch indicator's knob: under the finger inside the ring, on the rim beyond it, centred when no
/// finger is down. Display only.
class RedController : public engine::Component {
public:
    float maxX = 1.7f;                    ///< the ring's radius in world units, before the ring's scale (fixed)
    engine::Vec3 originalPosition{0.0f};  ///< world position at creation; only its depth (z) is used

protected:
    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;
};
