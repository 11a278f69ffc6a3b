#pragma once
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

/// An animation that an element runs when it spawns or disappears. By itself it shows nothing and acts
/// as a pause of `secondsToWaitToStart` plus one frame in an element's effect list.
///
/// Interface effects advance on unscaled time: the pause and tutorial screens are shown with the game
/// frozen, and their elements must still come in.
class GUIEffect : public engine::Component {
public:
    float secondsToWaitToStart = 0.0f;            ///< seconds before the base effect runs (tunable)
    engine::Ref<GUIEffect> startAfterThisEffect;  ///< set by the scene; nothing waits on it yet

    virtual engine::Ref<engine::RectTransform> rect() const { return rect_; }
    virtual void setRect(const engine::Ref<engine::RectTransform>& value) { rect_ = value; }
    virtual bool isExecuting() const { return isExecuting_; }
    virtual void setIsExecuting(bool value) { isExecuting_ = value; }
    virtual bool isFinished() const { return isFinished_; }
    virtual void setIsFinished(bool value) { isFinished_ = value; }

    /// Prepares a run: takes the layout rectangle of the effect's object.
    virtual void Initialize();
    /// The base's per-frame step while executing; empty.
    virtual void EffectUpdate() {}
    /// A routine, not yet started, that starts the effect's animation.
    virtual engine::Routine startEffect();
    /// Called by the element when it becomes inactive; empty.
    virtual void reset() {}
    /// The base effect's body: one frame.
    virtual engine::Routine effect();
    virtual engine::Ref<engine::RectTransform> getRect();

protected:
    void onCreate() override {}
    void onStart() override {}
    void onUpdate() override;
    void onDisable() override;

    /// Moves the object's x and y scale towards `target` by at most `step` (z is written as 0); true when
    /// x landed exactly on the target's x.
    bool scaleTowards(const engine::Vec2& target, float step);
    /// One frame of a swing from the current scale out to `rest` plus `peakOffset` on x and y, then back to
    /// `rest`, at `velocity` scale units per second of unscaled time; `reachedPeak` records which half is
    /// running. True on the frame the swing lands back at rest.
    bool swingStep(const engine::Vec3& rest, float peakOffset, float velocity, bool& reachedPeak);

private:
    engine::Ref<engine::RectTransform> rect_;
    bool isExecuting_ = false;
    bool isFinished_ = false;
};
