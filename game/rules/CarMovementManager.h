#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class SteeringWheel;

/// The plane's flight model: constant forward speed, a rate of turn set by the steering wheel's angle.
class CarMovementManager : public engine::Component {
public:
    engine::Ref<SteeringWheel> wheel;  ///< taken from the wheel's single instance
    float sensivityModifier = 1.0f;    ///< degrees per second of turn for each degree of wheel angle (tunable)
    float speed = 1.0f;                ///< the plane covers speed × 5 world units per second (tunable)
    engine::Ref<engine::SceneObject> tireParticles;  ///< activated on every step in which the plane flies
    float currentAngle = 0.0f;                       ///< the clamped wheel angle of the current step, degrees

    static inline engine::Ref<CarMovementManager> instance;

    static constexpr float kMaxWheelAngle = 260.0f;
    static constexpr float kForwardFactor = 5.0f;

protected:
    void onCreate() override;
    void onFixedStep() override;
};
