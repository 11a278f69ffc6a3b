/*
 * Keeps the pointer, keyboard, typed text and controller state of the current engine context.
 * Backend calls go through `pass`, which refuses them while muted and otherwise shows them to the
 * tap before the state changes. Going down sets a held flag and, if it was not held yet, a
 * per-frame flag that beginFrame clears, so beginFrame has to come before the events of its frame.
 * `feed` checks an event's code and sends it through the same backend calls.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>

#include "platform/core/Context.h"

namespace engine {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::count);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::count);
// Held flags, positions and axes last from frame to frame; the pressed and released flags, the
// wheel sum and the typed text last until the next beginFrame.
struct InputState {
    bool held = false, pressed = false, released = false;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    std::array<bool, kKeys> keys{};
    std::array<bool, kKeys> keysPressed{};
    float wheel = 0.0f;
    std::string typed;
    std::array<bool, kPadButtons> pad{};
    std::array<bool, kPadButtons> padPressed{};
    std::array<float, static_cast<std::size_t>(PadAxis::count)> axes{};
    bool multiTouch = true;
    bool muted = false;
    std::array<bool, kKeys> keysPressedMuted{};
    std::array<bool, kPadButtons> padPressedMuted{};
    std::function<void(const InputEvent&)> tap;
};
InputState& state() { return Context::current().part<InputState>(); }
std::size_t index(Key k) { return static_cast<std::size_t>(k); }
std::size_t index(PadButton b) { return static_cast<std::size_t>(b); }

using Kind = InputEvent::Kind;

/// Whether an event goes through: not while muted; a tap is told of it first.
bool pass(InputEvent::Kind kind, Vec2 position = Vec2{0.0f}, int code = 0, float value = 0.0f,
          const std::string& text = {}) {
    InputState& s = state();
    if (s.muted) {
        // Noted apart from the normal state, so the game does not see it. Held keys are not
        // tracked here: a repeated keyDown in a later frame counts as pressed again.
        if (kind == Kind::keyDown && code >= 0 && code < static_cast<int>(kKeys))
            s.keysPressedMuted[static_cast<std::size_t>(code)] = true;
        if (kind == Kind::padDown && code >= 0 && code < static_cast<int>(kPadButtons))
            s.padPressedMuted[static_cast<std::size_t>(code)] = true;
        return false;
    }
    // The tap runs before the caller touches the state, so a tap that reads Input still sees the
    // values from before this event. It gets the raw event, repeats included.
    if (s.tap) s.tap(InputEvent{kind, position, code, value, text});
    return true;
}
bool validCode(const InputEvent& e);
}  // namespace

bool Input::pointerHeld() { return state().held; }
bool Input::pointerPressedThisFrame() { return state().pressed; }
bool Input::pointerReleasedThisFrame() { return state().released; }
Vec2 Input::pointerPosition() { return state().position; }
// Down at (10, 10) and moved to (14, 10) within one frame gives (10, 10) in that frame and (14,
// 10) in the next.
Vec2 Input::pointerPressPosition() { return state().pressed ? state().pressPosition : state().position; }
// The key indexes the array directly, so it must be a real key and not `Key::count`. The same goes
// for the other key, button and axis queries.
bool Input::keyHeld(Key key) { return state().keys[index(key)]; }
bool Input::keyPressedThisFrame(Key key) { return state().keysPressed[index(key)]; }
float Input::wheelDelta() { return state().wheel; }
const std::string& Input::typedText() { return state().typed; }
bool Input::padButtonHeld(PadButton button) { return state().pad[index(button)]; }
bool Input::padButtonPressedThisFrame(PadButton button) { return state().padPressed[index(button)]; }
float Input::padAxis(PadAxis axis) { return state().axes[static_cast<std::size_t>(axis)]; }
bool Input::multiTouchEnabled() { return state().multiTouch; }
void Input::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }

void Input::beginFrame() {
    InputState& s = state();
    s.pressed = s.released = false;
    s.keysPressed.fill(false);
    s.padPressed.fill(false);
    s.keysPressedMuted.fill(false);
    s.padPressedMuted.fill(false);
    s.wheel = 0.0f;
    s.typed.clear();
}
void Input::pointerDown(const Vec2& p) {
    if (!pass(Kind::pointerDown, p)) return;
    InputState& s = state();
    s.position = p;
    // A second pointerDown without a pointerUp between them moves the pointer but is no new press,
    // and the first press position stays.
    if (!s.held) {
        s.pressed = true;
        s.pressPosition = p;
    }
    s.held = true;
}
void Input::pointerMove(const Vec2& p) {
    if (pass(Kind::pointerMove, p)) state().position = p;
}
void Input::pointerUp(const Vec2& p) {
    if (!pass(Kind::pointerUp, p)) return;
    InputState& s = state();
    s.position = p;
    // A press and a release within one frame leave both flags set and `held` false, so a quick
    // click is still seen by a game that looks once a frame. A release without a press sets
    // nothing.
    if (s.held) s.released = true;
    s.held = false;
}
void Input::keyDown(Key key) {
    if (!pass(Kind::keyDown, Vec2{0.0f}, static_cast<int>(key))) return;
    // Tested before the held flag is set: a keyboard's auto-repeat sends keyDown again and again,
    // and just the first one counts as a press.
    if (!state().keys[index(key)]) state().keysPressed[index(key)] = true;
    state().keys[index(key)] = true;
}
void Input::keyUp(Key key) {
    if (pass(Kind::keyUp, Vec2{0.0f}, static_cast<int>(key))) state().keys[index(key)] = false;
}
void Input::wheel(float steps) {
    // Steps add up over the frame: 1, 1 and -0.5 read as 1.5.
    if (pass(Kind::wheel, Vec2{0.0f}, 0, steps)) state().wheel += steps;
}
void Input::type(const std::string& text) {
    if (pass(Kind::text, Vec2{0.0f}, 0, 0.0f, text)) state().typed += text;
}
void Input::padButtonDown(PadButton button) {
    if (!pass(Kind::padDown, Vec2{0.0f}, static_cast<int>(button))) return;
    if (!state().pad[index(button)]) state().padPressed[index(button)] = true;
    state().pad[index(button)] = true;
}
void Input::padButtonUp(PadButton button) {
    if (pass(Kind::padUp, Vec2{0.0f}, static_cast<int>(button))) state().pad[index(button)] = false;
}
void Input::padAxisMotion(PadAxis axis, float value) {
    if (!pass(Kind::padAxis, Vec2{0.0f}, static_cast<int>(axis), value)) return;
    // A value of 1.2 is stored as 1, while the tap has already been given 1.2.
    state().axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}
void Input::padReleaseAll() {
    if (!pass(Kind::padReleaseAll)) return;
    // The pressed flags are left alone, so a button that went down earlier in this frame still
    // counts as pressed until beginFrame.
    state().pad.fill(false);
    state().axes.fill(0.0f);
}

void Input::setTap(std::function<void(const InputEvent&)> tap) { state().tap = std::move(tap); }
// `feed` ends in the same backend calls and is refused too while muted, so a replay has to lift
// the muting around the events it feeds.
void Input::setMuted(bool muted) { state().muted = muted; }
bool Input::keyPressedWhileMuted(Key key) { return state().keysPressedMuted[index(key)]; }
bool Input::padButtonPressedWhileMuted(PadButton button) { return state().padPressedMuted[index(button)]; }

namespace {
// Codes outside their enum are not ours to index with: a reader checks them, and here they change nothing.
bool validCode(const InputEvent& e) {
    switch (e.kind) {
        case Kind::keyDown:
        case Kind::keyUp:
            return e.code >= 0 && e.code < static_cast<int>(Key::count);
        case Kind::padDown:
        case Kind::padUp:
            return e.code >= 0 && e.code < static_cast<int>(PadButton::count);
        case Kind::padAxis:
            return e.code >= 0 && e.code < static_cast<int>(PadAxis::count);
        default:
            // These kinds carry no code to check; the kind itself must still be a known one, as it
            // may come from a recording.
            return e.kind < Kind::count;
    }
}

}  // namespace

void Input::feed(const InputEvent& e) {
    // The casts below rely on this check: a keyDown with code 40 would otherwise index past the 19
    // keys.
    if (!validCode(e)) return;
    switch (e.kind) {
        case Kind::pointerDown:
            return pointerDown(e.position);
        case Kind::pointerMove:
            return pointerMove(e.position);
        case Kind::pointerUp:
            return pointerUp(e.position);
        case Kind::keyDown:
            return keyDown(static_cast<Key>(e.code));
        case Kind::keyUp:
            return keyUp(static_cast<Key>(e.code));
        case Kind::wheel:
            return wheel(e.value);
        case Kind::text:
            return type(e.text);
        case Kind::padDown:
            return padButtonDown(static_cast<PadButton>(e.code));
        case Kind::padUp:
            return padButtonUp(static_cast<PadButton>(e.code));
        case Kind::padAxis:
            return padAxisMotion(static_cast<PadAxis>(e.code), e.value);
        case Kind::padReleaseAll:
            return padReleaseAll();
        case Kind::count:
            break;
    }
}

}  // namespace engine
