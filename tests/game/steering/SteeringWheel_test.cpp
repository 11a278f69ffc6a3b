/*
 * Drives one SteeringWheel with pointer events, keys, the d-pad and simulated frames, and checks
 * wheelAngle: degrees, clockwise positive, not cut to one turn while a finger holds the wheel. The
 * press, drag and release helpers raise events right on the wheel's EventTrigger, so they act at
 * once; keys and the spring-back need frames() to pass, each worth 0.02 s at normal time scale.
 * One test goes through PointerDispatch instead, to cover the path from raw pointer input. Screen
 * size and time scale are set through static calls, so they are put back afterwards.
 */
#include "game/steering/SteeringWheel.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

/// A wheel 400 reference units wide in the middle of a 540×960 screen: its centre is at (270, 480) px.
class SteeringWheelTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::setSize(540, 960);
        scene->beginBuild();
        SceneObject& canvas = scene->create("Canvas");
        canvas.add<Canvas>();
        canvas.add<RectTransform>();
        wheelObject = &scene->create("Wheel", &canvas);
        wheelObject->add<RectTransform>().sizeDelta = {400, 400};
        auto& image = wheelObject->add<Image>();
        wheel = &wheelObject->add<SteeringWheel>();
        wheel->UI_Element = Ref<Graphic>(image);
        scene->endBuild();
        // The fixture adds no EventTrigger itself. It looks for one only after endBuild, by when
        // the wheel must have set it up.
        trigger = wheelObject->get<EventTrigger>();
    }
    void TearDown() override {
        Screen::setSize(540, 960);
        SceneFixture::TearDown();
    }
    void press(Vec2 p) { trigger->raise(EventTrigger::EventType::pointerDown, PointerEvent{p, p}); }
    void drag(Vec2 p) { trigger->raise(EventTrigger::EventType::drag, PointerEvent{p, p}); }
    void release(Vec2 p) { trigger->raise(EventTrigger::EventType::pointerUp, PointerEvent{p, p}); }
    /// Drags the finger around the centre at radius 200 from `fromDeg` to `toDeg` (clockwise positive,
    /// 0 = straight up) in steps of `stepDeg`.
    void circle(float fromDeg, float toDeg, float stepDeg = 10.0f) {
        // Needs a press at fromDeg first: the loop starts one step further on. circle(0, -270, 1)
        // drags to -1, -2 and so on down to -270; the 1e-3 of slack keeps rounding in the sum from
        // losing the last point.
        const float step = toDeg > fromDeg ? stepDeg : -stepDeg;
        for (float a = fromDeg + step; step > 0 ? a <= toDeg + 1e-3f : a >= toDeg - 1e-3f; a += step) drag(at(a));
    }
    static Vec2 at(float deg, float radius = 200.0f) {
        // Sine goes to x and cosine to y, so that 0 is up and 90 is right: at(90) is (470, 480).
        return Vec2{270.0f + radius * std::sin(deg * kDeg2Rad), 480.0f + radius * std::cos(deg * kDeg2Rad)};
    }

    SceneObject* wheelObject = nullptr;
    SteeringWheel* wheel = nullptr;
    EventTrigger* trigger = nullptr;
};

TEST_F(SteeringWheelTest, SetUpFindsTheCentreAndHooksPressDragAndRelease) {
    EXPECT_EQ(SteeringWheel::instance.get(), wheel);
    EXPECT_NEAR(wheel->centerPoint.x, 270.0f, 1e-3f);
    EXPECT_NEAR(wheel->centerPoint.y, 480.0f, 1e-3f);
    ASSERT_NE(trigger, nullptr);
    // Stops the test here if the count is off, because the lines below index the list. They also
    // fix the order of the hooks.
    ASSERT_EQ(trigger->triggers.size(), 3u);
    EXPECT_EQ(trigger->triggers[0].eventID, EventTrigger::EventType::pointerDown);
    EXPECT_EQ(trigger->triggers[1].eventID, EventTrigger::EventType::drag);
    EXPECT_EQ(trigger->triggers[2].eventID, EventTrigger::EventType::pointerUp);
}

TEST_F(SteeringWheelTest, EachMoveAddsTheSignedTurnBetweenTheTwoFingerDirections) {
    struct Case {
        const char* story;
        std::vector<Vec2> path;     // press at the first point, drag through the rest
        std::vector<float> angles;  // the angle after each drag
    };
    // A drag that ends inside the dead zone adds nothing, yet its direction is where the next one
    // starts. That is why going from 0 over 90 (10 px out) to 120 turns 30 and not 120, and why
    // crossing the centre from left to right turns 0 and not 180.
    const Case cases[] = {
        {"quarter steps clockwise", {at(0), at(90), at(180), at(270), at(360)}, {90, 180, 270, 360}},
        {"quarter steps counter-clockwise", {at(0), at(-90), at(-180), at(-270), at(-360)}, {-90, -180, -270, -360}},
        {"landing on the line above and going on", {at(45), at(0), at(-45)}, {-45, -90}},
        {"landing on the line below and going on", {at(135), at(180), at(225)}, {45, 90}},
        {"inside the dead zone nothing turns", {at(0), at(90, 15.0f), at(180, 19.0f)}, {0, 0}},
        {"leaving the dead zone counts only the way outside", {at(0), at(90, 10.0f), at(120)}, {0, 30}},
        {"straight through the centre turns nothing", {at(-90), at(-90, 5.0f), at(90, 5.0f), at(90)}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one wheel and never let go, so the angle is cleared by hand. The new
        // press must also replace the last finger direction, or the jump to the next path's first
        // point would count as a turn.
        wheel->wheelAngle = 0.0f;
        press(c.path.front());
        EXPECT_TRUE(wheel->wheelBeingHeld);
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            drag(c.path[i]);
            EXPECT_NEAR(wheel->wheelAngle, c.angles[i - 1], 1e-3f) << c.story << ", drag " << i;
        }
    }
}

TEST_F(SteeringWheelTest, FineArcsWindExactlyTheirLengthAndAFullCircleReleasedLeavesNothing) {
    struct Case {
        float from, to;
    };
    // Some arcs pass a full turn while held: -10 to 440 must wind 450, and 90 to -360 must wind
    // -450.
    for (const Case c : {Case{0, 180}, Case{30, 300}, Case{0, 360}, Case{-10, 440}, Case{0, -270}, Case{90, -360}}) {
        wheel->wheelAngle = 0.0f;
        press(at(c.from));
        circle(c.from, c.to, 1.0f);
        EXPECT_NEAR(wheel->wheelAngle, c.to - c.from, 1e-2f) << c.from << " to " << c.to;
        release(at(c.to));
    }
    wheel->wheelAngle = 0.0f;
    press(at(0));
    circle(0, 360, 1.0f);
    release(at(360));
    EXPECT_NEAR(wheel->wheelAngle, 0.0f, 1e-2f);
    frames(5);
    EXPECT_NEAR(wheel->wheelAngle, 0.0f, 1e-2f) << "nothing left to spring back: the plane flies straight";
}

TEST_F(SteeringWheelTest, OneAndAHalfTurnsLeaveHalfATurnThatSpringsBackInNineTenths) {
    // Starting at half a degree keeps all the points off the vertical line through the centre,
    // which has its own cases above.
    press(at(0.5f));
    circle(0.5f, 540.5f, 1.0f);
    EXPECT_NEAR(wheel->wheelAngle, 540.0f, 1e-2f) << "unbounded while held";
    frames(10);
    EXPECT_NEAR(wheel->wheelAngle, 540.0f, 1e-2f) << "a held wheel stays";
    release(at(540.5f));
    EXPECT_FALSE(wheel->wheelBeingHeld);
    // Letting go takes whole turns off: 540 - 360 = 180.
    EXPECT_NEAR(wheel->wheelAngle, 180.0f, 1e-2f);

    // Set exactly, to drop the rounding of 540 small drags before frames are counted.
    wheel->wheelAngle = 180.0f;
    frames(1);
    EXPECT_NEAR(wheel->wheelAngle, 176.0f, 1e-3f);
    const Quat shown = wheel->rectT->transform().localRotation;
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(shown, eulerDegrees({0, 0, -176.0f}))), 1.0f, 1e-5f) << "drawn turned clockwise";
    // At 4 degrees a frame, 44 frames leave 180 - 176 = 4 degrees; the 45th takes the rest and
    // must end on exactly 0.
    frames(43);
    EXPECT_GT(wheel->wheelAngle, 0.0f);
    frames(1);
    EXPECT_EQ(wheel->wheelAngle, 0.0f) << "0.9 s at 200 degrees per second";
}

TEST_F(SteeringWheelTest, ReleaseBringsTheAngleInsideOneTurnAndSmallAnglesSnapToZero) {
    struct Case {
        float held, afterRelease;
    };
    // Press and release at one point turn nothing, so the change comes from the release alone. The
    // remainder keeps its sign: 725 becomes 5, and -359 stays as it is instead of becoming 1.
    for (const Case c : {Case{360, 0}, Case{-360, 0}, Case{725, 5}, Case{-359, -359}}) {
        wheel->wheelAngle = c.held;
        press(at(0));
        release(at(0));
        EXPECT_FLOAT_EQ(wheel->wheelAngle, c.afterRelease) << c.held;
    }
    wheel->wheelReleasedSpeed = 165.0f;  // 3.3 degrees per frame
    // One degree is less than the 3.3 of a frame, so a plain subtraction would overshoot to -2.3
    // and could swing about zero. The frames after it check that the wheel stays put.
    wheel->wheelAngle = 1.0f;
    frames(1);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    frames(3);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    EXPECT_EQ(wheel->GetAngle(), wheel->GetClampedValue());
}

TEST_F(SteeringWheelTest, APausedGameHoldsAReleasedWheel) {
    wheel->wheelAngle = 90.0f;
    Time::setTimeScale(0.0f);
    // The spring-back runs on game time, which stands still at scale 0; drags add angle without
    // any time passing.
    frames(20);
    EXPECT_EQ(wheel->wheelAngle, 90.0f);
    press(at(0));
    drag(at(30));
    EXPECT_NEAR(wheel->wheelAngle, 120.0f, 1e-2f) << "a held wheel follows the finger while paused";
    Time::setTimeScale(1.0f);
}

TEST_F(SteeringWheelTest, KeysAndTheDPadTurnTheWheelAsAFingerWouldAndLetItSpringBack) {
    struct Case {
        std::optional<Key> key;
        std::optional<PadButton> pad;
        float sign;
    };
    // Each row sets either a key or a pad button and leaves the other empty.
    const Case cases[] = {{Key::right, {}, 1},           {Key::d, {}, 1},
                          {Key::left, {}, -1},           {Key::a, {}, -1},
                          {{}, PadButton::dpadRight, 1}, {{}, PadButton::dpadLeft, -1}};
    for (const Case& c : cases) {
        wheel->wheelAngle = 0.0f;
        if (c.key) Input::keyDown(*c.key);
        if (c.pad) Input::padButtonDown(*c.pad);
        frames(25);  // half a second at 360 degrees per second
        EXPECT_NEAR(wheel->wheelAngle, c.sign * 180.0f, 1e-2f);
        // Another 25 frames would make 360, but keys stop at 260, reached in the 37th frame. A
        // finger may wind further.
        frames(25);
        EXPECT_NEAR(wheel->wheelAngle, c.sign * 260.0f, 1e-2f) << "full lock, no further";
        if (c.key) Input::keyUp(*c.key);
        if (c.pad) Input::padButtonUp(*c.pad);
        frames(1);
        EXPECT_NEAR(wheel->wheelAngle, c.sign * 256.0f, 1e-2f) << "released: back at the wheel's own speed";
    }
}

// Through the pointer's dispatch, as in the game: what a finger draws is what the wheel turns, also when the
// press and the first move fall in one frame, and also when the press began on the pause screen.
TEST_F(SteeringWheelTest, AQuarterTurnDrawnIsAQuarterTurnFromTheFirstFrameAndAfterAPause) {
    struct Feeder : FrameSystem {
        std::vector<std::function<void()>> next;
        void pollEvents(Scene&) override {
            Input::beginFrame();
            // Plays the queued input inside the frame, after beginFrame, and then empties the
            // queue so that nothing is played twice.
            for (auto& f : next) f();
            next.clear();
        }
    } input;
    PointerDispatch dispatch;
    // The default radius of 200 would miss the picture, which reaches 100 px from its centre.
    const auto on = [](float deg) { return at(deg, 80.0f); };  // on the wheel's picture, 200 px wide
    scene->addSystem(&input);
    scene->addSystem(&dispatch);
    const auto drawQuarter = [&](float from) {
        // Nine moves of 10 degrees, one a frame, ending at from + 90. The point is captured by
        // value, since the lambda runs later.
        for (float a = from + 10.0f; a <= from + 90.0f + 1e-3f; a += 10.0f) {
            input.next.push_back([p = on(a)] { Input::pointerMove(p); });
            frames(1);
        }
    };

    // No frame runs between these two lines, so press and move wait in the queue and play in the
    // same frame as the first move of drawQuarter. Its moves go on from 20 to 100.
    input.next.push_back([on] { Input::pointerDown(on(0)); });
    input.next.push_back([on] { Input::pointerMove(on(10)); });
    drawQuarter(10.0f);
    EXPECT_NEAR(wheel->wheelAngle, 100.0f, 1e-2f) << "the press's own frame turned 10 of the 100 degrees";
    input.next.push_back([on] { Input::pointerUp(on(100)); });
    // 1.2 s is more than the 0.5 s that 100 degrees need at 200 a second, so the next part starts
    // from a wheel at rest.
    frames(60);

    SceneObject& pausePanel = scene->create("Pause");
    pausePanel.add<Canvas>().sortingOrder = 10;
    pausePanel.add<RectTransform>();
    pausePanel.add<Image>();  // over the whole screen, taking the press
    input.next.push_back([on] { Input::pointerDown(on(0)); });
    frames(1);
    EXPECT_FALSE(wheel->wheelBeingHeld);
    pausePanel.setActive(false);
    // The finger is still down from the press on the panel. The first move, to 10, only gives the
    // wheel its starting direction; the other eight turn it 90 - 10 = 80.
    drawQuarter(0.0f);
    EXPECT_TRUE(wheel->wheelBeingHeld) << "the resumed game's wheel took the finger";
    EXPECT_NEAR(wheel->wheelAngle, 80.0f, 1e-2f) << "from where the finger was at the resume";
    input.next.push_back([on] { Input::pointerUp(on(90)); });
    frames(1);
    // Both systems are locals whose addresses the scene holds, so they must be taken out before
    // this function ends.
    scene->removeSystem(&dispatch);
    scene->removeSystem(&input);
}

/// Records the wheel angle that the physics steps see.
struct StepProbe : Component {
    // One entry per physics step, in order. At normal time scale a frame makes one step, so the
    // index is also the frame's.
    std::vector<float> seen;
    void onFixedStep() override { seen.push_back(SteeringWheel::instance ? SteeringWheel::instance->wheelAngle : 0); }
};

TEST_F(SteeringWheelTest, KeysAndTheSpringBackActBeforeTheFramesPhysicsOnGameTime) {
    auto& probe = scene->create("Probe").add<StepProbe>();
    Input::keyDown(Key::right);
    frames(2);
    ASSERT_EQ(probe.seen.size(), 2u);
    // 360 degrees a second for 0.02 s is 7.2. If keys acted after the physics, this first entry
    // would still be 0.
    EXPECT_NEAR(probe.seen[0], 7.2f, 1e-3f) << "the first step of the frame of the key press already turns";
    EXPECT_NEAR(probe.seen[1], 14.4f, 1e-3f);
    Input::keyUp(Key::right);
    frames(1);
    EXPECT_NEAR(probe.seen[2], 10.4f, 1e-3f) << "the spring-back too";

    Time::setTimeScale(0.5f);  // one step every other frame, each frame half as long in game time
    // Two half-speed frames make 0.02 s of game time, so the spring-back takes 4 degrees in all:
    // 10.4 - 4 = 6.4.
    frames(2);
    EXPECT_NEAR(wheel->wheelAngle, 6.4f, 1e-3f);
    Input::keyDown(Key::left);
    frames(2);
    EXPECT_NEAR(wheel->wheelAngle, 6.4f - 7.2f, 1e-3f) << "keys turn on the same clock";
    Time::setTimeScale(0.0f);
    frames(10);
    EXPECT_NEAR(wheel->wheelAngle, 6.4f - 7.2f, 1e-3f) << "a paused game holds the keys' wheel";
    Input::keyUp(Key::left);
    Time::setTimeScale(1.0f);
}

TEST_F(SteeringWheelTest, HidingTheWheelFreesAndCentresIt) {
    press(at(0));
    drag(at(90));
    wheelObject->setActive(false);  // game over with a finger on the wheel: its release never comes
    EXPECT_FALSE(wheel->wheelBeingHeld);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    // Showing the wheel again must not bring back the old hold or angle.
    wheelObject->setActive(true);
    frames(1);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
}

TEST_F(SteeringWheelTest, AResizedWindowMovesTheCentre) {
    Screen::setSize(1080, 1920);
    // The centre has to be worked out again after the start: against the old (270, 480) finger
    // directions would be measured from the wrong point.
    frames(1);
    EXPECT_NEAR(wheel->centerPoint.x, 540.0f, 1e-3f);
    EXPECT_NEAR(wheel->centerPoint.y, 960.0f, 1e-3f);
}

}  // namespace
