#pragma once
#include <cstdint>
#include <functional>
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

/// One event as the backend fed it to Input (after the platform's translation): what a recording keeps
/// and a replay feeds again.
struct InputEvent {
    enum class Kind : std::uint8_t {
        pointerDown,
        pointerMove,
        pointerUp,
        keyDown,
        keyUp,
        wheel,
        text,
        padDown,
        padUp,
        padAxis,
        padReleaseAll,
        count
    };
    Kind kind = Kind::pointerDown;
    Vec2 position{0.0f};  ///< pointer events: pixels of the game area, origin bottom-left
    int code = 0;         ///< the Key, PadButton or PadAxis
    float value = 0.0f;   ///< wheel steps, or the axis's position
    std::string text;     ///< typed text
};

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

    /// Told of every event fed from now on, whoever feeds it (a recorder); an empty one stops.
    static void setTap(std::function<void(const InputEvent&)> tap);
    /// Feeds one event as the backend would have.
    static void feed(const InputEvent& event);
    /// While muted, the backend-side calls change nothing and reach no tap: a replay in a window keeps the
    /// player's own mouse and keys out of the recorded run.
    static void setMuted(bool muted);
    /// Keys and pad buttons that went down this frame while muted: how a replay hears the one who watches it.
    static bool keyPressedWhileMuted(Key key);
    static bool padButtonPressedWhileMuted(PadButton button);
};

}  // namespace engine
