/*
 * Turns finger, key and stick input into one wheelAngle, in degrees with clockwise positive, which
 * CarMovementManager reads to steer. Pointer events change the angle as they arrive; onUpdate then
 * lets the stick act, or else the keys, and springs the wheel back to zero when nothing holds it.
 * A finger wins over both. The three held flags decide who owns the angle, and the picture is
 * turned to match at the end of each update.
 */
#include "game/SteeringWheel.h"

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

void SteeringWheel::onCreate() {
    instance = engine::Ref<SteeringWheel>(this);
    // Has to come before UpdateRect, which finds no centre without the rectangle.
    if (auto* element = UI_Element.get()) rectT = element->object().getRef<engine::RectTransform>();
    InitEventsSystem();
    UpdateRect();
}

// A hidden wheel cannot hear the finger's release, and a run must not start with the wheel turned.
void SteeringWheel::onEnable() { centre(); }
void SteeringWheel::onDisable() { centre(); }

void SteeringWheel::centre() {
    wheelAngle = 0.0f;
    wheelBeingHeld = false;
    keyHeld_ = false;
    padHeld_ = false;
    if (auto* rt = rectT.get()) rt->transform().localRotation = engine::identityRotation();
}

void SteeringWheel::InitEventsSystem() {
    auto* element = UI_Element.get();
    if (!element) return;
    auto* trigger = element->object().get<engine::EventTrigger>();
    if (!trigger) trigger = &element->object().add<engine::EventTrigger>();
    using Type = engine::EventTrigger::EventType;
    // The handlers hold a Ref and test it on each event, because the trigger belongs to another
    // element and may outlive this wheel.
    const engine::Ref<SteeringWheel> self(this);
    trigger->triggers.push_back({Type::pointerDown, [self](const engine::PointerEvent& e) {
                                     if (self) self->PressEvent(e);
                                 }});
    trigger->triggers.push_back({Type::drag, [self](const engine::PointerEvent& e) {
                                     if (self) self->DragEvent(e);
                                 }});
    trigger->triggers.push_back({Type::pointerUp, [self](const engine::PointerEvent& e) {
                                     if (self) self->ReleaseEvent(e);
                                 }});
}

void SteeringWheel::UpdateRect() {
    screenVersion_ = engine::Screen::sizeVersion();
    auto* rt = rectT.get();
    if (!rt) return;
    engine::Vec3 corners[4];
    rt->getWorldCorners(corners);  // interface space is screen pixels already
    // Corners 0 and 2 are opposite, so their mean is the middle: (100, 100) and (300, 300) give
    // (200, 200).
    centerPoint = (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
}

float SteeringWheel::fingerAngle(const engine::Vec2& p) const {
    return engine::angleDegrees(engine::Vec2{0.0f, 1.0f}, p - centerPoint);
}

void SteeringWheel::PressEvent(const engine::PointerEvent& event) {
    if (screenVersion_ != engine::Screen::sizeVersion()) UpdateRect();  // the window was resized
    wheelBeingHeld = true;
    // Only the starting angle is noted, so the wheel does not jump to the finger; drags add
    // changes from here.
    wheelPrevAngle = fingerAngle(event.position);
}

// The angle from straight up grows to 180 on either side, so the side decides the sign. Moving
// clockwise from 30 to 50 on the right adds 20; from 150 to 130 on the left, d is -20 and
// subtracting it also adds 20.
void SteeringWheel::DragEvent(const engine::PointerEvent& event) {
    const engine::Vec2 p = event.position;
    const float a = fingerAngle(p);
    if (glm::length(p - centerPoint) > kDeadZone) {
        const float d = a - wheelPrevAngle;
        // Clockwise raises the angle on both sides of the wheel.
        if (p.x > centerPoint.x)
            wheelAngle += d;
        else
            wheelAngle -= d;
    }
    // Updated inside the dead zone too, so a finger leaving it does not add the whole change at
    // once.
    wheelPrevAngle = a;
}

// Takes in the last movement, then drops whole turns so that the spring has less than one to undo:
// 800 becomes 440, then 80.
void SteeringWheel::ReleaseEvent(const engine::PointerEvent& event) {
    DragEvent(event);
    wheelBeingHeld = false;
    while (wheelAngle >= 360.0f) wheelAngle -= 360.0f;
    while (wheelAngle <= -360.0f) wheelAngle += 360.0f;
}

void SteeringWheel::steerWithKeys() {
    using engine::Input;
    using engine::Key;
    const bool right =
        Input::keyHeld(Key::right) || Input::keyHeld(Key::d) || Input::padButtonHeld(engine::PadButton::dpadRight);
    const bool left =
        Input::keyHeld(Key::left) || Input::keyHeld(Key::a) || Input::padButtonHeld(engine::PadButton::dpadLeft);
    // Opposite keys cancel to 0, which counts as no key held and lets the wheel spring back.
    const int direction = (right ? 1 : 0) - (left ? 1 : 0);
    keyHeld_ = direction != 0 && !wheelBeingHeld;  // a finger on the wheel wins over the keys
    if (!keyHeld_) return;
    // Like a held finger, keys turn the wheel while the game is paused too.
    wheelAngle = engine::moveTowards(wheelAngle, keyMaxAngle * static_cast<float>(direction),
                                     keyTurnSpeed * engine::Time::unscaledDeltaTime());
}

void SteeringWheel::steerWithPad() {
    using engine::Input;
    using engine::PadAxis;
    const bool wasHeld = padHeld_;
    const bool stick = stick_.update({Input::padAxis(PadAxis::leftX), Input::padAxis(PadAxis::leftY)});
    padHeld_ = stick && !wheelBeingHeld;  // a finger on the wheel wins over the stick
    if (padHeld_) wheelAngle = stick_.angle();
    if (wasHeld && !padHeld_) {
        // Let go, as a finger would be: whole turns go, the rest springs back.
        while (wheelAngle >= 360.0f) wheelAngle -= 360.0f;
        while (wheelAngle <= -360.0f) wheelAngle += 360.0f;
    }
}

void SteeringWheel::onUpdate() {
    if (screenVersion_ != engine::Screen::sizeVersion()) UpdateRect();
    steerWithPad();
    if (!padHeld_) steerWithKeys();
    if (!wheelBeingHeld && !keyHeld_ && !padHeld_ && std::fabs(wheelAngle) > std::numeric_limits<float>::epsilon()) {
        // The step never passes zero: with a step of 5, -12 becomes -7 and 3 becomes 0, so the
        // wheel does not swing to and fro.
        const float step = wheelReleasedSpeed * engine::Time::deltaTime();
        if (step > std::fabs(wheelAngle))
            wheelAngle = 0.0f;
        else
            wheelAngle += wheelAngle > 0.0f ? -step : step;
    }
    // Positive z rotation is anticlockwise, hence the minus sign.
    if (auto* rt = rectT.get()) rt->transform().localRotation = engine::eulerDegrees({0.0f, 0.0f, -wheelAngle});
}
