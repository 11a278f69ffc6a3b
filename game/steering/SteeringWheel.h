#pragma once
#include "game/steering/PadSteering.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

/// The on-screen steering wheel: a finger dragging the picture around its centre winds an unbounded angle,
/// which springs back to 0 once released. The arrow keys and A/D turn it too, as a finger would, and so do
/// a controller's d-pad (as the keys) and its left stick (as a finger on the rim where the stick points).
class SteeringWheel : public engine::Component, private engine::FrameSystem {
public:
    engine::Ref<engine::Graphic> UI_Element;  ///< the wheel's picture; takes the touches and is rotated
    engine::Ref<engine::RectTransform> rectT;
    engine::Vec2 centerPoint{0.0f};     ///< the wheel's centre on screen, pixels
    float wheelReleasedSpeed = 200.0f;  ///< degrees per second back to 0 once released (tunable)
    float wheelAngle = 0.0f;            ///< degrees, positive = clockwise; unbounded while held
    float wheelPrevAngle =
        0.0f;  ///< finger direction at the previous touch event, degrees clockwise from up, -180..180
    bool wheelBeingHeld = false;

    float keyTurnSpeed = 360.0f;  ///< degrees per second a held key turns the wheel (tunable)
    float keyMaxAngle = 260.0f;   ///< a held key turns the wheel this far at most: the flight model's full lock

    static inline engine::Ref<SteeringWheel> instance;

    static constexpr float kDeadZone = 20.0f;  ///< pixels around the centre in which a finger does not steer

    void PressEvent(const engine::PointerEvent& event);
    void DragEvent(const engine::PointerEvent& event);
    void ReleaseEvent(const engine::PointerEvent& event);
    float GetAngle() const { return wheelAngle; }
    float GetClampedValue() const { return wheelAngle; }
    void InitEventsSystem();
    void UpdateRect();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    /// The stick, the keys and the spring-back act before the frame's physics steps, as the pointer's events do, so the
    /// flight model sees this frame's angle.
    void pollEvents(engine::Scene& scene) override;
    float fingerAngle(const engine::Vec2& p) const;
    void centre();
    void steerWithKeys();
    void steerWithPad();
    void springBack();
    PadSteering stick_;
    bool padHeld_ = false;
    engine::Scene* polledBy_ = nullptr;
    int screenVersion_ = -1;
    bool keyHeld_ = false;
};
