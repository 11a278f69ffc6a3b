#pragma once
#include "platform/core/Component.h"

/// The shop's drag: reads the finger's sideways movement over the shop and keeps the row's glide speed after release.
/// Enabled only while the shop is open; its values stay as they are while it is disabled.
class ScrollHandler : public engine::Component {
public:
    static inline engine::Ref<ScrollHandler> instance;

    float previousMousePosition = 0.0f;  ///< screen x of the pointer in the previous held frame, pixels
    float newMousePosition = 0.0f;       ///< screen x of the pointer in this frame, pixels
    float positionVariation = 0.0f;      ///< pointer movement along x between the last two held frames, px/frame
    bool isScrolling = false;            ///< the pointer was held in the previous frame
    float scrollPower = 0.0f;            ///< glide speed, px/frame; positive moves the row towards larger x

    /// Slows the glide by 3 px/frame and ends it once it rounds to less than 5.
    void decreaseScrollPower();

protected:
    void onCreate() override;
    void onUpdate() override;
};
