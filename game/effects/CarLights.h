#pragma once
#include "platform/core/Component.h"
#include "platform/render/SpriteRenderer.h"

/// The plane's wing-tip lights: a blue and a red one taking turns.
class CarLights : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> blue;
    engine::Ref<engine::SpriteRenderer> red;
    float alternateTime = 0.5f;  ///< seconds of game time between two swaps (tunable)

    engine::Routine AnimationRoutine();

protected:
    void onCreate() override { startRoutine(AnimationRoutine()); }
};
