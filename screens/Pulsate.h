#pragma once
#include "screens/GUIEffect.h"

/// Swings an element between its resting size and the peak until it is stopped.
class Pulsate : public GUIEffect {
public:
    engine::Vec3 finalSize{1.0f};      ///< the local scale at creation
    float enlargmentVelocity = 0.0f;   ///< scale units per second (tunable)
    float maxDilatationOffset = 0.0f;  ///< added to x and y scale at the peak (tunable)
    bool reachedMaxDilatation = false;

    engine::Routine startEffect() override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
};
