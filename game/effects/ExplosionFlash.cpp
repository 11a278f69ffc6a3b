/*
 * Each enabling starts a routine that sets the sprite's scale and opacity from the elapsed
 * fraction of its time, frame by frame, then hides the sprite.
 */
#include "game/effects/ExplosionFlash.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void ExplosionFlash::onEnable() { startRoutine(swell()); }

engine::Routine ExplosionFlash::swell() {
    float done = 0.0f;
    while (done < 1.0f) {
        if (auto* picture = sprite.get()) {
            // Quick to swell, slower to fade: the blast, then the fire dying down.
            const float grown = 1.0f - (1.0f - done) * (1.0f - done);
            // Halfway through, both grown and alpha are 0.75: with the default scales the picture
            // stands at 2.55.
            picture->transform().localScale = engine::Vec3{startScale + (endScale - startScale) * grown};
            picture->color.a = std::clamp(1.0f - done * done, 0.0f, 1.0f);
        }
        co_await engine::EndOfFrame{};
        done += engine::Time::deltaTime() / seconds;
    }
    if (auto* picture = sprite.get()) picture->shown = false;
}
