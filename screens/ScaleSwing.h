#pragma once
#include "screens/GUIEffect.h"

/// The swing of an element's scale from where it stands out to a peak and back to its resting size, the
/// motion that Enlarge and Pulsate share. With reduced motion on, the element rests at its own size and
/// every swing counts as landed at once.
class ScaleSwing : public GUIEffect {
public:
    engine::Vec3 finalSize{1.0f};      ///< the local scale at creation: the size the element rests at
    float enlargmentVelocity = 0.0f;   ///< scale units per second (tunable; the scene sets it above 0)
    float maxDilatationOffset = 0.0f;  ///< added to x and y scale at the peak (tunable)
    bool reachedMaxDilatation = false;

    engine::Routine startEffect() override;

protected:
    void onCreate() override;
    void onUpdate() override;

    /// Called as a swing starts, before it runs.
    virtual void atSwingStart() {}
    /// Called on the frame a swing lands back at rest.
    virtual void landed() = 0;
};
