#pragma once
#include "platform/core/Component.h"
#include "platform/ui/FocusWalk.h"
#include "platform/ui/Graphic.h"

/// The focus on the screens: walks the buttons of the screen in front with a game controller's d-pad (or its stick)
/// and with the arrow keys and Tab (Shift+Tab back), outside a run, where they steer: the focused button wears a
/// ring, drawn from the first step on and hidden again by a press of the pointer. Without a step taken the focus
/// rests on the screen's main button, so that A and Enter press it. In the shop left and right browse the planes
/// instead.
class PadNavigation : public engine::Component {
public:
    engine::Ref<engine::Image> ring;       ///< drawn around the focused wide button, on a canvas of its own
    engine::Ref<engine::Image> roundRing;  ///< the same for a round button
    float ringMargin = 14.0f;              ///< reference units the ring stands off the button
    float stickThreshold = 0.6f;           ///< how far the stick goes before it counts as a step

    static inline engine::Ref<PadNavigation> instance;
    /// The player walked the focus and its ring is shown: Enter and A belong to the focused button.
    static bool walkedNow() { return instance && instance->ringShown_ && instance->focused(); }

    /// The button A presses now, if any: the focused one (none during a run).
    engine::Button* focused() const;
    bool ringShown() const { return ringShown_; }
    /// Where the focus goes when nothing better is known (the screen's main button), if it can be walked to.
    void setPreferred(engine::Button* button) { preferred_ = button; }
    /// Whether d-pad steps walk the screens now (not during a run, where the d-pad steers).
    bool walking() const;

protected:
    void onCreate() override { instance = engine::Ref<PadNavigation>(this); }
    void onUpdate() override;
    void onLateUpdate() override;

private:
    void step(engine::FocusDirection direction);
    /// A new step of the stick, the d-pad or the keys this frame, if any.
    bool stepThisFrame(engine::FocusDirection& direction);
    bool keyStepThisFrame(engine::FocusDirection& direction);
    void placeRing();
    /// Keeps the focus on a button that can take it: the screen's main one until the player steps.
    void refreshFocus();

    engine::Ref<engine::Button> focused_;
    engine::Ref<engine::Button> preferred_;
    bool ringShown_ = false;
    bool stickCentred_ = true;
};
