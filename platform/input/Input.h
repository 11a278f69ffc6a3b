#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {

/// Keys the game listens to. `alt` and `shift` stand for either of their keys.
enum class Key {
    left,
    right,
    up,
    down,
    a,
    d,
    w,
    s,
    escape,
    p,
    m,
    enter,
    space,
    f1,
    f11,
    alt,
    backspace,
    tab,
    shift,
    count
};

/// Buttons of a game controller, named by their place on a standard pad (A at the bottom of the four).
enum class PadButton { a, b, x, y, back, start, dpadUp, dpadDown, dpadLeft, dpadRight, count };
/// Axes of a game controller's sticks, -1..1 with x to the right and y upwards.
enum class PadAxis { leftX, leftY, rightX, rightY, count };

/// Pointer (mouse button 0 or the first touch), keyboard, typed text and game-controller state for the
/// current frame. The backend (a window, or an input script in headless runs) feeds events; the game and
/// the toolkit read the state. Every connected controller feeds the one pad state.
class Input {
public:
    /// The primary pointer is down.
    static bool pointerHeld();
    /// It went down during this frame.
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();
    /// Screen pixels, origin bottom-left.
    static Vec2 pointerPosition();
    /// Where the pointer went down, when it went down this frame (it may have moved on since): else where it is.
    static Vec2 pointerPressPosition();
    static bool keyHeld(Key key);
    static bool keyPressedThisFrame(Key key);
    /// Mouse-wheel steps this frame (positive away from the player).
    static float wheelDelta();
    /// Text typed during this frame (UTF-8), for text fields.
    static const std::string& typedText();
    static bool padButtonHeld(PadButton button);
    static bool padButtonPressedThisFrame(PadButton button);
    /// A stick's position, -1..1.
    static float padAxis(PadAxis axis);
    /// With multi-touch off only the first touch is reported.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // Backend side.
    static void beginFrame();  ///< clears the per-frame edges
    static void pointerDown(const Vec2& position);
    static void pointerMove(const Vec2& position);
    static void pointerUp(const Vec2& position);
    static void keyDown(Key key);
    static void keyUp(Key key);
    static void wheel(float steps);
    static void type(const std::string& text);
    static void padButtonDown(PadButton button);
    static void padButtonUp(PadButton button);
    /// Clamped to -1..1.
    static void padAxisMotion(PadAxis axis, float value);
    /// A controller went away: nothing of it stays held.
    static void padReleaseAll();
};

}  // namespace engine
