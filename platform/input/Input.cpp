#include "platform/input/Input.h"

#include <algorithm>
#include <array>

#include "platform/core/Context.h"

namespace engine {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::count);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::count);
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
};
InputState& state() { return Context::current().part<InputState>(); }
std::size_t index(Key k) { return static_cast<std::size_t>(k); }
std::size_t index(PadButton b) { return static_cast<std::size_t>(b); }
}  // namespace

bool Input::pointerHeld() { return state().held; }
bool Input::pointerPressedThisFrame() { return state().pressed; }
bool Input::pointerReleasedThisFrame() { return state().released; }
Vec2 Input::pointerPosition() { return state().position; }
Vec2 Input::pointerPressPosition() { return state().pressed ? state().pressPosition : state().position; }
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
    s.wheel = 0.0f;
    s.typed.clear();
}
void Input::pointerDown(const Vec2& p) {
    InputState& s = state();
    s.position = p;
    if (!s.held) {
        s.pressed = true;
        s.pressPosition = p;
    }
    s.held = true;
}
void Input::pointerMove(const Vec2& p) { state().position = p; }
void Input::pointerUp(const Vec2& p) {
    InputState& s = state();
    s.position = p;
    if (s.held) s.released = true;
    s.held = false;
}
void Input::keyDown(Key key) {
    if (!state().keys[index(key)]) state().keysPressed[index(key)] = true;
    state().keys[index(key)] = true;
}
void Input::keyUp(Key key) { state().keys[index(key)] = false; }
void Input::wheel(float steps) { state().wheel += steps; }
void Input::type(const std::string& text) { state().typed += text; }
void Input::padButtonDown(PadButton button) {
    if (!state().pad[index(button)]) state().padPressed[index(button)] = true;
    state().pad[index(button)] = true;
}
void Input::padButtonUp(PadButton button) { state().pad[index(button)] = false; }
void Input::padAxisMotion(PadAxis axis, float value) {
    state().axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}
void Input::padReleaseAll() {
    state().pad.fill(false);
    state().axes.fill(0.0f);
}

}  // namespace engine
