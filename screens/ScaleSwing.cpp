/*
 * Swings an element's scale: startEffect arms the flags, then onUpdate advances the swing and
 * calls landed(), where a subclass decides what follows.
 */
#include "screens/ScaleSwing.h"

#include "game/settings/GameSettings.h"
#include "platform/core/SceneObject.h"

void ScaleSwing::onCreate() { finalSize = transform().localScale; }

engine::Routine ScaleSwing::startEffect() {
    atSwingStart();
    reachedMaxDilatation = false;
    setIsFinished(false);
    setIsExecuting(true);
    co_await engine::NextFrame{};
}

void ScaleSwing::onUpdate() {
    if (!isExecuting()) return;
    if (GameSettings::ReducedMotion()) {
        // The player asked for reduced motion: rest at the element's own size.
        engine::Vec3& scale = transform().localScale;
        scale = engine::Vec3{finalSize.x, finalSize.y, scale.z};
        reachedMaxDilatation = false;
        landed();
        // Runs on every frame while the effect executes, so an override must bear repeated calls.
        return;
    }
    if (swingStep(finalSize, maxDilatationOffset, enlargmentVelocity, reachedMaxDilatation)) landed();
}
