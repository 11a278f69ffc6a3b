/*
 * Adds up the stick's turns between readings, and starts afresh from its direction after a rest in
 * the dead zone.
 */
#include "game/steering/PadSteering.h"

#include <cmath>

bool PadSteering::update(engine::Vec2 stick) {
    if (glm::length(stick) < deadZone) {
        holding_ = false;
        return false;
    }
    // From straight up, clockwise positive: right is +90, left -90.
    const float direction = glm::degrees(std::atan2(stick.x, stick.y));
    if (!holding_) {
        holding_ = true;
        angle_ = direction;
    } else {
        // Going from 170 to -170 gives -340, corrected to +20, so the angle grows to 190 instead
        // of jumping back.
        float turn = direction - lastDirection_;
        if (turn > 180.0f) turn -= 360.0f;
        if (turn < -180.0f) turn += 360.0f;
        angle_ += turn;
    }
    lastDirection_ = direction;
    return true;
}
