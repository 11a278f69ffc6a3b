#pragma once
#include "platform/core/Math.h"

namespace engine {

/// Keys the game listens to.
enum class Key { left, right, up, down, a, d, w, s, escape, p, m, enter, space, count };

/// Pointer (mouse button 0 or the first touch) and keyboard state for the current frame. The backend (a
/// window, or an input script in headless runs) feeds events; the game and the toolkit read the state.
class Input {
public:
    /// The primary pointer is down.
    static bool pointerHeld();
    /// It went down during this frame.
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();
    /// Screen pixels, origin bottom-left.
    static Vec2 pointerPosition();
    static bool keyHeld(Key key);
    static bool keyPressedThisFrame(Key key);
    /// Mouse-wheel steps this frame (positive away from the player).
    static float wheelDelta();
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
};

}  // namespace engine
