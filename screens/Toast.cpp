/*
 * Shows one message at a time, with an optional button, until its time runs out. The static show
 * forwards to the instance or, without one, only logs the text. Show replaces whatever was up and
 * starts the countdown in left_; onUpdate runs it down and fades the panel, and a press ends it
 * early.
 */
#include "screens/Toast.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"

void Toast::onCreate() {
    instance = engine::Ref<Toast>(this);
    if (auto* b = button.get())
        b->onClick.listeners.push_back([self = engine::Ref<Toast>(this)] {
            if (self) self->pressed();
        });
    Hide();
}

void Toast::show(const std::string& text) { show(text, {}, {}); }

void Toast::show(const std::string& text, const std::string& buttonText, std::function<void()> action) {
    if (auto* toast = instance.get())
        toast->Show(text, buttonText, std::move(action));
    else
        engine::Log::info("Toast (no toast on screen): " + text);
}

void Toast::Show(const std::string& text, const std::string& buttonText, std::function<void()> action) {
    engine::Log::info(buttonText.empty() ? "Toast: " + text : "Toast: " + text + " [" + buttonText + "]");
    // Needs both a caption and a callable action; with either missing the toast is a plain one.
    const bool withButton = !buttonText.empty() && action;
    action_ = withButton ? std::move(action) : nullptr;
    if (label) {
        label->text = text;
        if (auto* rt = label->object().get<engine::RectTransform>()) {
            // Here x is the label's position and y its width, not a point.
            const engine::Vec2 place = withButton ? labelBesideButton : labelAlone;
            rt->anchoredPosition.x = place.x;
            rt->sizeDelta.x = place.y;
        }
    }
    if (buttonLabel) buttonLabel->text = buttonText;
    if (button) {
        button->object().setActive(withButton);
        button->interactable = true;
    }
    left_ = withButton ? secondsWithButton : secondsShown;
    up_ = true;
    if (auto* p = panel.get())
        if (auto* r = p->get<engine::CanvasRenderer>()) r->setAlpha(1.0f);
    // This also activates the panel, unless an advert is in front.
    behindAd();
}

void Toast::Hide() {
    action_ = nullptr;
    left_ = 0.0f;
    up_ = false;
    if (auto* p = panel.get()) p->setActive(false);
}

bool Toast::shown() const { return up_; }
std::string Toast::shownText() const { return shown() && label ? label->text : std::string(); }
std::string Toast::shownButton() const {
    return shown() && button && button->object().activeSelf() && buttonLabel ? buttonLabel->text : std::string();
}

void Toast::pressed() {
    // Taken out first because Hide clears action_; hiding before the call lets the action show a
    // new toast that stays up.
    std::function<void()> act = std::move(action_);
    Hide();
    if (act) act();
}

bool Toast::behindAd() {
    const bool adInFront = engine::AdsSdk::showing() != engine::AdsSdk::Showing::none;
    if (engine::SceneObject* p = panel.get(); p && p->activeSelf() == adInFront) p->setActive(!adInFront);
    return adInFront;
}

void Toast::onUpdate() {
    if (!up_ || behindAd()) return;  // a toast behind an advert is read once the advert has gone
    engine::SceneObject* p = panel.get();
    // Unscaled, so the toast still runs out while a pause holds the time scale at 0.
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0.0f) {
        Hide();
        return;
    }
    // Opaque until fadeSeconds remain, then linear: if fadeSeconds were 0.5, 0.2 s left would give
    // alpha 0.4.
    if (auto* r = p ? p->get<engine::CanvasRenderer>() : nullptr) r->setAlpha(std::min(1.0f, left_ / fadeSeconds));
}
