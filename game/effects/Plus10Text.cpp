/*
 * Drives one shared text element, hidden until it is needed. A caller reaches it through the
 * instance, calls placeAt to move it, then Show to fill it and start the fade. Show alone leaves
 * it at its last position.
 */
#include "game/effects/Plus10Text.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

void Plus10Text::onCreate() {
    instance = engine::Ref<Plus10Text>(this);
    text = object().getRef<engine::Text>();
    if (auto* t = text.get()) {
        originalColor = t->color;
        t->setEnabled(false);
    }
}

void Plus10Text::placeAt(const engine::Vec3& world) {
    const engine::Camera* camera = worldCamera.get();
    auto* rt = object().get<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!camera || !canvas || canvas->scaleFactor() <= 0.0f) return;
    const engine::Vec3 screen = camera->worldToScreenPoint(world);
    if (screen.z <= 0.0f) return;  // behind the camera: nowhere on screen
    // With both anchors in the corner, anchoredPosition counts from the canvas origin, as the
    // screen point does.
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    // Dividing by the scale factor turns pixels into canvas units: at factor 2, pixel (400, 300)
    // becomes (200, 150), and the default offset lifts it to (200, 240).
    rt->anchoredPosition = engine::Vec2{screen.x, screen.y} / canvas->scaleFactor() + placeOffset;
}

void Plus10Text::Show(const std::string& value) {
    auto* t = text.get();
    if (!t) return;
    t->setEnabled(true);
    t->text = "+" + value;
    t->color = originalColor;
    // Each pop-up gets its whole show and fade: an older fade must not dim or hide a newer pop-up.
    stopRoutine(fade_);
    fade_ = startRoutine(FadeOut());
}

engine::Routine Plus10Text::FadeOut() {
    co_await engine::WaitSeconds{1.0f};
    const engine::Rgba target{originalColor.r, originalColor.g, originalColor.b, 0.0f};
    float fraction = 0.0f;
    const float fadeTime = 1.0f;
    do {
        fraction += engine::Time::deltaTime() / fadeTime;
        // The start colour is fixed, so the fade is linear, and the clamp absorbs a last step
        // beyond 1.
        if (auto* t = text.get()) t->color = engine::lerpClamped(originalColor, target, fraction);
        co_await engine::EndOfFrame{};
    } while (fraction < 1.0f);
    if (auto* t = text.get()) t->setEnabled(false);
}
