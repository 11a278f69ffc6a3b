/*
 * Feeds PadSteering a list of stick positions and checks after each one whether it reports the
 * wheel as held and, while it does, at which angle. Every case gets a new PadSteering, since the
 * angle depends on the positions before it as well as on the present one. Angles are degrees from
 * straight up, clockwise positive, and they run on past a full turn.
 */
#include "game/steering/PadSteering.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    engine::Vec2 stick;
    bool holding;
    float angle;  ///< checked while holding
};

// The stick is a finger on the rim: its direction from straight up is the wheel's angle, followed round.
TEST(PadSteeringTest, TheStickTurnsTheWheelAsAFingerOnTheRimWould) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The same stick position can mean different angles: left is -90 as a first push, but 270 when
    // reached clockwise through down, 180 + 90.
    const std::vector<Case> cases = {
        {"pushed right, up, left",
         {{{1.0f, 0.0f}, true, 90.0f},
          {{0.0f, 0.0f}, false, 0.0f},
          {{0.0f, 1.0f}, true, 0.0f},
          {{0.0f, 0.0f}, false, 0.0f},
          {{-1.0f, 0.0f}, true, -90.0f}}},
        {"round clockwise past a half turn and on",
         {{{0.0f, 1.0f}, true, 0.0f},
          {{1.0f, 0.0f}, true, 90.0f},
          {{0.0f, -1.0f}, true, 180.0f},
          {{-1.0f, 0.0f}, true, 270.0f},
          {{0.0f, 1.0f}, true, 360.0f},
          {{1.0f, 0.0f}, true, 450.0f}}},
        {"round anticlockwise from the left",
         {{{-1.0f, 0.0f}, true, -90.0f}, {{0.0f, -1.0f}, true, -180.0f}, {{1.0f, 0.0f}, true, -270.0f}}},
        {"a worn stick resting off centre does not steer", {{{0.1f, 0.15f}, false, 0.0f}}},
        {"the dead zone lets go; the next push starts afresh",
         {{{1.0f, 0.0f}, true, 90.0f},
          {{0.0f, -1.0f}, true, 180.0f},
          {{0.1f, 0.0f}, false, 0.0f},
          {{0.0f, -1.0f}, true, 180.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadSteering pad;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            EXPECT_EQ(pad.update(s.stick), s.holding);
            if (s.holding) {
                EXPECT_NEAR(pad.angle(), s.angle, 1e-3f);
            }
        }
    }
}

}  // namespace
