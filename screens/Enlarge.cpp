#include "screens/Enlarge.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void Enlarge::onCreate() { finalSize = transform().localScale; }

void Enlarge::onEnable() { transform().localScale = engine::Vec3{0.0f}; }

engine::Routine Enlarge::startEffect() {
    transform().localScale = engine::Vec3{0.0f};
    reachedMaxDilatation = false;
    setIsFinished(false);
    setIsExecuting(true);
    co_await engine::NextFrame{};
}

void Enlarge::onUpdate() {
    if (!isExecuting()) return;
    if (swingStep(finalSize, maxDilatationOffset, enlargmentVelocity, reachedMaxDilatation)) {
        setIsExecuting(false);
        setIsFinished(true);
    }
}
