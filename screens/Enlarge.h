#pragma once
#include "screens/GUIEffect.h"

/// Pops an element in: from nothing to its resting size plus `maxDilatationOffset`, then back to rest.
class Enlarge : public GUIEffect {
public:
    engine::Vec3 finalSize{1.0f};      ///< the local scale at creation: the size the element rests at
    float enlargmentVelocity = 0.0f;   ///< scale units per second (tunable; the scene sets it above 0)
    float maxDilatationOffset = 0.0f;  ///< added to x and y scale at the peak (tunable)
    bool reachedMaxDilatation = false;

    engine::Routine startEffect() override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
};
