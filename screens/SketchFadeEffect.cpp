/*
 * Leaves a trail of sprite copies: one endless routine makes them, and a Fade routine for each
 * copy waits, fades it and destroys it. Both routines share copies_ only indirectly: the first
 * fills it, while the count and the final cleanup read it.
 */
#include "screens/SketchFadeEffect.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "screens/SketchLinesContainer.h"

void SketchFadeEffect::onCreate() { startRoutine(spriteEffect()); }

engine::Routine SketchFadeEffect::spriteEffect() {
    while (true) {
        co_await engine::WaitSeconds{0.1f};
        if (!sprite) continue;
        engine::Transform& source = sprite->transform();
        engine::Ref<engine::SceneObject> copy =
            scene().copy(sprite->object().ref(), source.position(), source.rotation());
        if (!copy) continue;
        if (SketchLinesContainer::instance)
            copy->transform().setParent(&SketchLinesContainer::instance->transform(), true);
        // References to destroyed copies test false; dropping them before each addition keeps the
        // list from growing as long as the trail runs.
        std::erase_if(copies_, [](const auto& c) { return !c; });
        copies_.push_back(copy);
        startRoutine(Fade(copy->getRef<engine::SpriteRenderer>()));
    }
}

engine::Routine SketchFadeEffect::Fade(engine::Ref<engine::SpriteRenderer> copy) {
    co_await engine::WaitSeconds{fadeTimer};
    // The copy can be destroyed during the wait, so it is tested again after each suspension.
    if (!copy) co_return;
    const engine::Rgba start = copy->color;
    engine::Rgba target = start;
    target.a = 0.0f;
    const float lerpTime = 1.0f;
    float lerper = 0.0f;
    while (lerper < 1.0f) {
        // With frames of 0.25 s a start alpha of 1 goes 0.75, 0.5, 0.25, 0; the clamp absorbs a
        // last step beyond 1.
        lerper += engine::Time::deltaTime() / lerpTime;
        if (!copy) co_return;
        copy->color = engine::lerpClamped(start, target, lerper);
        co_await engine::EndOfFrame{};
    }
    if (copy) scene().destroy(copy->object());
}

std::size_t SketchFadeEffect::copiesAlive() const {
    return static_cast<std::size_t>(
        std::count_if(copies_.begin(), copies_.end(), [](const auto& c) { return bool(c); }));
}

// The fades run on this component: without it a copy would stay half faded under the container for good.
void SketchFadeEffect::removeLeftovers() {
    for (auto& c : copies_)
        if (c) scene().destroy(*c);
    copies_.clear();
}

void SketchFadeEffect::onDisable() { removeLeftovers(); }
void SketchFadeEffect::onDestroy() { removeLeftovers(); }
