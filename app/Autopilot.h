#pragma once
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

/// A stand-in player for soak tests and demos. It steers only as a finger would: it presses, drags and
/// releases the primary pointer on the steering wheel. It flies away from close missiles and towards the
/// point, and starts each run with a tap on the screen's main button: the menu's play, the tutorial's
/// close, the game-over screen's play again. `feed` runs once per frame, after the window's own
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
    void steer(float target);
    void lift();
    void pressPlay(engine::Scene& scene, VerdaxGameManager& gm);
    enum class Tap { none, notYet, down };
    /// Taps the main button of the screen in front once it has popped in.
    Tap tapMainButton(engine::Scene& scene);

    bool holding_ = false;
    float fingerClock_ = 0.0f;  ///< finger position around the wheel, degrees clockwise from straight up
    double waitingSince_ = -1.0;
    bool tapping_ = false;  ///< a tap went down last frame and is lifted in this one
    engine::Vec2 tapAt_{0.0f};
};
