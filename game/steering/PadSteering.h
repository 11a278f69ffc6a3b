#pragma once
#include "platform/core/Math.h"

/// The stick's steering rule: turns a controller stick into the wheel angle a finger on the rim at that point would
/// give: the stick's direction from straight up in degrees, clockwise positive, followed round continuously (past a
/// half turn and on) for as long as the stick stays out of its dead zone.
class PadSteering {
public:
    float deadZone = 0.25f;  ///< stick travel, of 1, that does not steer (a worn stick rests off centre)

    /// Reads the stick's position this frame; true while it holds the wheel, whose angle is then `angle()`.
    bool update(engine::Vec2 stick);
    float angle() const { return angle_; }
    bool holding() const { return holding_; }

private:
    bool holding_ = false;
    float angle_ = 0.0f;
    float lastDirection_ = 0.0f;  ///< the stick's direction at the last reading, -180..180
};
