#include "platform/input/Input.h"

#include <array>

#include "platform/core/Context.h"

namespace engine {
namespace {
struct InputState {
    bool held = false, pressed = false, released = false;
    Vec2 position{0.0f};
    std::array<bool, static_cast<std::size_t>(Key::count)> keys{};
    std::array<bool, static_cast<std::size_t>(Key::count)> keysPressed{};
    float wheel = 0.0f;
    bool multiTouch = true;
};
InputState& state() { return Context::current().part<InputState>(); }
std::size_t index(Key k) { return static_cast<std::size_t>(k); }
}  // namespace

bool Input::pointerHeld() { return state().held; }
bool Input::pointerPressedThisFrame() { return state().pressed; }
bool Input::pointerReleasedThisFrame() { return state().released; }
Vec2 Input::pointerPosition() { return state().position; }
bool Input::keyHeld(Key key) { return state().keys[index(key)]; }
bool Input::keyPressedThisFrame(Key key) { return state().keysPressed[index(key)]; }
float Input::wheelDelta() { return state().wheel; }
bool Input::multiTouchEnabled() { return state().multiTouch; }
void Input::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }

void Input::beginFrame() {
    InputState& s = state();
    s.pressed = s.released = false;
    s.keysPressed.fill(false);
    s.wheel = 0.0f;
}
void Input::pointerDown(const Vec2& p) {
    InputState& s = state();
    s.position = p;
    if (!s.held) s.pressed = true;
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

}  // namespace engine
