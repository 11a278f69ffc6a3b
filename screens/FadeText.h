#pragma once
#include "platform/core/Component.h"

/// A blinking text: the text on its object turns white and its alpha fades out and back in, for as long as the object
/// stays active. Runs on unscaled time, so a blinking hint on a frozen screen keeps blinking.
class FadeText : public engine::Component {
public:
    float effectTime = 1.0f;  ///< seconds of one fade, out or in (tunable, above 0)

    engine::Routine routineEffect();

protected:
    void onEnable() override;
};
