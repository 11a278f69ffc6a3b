#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "screens/GUIEffect.h"

/// An animated part of a screen: runs its spawn effects one after another when the screen comes in, and
/// its disappear effects together when the screen is removed with a delay.
class GUIElement : public engine::Component {
public:
    float secondsToWaitToStart = 0.0f;  ///< unscaled seconds between the spawn and the first effect (tunable)
    std::vector<engine::Ref<GUIEffect>> spawnEffects;
    std::vector<engine::Ref<GUIEffect>> disappearEffects;
    float originalAlpha = 1.0f;  ///< the render alpha at creation, given back at every spawn
    engine::Ref<engine::CanvasRenderer> elementRenderer;

    /// A routine, not yet started, for the canvas to run: waits the delay, then runs the spawn effects.
    engine::Routine spawn();
    /// Starts the disappear effects and returns; with none the element turns invisible at once.
    void disappear();

protected:
    void onCreate() override;
    void onDisable() override;
};
