/*
 * Blinks a text with a routine started at each enabling. The routine has no end of its own: each
 * round writes the colour at most once, then waits for the end of the frame.
 */
#include "screens/FadeText.h"

#include <algorithm>

#include "game/settings/GameSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

void FadeText::onEnable() { startRoutine(routineEffect()); }

engine::Routine FadeText::routineEffect() {
    engine::Ref<engine::Text> text = object().getRef<engine::Text>();
    const engine::Rgba opaque{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Rgba clear{1.0f, 1.0f, 1.0f, 0.0f};
    const float fadeSeconds = std::max(effectTime, 1e-3f);  // a zero length would divide by zero
    float lerper = engine::Time::unscaledDeltaTime() / fadeSeconds;
    bool fadingOut = true;
    co_await engine::EndOfFrame{};
    while (true) {
        // Asked every frame, so the setting works in mid-blink; the fade's progress is kept and
        // goes on from there afterwards.
        if (GameSettings::ReducedMotion()) {  // reduced motion: the text stays, without blinking
            if (text) text->color = opaque;
            co_await engine::EndOfFrame{};
            continue;
        }
        if (text)
            text->color =
                fadingOut ? engine::lerpClamped(opaque, clear, lerper) : engine::lerpClamped(clear, opaque, lerper);
        // With a fade of 1 s and frames of 0.25 s, `lerper` runs 0.25, 0.5, 0.75, 1, 1.25
        // (clamped), then the direction flips and it restarts at 0.25.
        if (lerper <= 1.0f) {
            lerper += engine::Time::unscaledDeltaTime() / fadeSeconds;
        } else {
            lerper = engine::Time::unscaledDeltaTime() / fadeSeconds;
            fadingOut = !fadingOut;
        }
        co_await engine::EndOfFrame{};
    }
}
