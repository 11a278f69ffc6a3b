/*
 * Flies a plane with a steering wheel held at a fixed angle and compares heading and position with
 * the values worked out from wheel angle, sensitivity and speed. The wheel and the plane are never
 * linked by the tests: the flight model finds the wheel in the scene, which is why the order in
 * which they are created matters.
 */
#include "game/rules/CarMovementManager.h"

#include <cmath>

#include "game/rules/GameEventsCollection.h"
#include "game/view/TargetFollow.h"
#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

class FlightTest : public test::RunFixture {
protected:
    /// A wheel held at an angle, so it does not spring back.
    SteeringWheel& holdWheel(float angle) {
        SceneObject& o = scene->create("Wheel");
        auto& w = o.add<SteeringWheel>();
        w.wheelAngle = angle;
        w.wheelBeingHeld = true;
        return w;
    }
    // Forward along +X gives atan2(1, 0), which is 90 degrees.
    static float headingDegrees(const SceneObject& o) {
        const Vec3 f = o.transform().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;  // clockwise from +Z seen from above
    }
};

// The wheel angle, clamped to 260 either way and multiplied by the sensitivity, is the turn rate
// in degrees per second: 400 counts as 260 and gives 130 after half a second, and 100 at
// sensitivity 0.5 gives 25. All headings stay below 180, where atan2 would wrap.
TEST_F(FlightTest, TurnRateFollowsTheClampedWheelAngleAndSensitivity) {
    struct Case {
        float wheel, sensitivity, headingAfterHalfASecond;
    };
    const Case cases[] = {
        {0, 1, 0}, {100, 1, 50}, {-100, 1, -50}, {260, 1, 130}, {400, 1, 130}, {-400, 1, -130}, {100, 0.5f, 25},
    };
    for (const Case& c : cases) {
        auto& w = holdWheel(c.wheel);
        SceneObject& plane = makePlane();
        plane.get<CarMovementManager>()->sensivityModifier = c.sensitivity;
        seconds(0.5f);
        EXPECT_NEAR(headingDegrees(plane), c.headingAfterHalfASecond, 1e-2f) << c.wheel;
        // currentAngle holds the clamped angle before the sensitivity is applied.
        EXPECT_EQ(plane.get<CarMovementManager>()->currentAngle, std::clamp(c.wheel, -260.0f, 260.0f));
        scene->destroy(plane);
        scene->destroy(w.object());
        // One frame lets the destruction finish, so the next case starts with a single wheel and
        // plane.
        frames(1);
    }
}

TEST_F(FlightTest, StraightFlightCoversSpeedTimesFiveAndAPauseStopsIt) {
    for (const float speed : {1.0f, 1.6f}) {
        // The wheel comes before the plane: a plane that has to pick one up later loses a step,
        // and the distance would fall short.
        auto& w = holdWheel(0);
        SceneObject& plane = makePlane();
        plane.get<CarMovementManager>()->speed = speed;
        seconds(2.0f);
        EXPECT_NEAR(plane.transform().position().z, 10.0f * speed, 1e-3f);
        EXPECT_NEAR(plane.transform().position().x, 0.0f, 1e-5f);
        // Frames still run during the pause, but game time stands still. The scale is global, so
        // it is put back before anything else is checked.
        Time::setTimeScale(0.0f);
        seconds(1.0f);
        Time::setTimeScale(1.0f);
        EXPECT_NEAR(plane.transform().position().z, 10.0f * speed, 1e-3f);
        scene->destroy(plane);
        scene->destroy(w.object());
        frames(1);
    }
}

TEST_F(FlightTest, WithoutAWheelThePlaneWaitsAndTheCameraIsToldToFollow) {
    SceneObject& cam = scene->create("Camera");
    auto& follow = cam.add<TargetFollow>();
    follow.setEnabled(false);
    scene->create("Events").add<GameEventsCollection>().cameraTargetFollow = Ref<TargetFollow>(follow);
    SceneObject& trail = scene->create("Trail");
    trail.setActive(false);
    SceneObject& plane = makePlane();
    plane.get<CarMovementManager>()->tireParticles = trail.ref();
    // Checked before any frame: creating the plane is enough to enable the follow, wheel or not.
    EXPECT_TRUE(follow.enabled());
    seconds(1.0f);
    EXPECT_EQ(plane.transform().position(), Vec3{0.0f});
    EXPECT_FALSE(trail.activeSelf());
    holdWheel(0);
    frames(1);
    EXPECT_EQ(plane.transform().position(), Vec3{0.0f}) << "the first step with a wheel only picks it up";
    frames(1);
    EXPECT_GT(plane.transform().position().z, 0.0f);
    EXPECT_TRUE(trail.activeSelf());
}

}  // namespace
