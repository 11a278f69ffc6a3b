/*
 * The common course of an effect: an element calls `Initialize`, then runs `startEffect`, which
 * waits the delay and hands over to `effect`. Per-frame motion goes through `EffectUpdate`, called
 * only while the executing flag is set; disabling clears that flag.
 */
#include "screens/GUIEffect.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void GUIEffect::Initialize() { setRect(getRect()); }

engine::Ref<engine::RectTransform> GUIEffect::getRect() { return object().getRef<engine::RectTransform>(); }

engine::Routine GUIEffect::startEffect() {
    engine::Ref<GUIEffect> self(this);
    co_await engine::WaitUnscaledSeconds{secondsToWaitToStart};
    // The effect may have been destroyed or its screen hidden during the wait, so `self` is tested
    // before the object is touched.
    if (!self || !object().activeInHierarchy()) co_return;
    co_await startRoutine(effect());
}

engine::Routine GUIEffect::effect() { co_await engine::NextFrame{}; }

void GUIEffect::onUpdate() {
    if (isExecuting()) EffectUpdate();
}

void GUIEffect::onDisable() { setIsExecuting(false); }

bool GUIEffect::scaleTowards(const engine::Vec2& target, float step) {
    engine::Transform& t = transform();
    const engine::Vec2 now = engine::moveTowards(engine::Vec2{t.localScale.x, t.localScale.y}, target, step);
    t.localScale = engine::Vec3{now.x, now.y, 0.0f};
    // Only x decides: if x already matches the target, this is true at once, whatever y is.
    return now.x == target.x;
}

bool GUIEffect::swingStep(const engine::Vec3& rest, float peakOffset, float velocity, bool& reachedPeak) {
    const float step = velocity * engine::Time::unscaledDeltaTime();
    if (!reachedPeak) {
        // The frame that reaches the peak still returns false; the way back starts on the next
        // one. The caller clears `reachedPeak` before a new swing.
        if (scaleTowards({rest.x + peakOffset, rest.y + peakOffset}, step)) reachedPeak = true;
        return false;
    }
    return scaleTowards({rest.x, rest.y}, step);
}
