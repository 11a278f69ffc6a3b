#pragma once
#include "platform/core/Component.h"
#include "platform/render/SpriteRenderer.h"

/// A bright fireball that swells and fades where the plane blew up, so that the loss reads at a glance.
class ExplosionFlash : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    float seconds = 0.8f;     ///< game time from the blast until it has faded (tunable)
    float startScale = 0.6f;  ///< the picture's scale at the blast and when faded (tunable)
    float endScale = 3.2f;

protected:
    void onEnable() override;

private:
    engine::Routine swell();
};
