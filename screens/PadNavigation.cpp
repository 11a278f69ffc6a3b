#include "screens/PadNavigation.h"

#include <algorithm>
#include <cmath>

#include "game/rules/VerdaxGameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/ui/RectTransform.h"
#include "screens/GUIManager.h"
#include "screens/SettingsGUI.h"

using engine::FocusDirection;
using engine::Input;
using engine::PadAxis;
using engine::PadButton;

bool PadNavigation::walking() const {
    if (engine::ServiceOverlays::anyOpen()) return true;
    const auto* gm = VerdaxGameManager::instance.get();
    const bool inRun = gm && gm->gameState == VerdaxGameManager::GameState::game;
    const auto* screens = GUIManager::instance.get();
    return !inRun || (screens && screens->freezingScreenOpen());
}

engine::Button* PadNavigation::focused() const { return walking() ? focused_.get() : nullptr; }

bool PadNavigation::keyStepThisFrame(FocusDirection& direction) {
    using engine::Key;
    if (SettingsGUI::typing()) return false;  // the keys belong to the name being typed
    if (Input::keyPressedThisFrame(Key::tab)) {
        direction = Input::keyHeld(Key::shift) ? FocusDirection::previous : FocusDirection::next;
        return true;
    }
    const std::pair<Key, FocusDirection> keys[] = {{Key::up, FocusDirection::up},
                                                   {Key::down, FocusDirection::down},
                                                   {Key::left, FocusDirection::left},
                                                   {Key::right, FocusDirection::right}};
    for (const auto& [key, d] : keys)
        if (Input::keyPressedThisFrame(key)) {
            direction = d;
            return true;
        }
    return false;
}

bool PadNavigation::stepThisFrame(FocusDirection& direction) {
    const std::pair<PadButton, FocusDirection> pad[] = {{PadButton::dpadUp, FocusDirection::up},
                                                        {PadButton::dpadDown, FocusDirection::down},
                                                        {PadButton::dpadLeft, FocusDirection::left},
                                                        {PadButton::dpadRight, FocusDirection::right}};
    for (const auto& [button, d] : pad)
        if (Input::padButtonPressedThisFrame(button)) {
            direction = d;
            return true;
        }
    if (keyStepThisFrame(direction)) return true;
    // The stick steps once each time it leaves the centre, like a d-pad press.
    const float x = Input::padAxis(PadAxis::leftX), y = Input::padAxis(PadAxis::leftY);
    const bool out = std::max(std::fabs(x), std::fabs(y)) >= stickThreshold;
    const bool stepped = out && stickCentred_;
    stickCentred_ = !out;
    if (!stepped) return false;
    if (std::fabs(x) > std::fabs(y))
        direction = x > 0.0f ? FocusDirection::right : FocusDirection::left;
    else
        direction = y > 0.0f ? FocusDirection::up : FocusDirection::down;
    return true;
}

void PadNavigation::step(FocusDirection direction) {
    if (!ringShown_) {
        ringShown_ = true;  // the first step shows where the focus is
        return;
    }
    const auto candidates = engine::focusableButtons(scene());
    if (engine::Button* next = focused_ ? engine::nextFocus(candidates, *focused_, direction) : nullptr)
        focused_ = next;
}

void PadNavigation::onUpdate() {
    if (Input::pointerPressedThisFrame()) ringShown_ = false;  // the player went back to the mouse
    FocusDirection direction = FocusDirection::up;
    const bool stepped = stepThisFrame(direction);  // the stick's centring counts in a run too
    if (!walking()) {
        focused_ = {};  // in a run the pad steers: no focus to keep, and no buttons to look through each frame
        return;
    }
    refreshFocus();
    if (!stepped) return;
    // In the shop left and right browse the planes, as the arrow keys do; up and down walk the buttons.
    const auto* gm = VerdaxGameManager::instance.get();
    const bool sideways = direction == FocusDirection::left || direction == FocusDirection::right;
    if (sideways && gm && gm->gameState == VerdaxGameManager::GameState::shop && !engine::ServiceOverlays::anyOpen())
        return;
    step(direction);
}

void PadNavigation::refreshFocus() {
    const auto candidates = engine::focusableButtons(scene());
    const auto usable = [&](const engine::Ref<engine::Button>& b) {
        return b && std::find(candidates.begin(), candidates.end(), b.get()) != candidates.end();
    };
    // Until the player steps, the focus waits on the main button of the screen in front (which may pop in
    // after the others); a screen without one starts from its first button in reading order.
    if (usable(preferred_) && !ringShown_)
        focused_ = preferred_;
    else if (!usable(focused_))
        focused_ = candidates.empty() ? nullptr : candidates.front();
}

void PadNavigation::onLateUpdate() { placeRing(); }

void PadNavigation::placeRing() {
    engine::Button* target = ringShown_ && walking() ? focused_.get() : nullptr;
    const engine::RectTransform* rt = target ? target->object().get<engine::RectTransform>() : nullptr;
    const engine::Rect r = rt ? rt->screenRect() : engine::Rect{};
    const bool round = r.width > 0.0f && std::fabs(r.width - r.height) < 0.1f * r.width;
    for (engine::Image* image : {ring.get(), roundRing.get()}) {
        if (!image) continue;
        const bool mine = rt && (image == roundRing.get()) == round;
        image->setEnabled(mine);
        if (!mine) continue;
        auto* ringRect = image->object().get<engine::RectTransform>();
        const engine::Canvas* canvas = ringRect ? ringRect->canvas() : nullptr;
        if (!canvas) continue;
        const float k = canvas->scaleFactor();
        ringRect->anchorMin = ringRect->anchorMax = {0.0f, 0.0f};
        ringRect->pivot = {0.5f, 0.5f};
        ringRect->anchoredPosition = r.center() / k;
        ringRect->sizeDelta = engine::Vec2{r.width, r.height} / k + engine::Vec2{2.0f * ringMargin};
    }
}
