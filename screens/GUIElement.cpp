/*
 * Runs an element's effects: on spawn in list order, each awaited before the next, and on
 * disappearing all started without waiting. Without disappear effects the render alpha does the
 * hiding, and the next spawn restores it.
 */
#include "screens/GUIElement.h"

#include "platform/core/SceneObject.h"

void GUIElement::onCreate() {
    elementRenderer = object().getRef<engine::CanvasRenderer>();
    if (elementRenderer) originalAlpha = elementRenderer->getAlpha();
}

engine::Routine GUIElement::spawn() {
    engine::Ref<GUIElement> self(this);
    elementRenderer = object().getRef<engine::CanvasRenderer>();
    // A disappearance without effects left the element at alpha 0; it must show again when its screen does.
    if (elementRenderer) elementRenderer->setAlpha(originalAlpha);
    co_await engine::WaitUnscaledSeconds{secondsToWaitToStart};
    // `self` is tested again on each round, because the element can be destroyed while an effect
    // is awaited.
    for (std::size_t i = 0; self && i < spawnEffects.size(); ++i) {
        if (!object().activeInHierarchy()) co_return;
        engine::Ref<GUIEffect> e = spawnEffects[i];
        if (!e) continue;
        e->Initialize();
        // Delays therefore add up: with base effects waiting 0.2 s and 0.3 s, the second one's
        // body starts no sooner than 0.5 s after the first was started.
        co_await startRoutine(e->startEffect());
    }
}

void GUIElement::disappear() {
    if (disappearEffects.empty() && elementRenderer) elementRenderer->setAlpha(0.0f);
    for (const auto& e : disappearEffects)
        if (e && object().activeInHierarchy()) startRoutine(e->startEffect());
}

void GUIElement::onDisable() {
    for (const auto& e : spawnEffects)
        if (e) e->reset();
    for (const auto& e : disappearEffects)
        if (e) e->reset();
}
