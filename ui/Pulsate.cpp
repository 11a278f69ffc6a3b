/*
 * Repeats a swing based on the scale the object had at creation; startEffect switches it on and
 * onUpdate advances it.
 */
#include "ui/Pulsate.h"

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
    if (swingStep(finalSize, maxDilatationOffset, enlargmentVelocity, reachedMaxDilatation)) {
        // Clearing the flag lets the next update begin a new swing.
        reachedMaxDilatation = false;
    }
}
