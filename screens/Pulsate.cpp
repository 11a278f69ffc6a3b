#include "screens/Pulsate.h"

#include "game/settings/GameSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void Pulsate::onCreate() { finalSize = transform().localScale; }

void Pulsate::onEnable() {
    GUIEffect::onStart();
    setIsFinished(true);
}

engine::Routine Pulsate::startEffect() {
    reachedMaxDilatation = false;
    setIsFinished(false);
    setIsExecuting(true);
    co_await engine::NextFrame{};
}

void Pulsate::onUpdate() {
    if (!isExecuting()) return;
    if (GameSettings::ReducedMotion()) {
        // The player asked for reduced motion: rest at the element's own size.
        engine::Vec3& scale = transform().localScale;
        scale = engine::Vec3{finalSize.x, finalSize.y, scale.z};
        reachedMaxDilatation = false;
        return;
    }
    if (swingStep(finalSize, maxDilatationOffset, enlargmentVelocity, reachedMaxDilatation)) {
        reachedMaxDilatation = false;
    }
}
