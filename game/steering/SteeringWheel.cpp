#include "game/steering/SteeringWheel.h"

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace {
// On release whole turns go and the rest springs back, so the plane does not keep circling.
float withoutWholeTurns(float angle) {
    while (angle >= 360.0f) angle -= 360.0f;
    while (angle <= -360.0f) angle += 360.0f;
    return angle;
}
}  // namespace

void SteeringWheel::onCreate() {
    instance = engine::Ref<SteeringWheel>(this);
    if (auto* element = UI_Element.get()) rectT = element->object().getRef<engine::RectTransform>();
    InitEventsSystem();
    UpdateRect();
}

// A hidden wheel cannot hear the finger's release, and a run must not start with the wheel turned.
void SteeringWheel::onEnable() {
    centre();
    if (polledBy_) polledBy_->removeSystem(this);
    polledBy_ = &scene();
    polledBy_->addSystem(this);
}

void SteeringWheel::onDisable() {
    centre();
    if (polledBy_) polledBy_->removeSystem(this);
    polledBy_ = nullptr;
}

void SteeringWheel::onDestroy() {
    if (polledBy_) polledBy_->removeSystem(this);
    polledBy_ = nullptr;
}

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
    centerPoint = (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
}

float SteeringWheel::fingerAngle(const engine::Vec2& p) const {
    const engine::Vec2 v = p - centerPoint;
    return std::atan2(v.x, v.y) * engine::kRad2Deg;  // clockwise from straight up
}

void SteeringWheel::PressEvent(const engine::PointerEvent& event) {
    if (screenVersion_ != engine::Screen::sizeVersion()) UpdateRect();  // the window was resized
    wheelBeingHeld = true;
    wheelPrevAngle = fingerAngle(event.position);
}

void SteeringWheel::DragEvent(const engine::PointerEvent& event) {
    const engine::Vec2 p = event.position;
    const float a = fingerAngle(p);
    if (glm::length(p - centerPoint) > kDeadZone) {
        // The signed turn between the two directions, the short way round: crossing the vertical through
        // the centre (or landing on it) counts like any other move.
        float d = std::fmod(a - wheelPrevAngle, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        wheelAngle += d;
    }
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const engine::PointerEvent& event) {
    DragEvent(event);
    wheelBeingHeld = false;
    wheelAngle = withoutWholeTurns(wheelAngle);
}

void SteeringWheel::steerWithKeys() {
    using engine::Input;
    using engine::Key;
    using engine::PadButton;
    const bool right =
        Input::keyHeld(Key::right) || Input::keyHeld(Key::d) || Input::padButtonHeld(PadButton::dpadRight);
    const bool left = Input::keyHeld(Key::left) || Input::keyHeld(Key::a) || Input::padButtonHeld(PadButton::dpadLeft);
    const int direction = (right ? 1 : 0) - (left ? 1 : 0);
    keyHeld_ = direction != 0 && !wheelBeingHeld;  // a finger on the wheel wins over the keys
    if (!keyHeld_) return;
    // Game time, like the spring-back: a key turns the wheel as far per second of flight at any frame rate,
    // and a paused game holds it.
    wheelAngle = engine::moveTowards(wheelAngle, keyMaxAngle * static_cast<float>(direction),
                                     keyTurnSpeed * engine::Time::deltaTime());
}

void SteeringWheel::springBack() {
    if (wheelBeingHeld || keyHeld_ || padHeld_ || std::fabs(wheelAngle) <= std::numeric_limits<float>::epsilon())
        return;
    const float step = wheelReleasedSpeed * engine::Time::deltaTime();
    if (step > std::fabs(wheelAngle))
        wheelAngle = 0.0f;
    else
        wheelAngle += wheelAngle > 0.0f ? -step : step;
}

void SteeringWheel::pollEvents(engine::Scene&) {
    if (!isActiveAndEnabled()) return;
    steerWithPad();
    if (!padHeld_) steerWithKeys();
    springBack();
}

void SteeringWheel::steerWithPad() {
    using engine::Input;
    using engine::PadAxis;
    const bool wasHeld = padHeld_;
    const bool stick = stick_.update({Input::padAxis(PadAxis::leftX), Input::padAxis(PadAxis::leftY)});
    padHeld_ = stick && !wheelBeingHeld;  // a finger on the wheel wins over the stick
    if (padHeld_) wheelAngle = stick_.angle();
    if (wasHeld && !padHeld_) {
        wheelAngle = withoutWholeTurns(wheelAngle);  // let go, as a finger would be
    }
}

void SteeringWheel::onUpdate() {
    if (screenVersion_ != engine::Screen::sizeVersion()) UpdateRect();
    if (auto* rt = rectT.get()) rt->transform().localRotation = engine::eulerDegrees({0.0f, 0.0f, -wheelAngle});
}
