/*
 * Hands made-up SDL events to SdlInput::handle and reads the outcome from the static Input
 * functions, without opening a window. Mouse points are scaled to drawable pixels, finger points
 * are fractions of the drawable, and both are then shifted into the game area with y counted from
 * the bottom. The fixture therefore sets the area and the drawable size before any event is
 * handled. Keys, wheel, controller and typed text go the same way but need no such mapping.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Context.h"

namespace {

using engine::Input;
using engine::Vec2;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 1000x960-pixel drawable at twice the window's coordinates: a 540x960 area 230 pixels in.
        input.setArea({2.0f, 2.0f}, 230, 0, 540, 960);
        input.setDrawableSize(1000, 960);
    }
    engine::Context context;  // input state starts fresh with it

    // SDL_Event is a union, so for a motion event the motion fields are written last, over the
    // button fields. A which of 0 is an ordinary mouse, not SDL_TOUCH_MOUSEID.
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = 0;
            e.motion.x = x;
            e.motion.y = y;
        }
        return e;
    }
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    engine::SdlInput input;
};

TEST_F(SdlInputTest, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 115, 0));  // the area's top-left corner
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vec2(0.0f, 960.0f));
    // Worked through: x is 250 * 2 - 230 = 270, and y is 240 * 2 = 480 from the top, which is 960
    // - 480 = 480 from the bottom.
    input.handle(mouse(SDL_MOUSEMOTION, 250, 240));
    EXPECT_EQ(Input::pointerPosition(), Vec2(270.0f, 480.0f));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 250, 240));
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(SdlInputTest, KeysAndWheel) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_KP_ENTER;
    input.handle(e);
    EXPECT_TRUE(Input::keyPressedThisFrame(engine::Key::enter));
    e.key.keysym.sym = SDLK_F1;
    EXPECT_TRUE(input.handle(e)) << "a key the game ignores is still an input event";
    // The wheel fields share their storage with the key fields, so the event is emptied before it
    // is used again.
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.handle(e);
    EXPECT_FLOAT_EQ(Input::wheelDelta(), -1.5f);
}

TEST_F(SdlInputTest, OnlyTheFirstFingerCountsWhileMultiTouchIsOff) {
    Input::setMultiTouchEnabled(false);
    // Half of the 1000-pixel drawable is 500, less the 230 in front of the area gives 270; half of
    // 960 gives 480.
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_EQ(Input::pointerPosition(), Vec2(270.0f, 480.0f));
    input.handle(finger(SDL_FINGERDOWN, 2, 0.9f, 0.1f));
    input.handle(finger(SDL_FINGERMOTION, 2, 0.8f, 0.1f));
    EXPECT_EQ(Input::pointerPosition(), Vec2(270.0f, 480.0f));
    // Lifting a finger that does not own the pointer must not release it; only finger 1 can do
    // that here.
    input.handle(finger(SDL_FINGERUP, 2, 0.8f, 0.1f));
    EXPECT_TRUE(Input::pointerHeld());
    input.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    EXPECT_FALSE(Input::pointerHeld());

    Input::beginFrame();
    Input::setMultiTouchEnabled(true);
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // A quarter of the way down is 240 from the top, so 960 - 240 = 720 from the bottom.
    input.handle(finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f));
    EXPECT_EQ(Input::pointerPosition(), Vec2(270.0f, 720.0f)) << "a new finger takes the pointer";
}

TEST_F(SdlInputTest, TouchesArrivingAgainAsMouseEventsAreIgnored) {
    SDL_Event e = mouse(SDL_MOUSEBUTTONDOWN, 250, 240);
    // SDL can report a touch a second time as a mouse event marked with this id. Taking both would
    // count one touch twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    input.handle(e);
    EXPECT_FALSE(Input::pointerHeld());
}

// A controller's buttons and sticks as SDL reports them: the stick's y is turned to point up, keys the
// game does not use are left alone, and a pulled plug leaves nothing held.
TEST_F(SdlInputTest, ControllerButtonsAndSticksAndTypedText) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    EXPECT_TRUE(input.handle(e));
    EXPECT_TRUE(Input::padButtonPressedThisFrame(engine::PadButton::dpadLeft));
    e = SDL_Event{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32768;  // pushed fully up
    input.handle(e);
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftY), 1.0f);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The positive end stops at 32767, and 32767 / 32768 is about 0.99997, too far from 1 for
    // EXPECT_FLOAT_EQ. Both ends of the range must reach a full 1.
    e.caxis.value = 32767;
    input.handle(e);
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftX), 1.0f);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "é", sizeof(e.text.text));
    input.handle(e);
    EXPECT_EQ(Input::typedText(), "é");
    EXPECT_EQ(engine::SdlInput::keyFor(SDLK_F11), engine::Key::f11);
    EXPECT_EQ(engine::SdlInput::keyFor(SDLK_RALT), engine::Key::alt);
    EXPECT_EQ(engine::SdlInput::padButtonFor(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);
    Input::padReleaseAll();  // what a removed controller does
    EXPECT_FALSE(Input::padButtonHeld(engine::PadButton::dpadLeft));
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftX), 0.0f);
}

}  // namespace
