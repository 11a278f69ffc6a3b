#pragma once
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

/// A stand-in player for soak tests and demos. It steers only as a finger would: it presses, drags and
/// releases the primary pointer on the steering wheel. It flies away from close missiles and towards the
/// point, and starts the next run when one has ended. `feed` runs once per frame, after the window's own
/// input and before the interface hands the pointer out.
class VerdaxGameManager;

class Autopilot {
public:
    void feed(engine::Scene& scene);

    float fingerRadius = 0.7f;  ///< where the finger holds the wheel, as a share of the wheel's radius
    float dangerRadius = 9.0f;  ///< missiles nearer than this are fled from, world units
    float menuWait = 0.5f;      ///< seconds in the main menu before pressing play
    float gameOverWait = 2.5f;  ///< seconds after a run ended before starting the next

private:
    /// The wheel angle that turns the plane towards where it should go, degrees.
    float desiredWheelAngle() const;
    void steer(float wheelAngle);
    void lift();
    void pressPlay(engine::Scene& scene, VerdaxGameManager& gm);

    bool holding_ = false;
    float fingerClock_ = 0.0f;  ///< finger position around the wheel, degrees clockwise from straight up
    double waitingSince_ = -1.0;
};
