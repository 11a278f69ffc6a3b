#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

/// The invitation to like the game's page for an hour without ads: its description breathes, and the
/// button hides itself once the page has been liked, or when no ads are shown unasked.
class LikeUsButton : public engine::Component {
public:
    engine::Ref<engine::Text> descriptionText;
    float animationVelocity = 0.0f;   ///< scale units per second (the scene sets it above 0)
    engine::Vec3 initialScale{0.0f};  ///< the description's resting scale, recorded on first activation

    engine::Routine textAnimation();

protected:
    void onEnable() override;
    void onUpdate() override;
};
