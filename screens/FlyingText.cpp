/*
 * Plays one flight per call of `Fly`: creation notes the resting position and hides the text,
 * `Fly` shows it and restarts the clock, and the update moves and fades it, then hides it and puts
 * it back at rest.
 */
#include "screens/FlyingText.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

void FlyingText::onCreate() {
    if (auto* rt = object().get<engine::RectTransform>()) from_ = rt->anchoredPosition;
    if (auto* t = object().get<engine::Text>()) t->setEnabled(false);
}

void FlyingText::Fly(const std::string& label) {
    auto* t = object().get<engine::Text>();
    if (!t) return;
    t->text = label;
    t->setEnabled(true);
    elapsed_ = 0.0f;
    flying_ = true;
    // Places the text at once, so that a flight restarted halfway does not show the new label at
    // the old spot.
    onUpdate();
}

void FlyingText::onUpdate() {
    if (!flying_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float f = std::clamp(elapsed_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
    // Halfway through the time (f = 0.5) the text has covered 0.75 of the way.
    const float eased = 1.0f - (1.0f - f) * (1.0f - f);  // quick off the mark, settling into the counter
    if (auto* rt = object().get<engine::RectTransform>()) rt->anchoredPosition = from_ + (to - from_) * eased;
    auto* t = object().get<engine::Text>();
    // Opaque for the first 70% of the flight, then a linear fade: f = 0.85 gives alpha 0.5.
    if (t) t->color.a = f < 0.7f ? 1.0f : (1.0f - f) / 0.3f;
    if (f >= 1.0f) {
        flying_ = false;
        if (t) t->setEnabled(false);
        if (auto* rt = object().get<engine::RectTransform>()) rt->anchoredPosition = from_;
    }
}
