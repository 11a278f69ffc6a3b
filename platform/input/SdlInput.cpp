/*
 * Translates SDL events into calls on the static Input interface, with handle() as the entry point
 * for each event. Pointer positions take one of two routes into game-area pixels: mouse
 * coordinates are first scaled to drawable pixels by toGame(), while finger fractions are
 * multiplied by the drawable size, and both end in fromDrawable(). These use the last values given
 * to setArea() and setDrawableSize(), so both have to be called again after a resize, before
 * further pointer events are handled. Controller events go on to handleController(), which keeps
 * the open pads in a map that owns them.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace engine {

SdlInput::~SdlInput() { closeControllers(); }

// Emptying the map makes a second call harmless: when this has run before SDL shuts down, the
// destructor finds nothing left to close.
void SdlInput::closeControllers() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

// Until this is called, the defaults map window coordinates one to one onto a 540 by 960 area at
// the drawable's top-left corner, so window point (10, 10) becomes (10, 950).
void SdlInput::setArea(Vec2 pixelsPerPoint, int x, int y, int width, int height) {
    pixelsPerPoint_ = pixelsPerPoint;
    areaX_ = static_cast<float>(x);
    areaY_ = static_cast<float>(y);
    areaW_ = static_cast<float>(width);
    areaH_ = static_cast<float>(height);
}

void SdlInput::setDrawableSize(int width, int height) {
    drawableW_ = static_cast<float>(width);
    drawableH_ = static_cast<float>(height);
}

// Takes off the area's corner, then flips y by measuring up from the bottom edge. With the corner
// at (100, 50) and a height of 960, drawable point (370, 250) becomes (270, 760). Nothing is
// clamped, so a point left of or below the area comes out negative.
Vec2 SdlInput::fromDrawable(float px, float py) const { return Vec2{px - areaX_, areaH_ - (py - areaY_)}; }

Vec2 SdlInput::toGame(float windowX, float windowY) const {
    return fromDrawable(windowX * pixelsPerPoint_.x, windowY * pixelsPerPoint_.y);
}

// SDL key codes follow the keyboard layout, so a letter is matched by what the key produces and
// not by its place on the board. Left and right Alt or Shift, and the two Enter keys, each merge
// into one engine key.
std::optional<Key> SdlInput::keyFor(std::int32_t sdlKey) {
    switch (sdlKey) {
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        case SDLK_a:
            return Key::a;
        case SDLK_d:
            return Key::d;
        case SDLK_w:
            return Key::w;
        case SDLK_s:
            return Key::s;
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_p:
            return Key::p;
        case SDLK_m:
            return Key::m;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_F1:
            return Key::f1;
        case SDLK_F11:
            return Key::f11;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::alt;
        case SDLK_BACKSPACE:
            return Key::backspace;
        case SDLK_TAB:
            return Key::tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::shift;
        default:
            return std::nullopt;
    }
}

std::optional<PadButton> SdlInput::padButtonFor(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::b;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::x;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::dpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::dpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::dpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::dpadRight;
        default:
            return std::nullopt;
    }
}

// The negative range is one longer than the positive, so each side has its own divisor and both
// ends land exactly on -1 and 1. A vertical reading of -16384 gives -0.5 and is then negated to
// 0.5, meaning up. No dead zone is applied here.
float SdlInput::stickValue(int sdlAxis, std::int16_t raw) {
    const float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
    const bool vertical = sdlAxis == SDL_CONTROLLER_AXIS_LEFTY || sdlAxis == SDL_CONTROLLER_AXIS_RIGHTY;
    return vertical ? -v : v;
}

void SdlInput::handleController(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device, `which` is a device index, valid only for opening it; the
            // removal event carries the instance id instead. The map is therefore keyed by the
            // instance id read from the opened pad.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                Log::warning(std::string("a game controller could not be opened: ") + SDL_GetError());
                return;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a pad that is already open raises SDL's reference count on it, so the extra
            // close undoes only this open and the pointer in the map stays valid.
            if (pads_.count(id)) {
                SDL_GameControllerClose(pad);  // SDL announces a pad open at start-up twice at times
                return;
            }
            pads_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::info("Game controller connected: " + quoted(name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Input::padReleaseAll();  // a pulled plug must not leave the wheel turned or a button held
            Log::info("Game controller disconnected");
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = padButtonFor(e.cbutton.button);
            if (!button) return;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                Input::padButtonDown(*button);
            else
                Input::padButtonUp(*button);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = e.caxis.axis;
            const float value = stickValue(axis, e.caxis.value);
            // Trigger axes match none of these four and are dropped.
            if (axis == SDL_CONTROLLER_AXIS_LEFTX) Input::padAxisMotion(PadAxis::leftX, value);
            if (axis == SDL_CONTROLLER_AXIS_LEFTY) Input::padAxisMotion(PadAxis::leftY, value);
            if (axis == SDL_CONTROLLER_AXIS_RIGHTX) Input::padAxisMotion(PadAxis::rightX, value);
            if (axis == SDL_CONTROLLER_AXIS_RIGHTY) Input::padAxisMotion(PadAxis::rightY, value);
            return;
        }
        default:
            return;
    }
}

// True means the event was of an input kind, even if it was then ignored, such as an unmapped key
// or a right click.
bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive again as mouse events; the finger events below already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::pointerDown(toGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            else
                Input::pointerUp(toGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            // While a finger is down it owns the pointer, so a real mouse moving at the same time
            // must not drag it away.
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return true;
            Input::pointerMove(toGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const std::int64_t id = e.tfinger.fingerId;
            // SDL gives touches as fractions of the window, so they skip the window-to-drawable
            // scale: 0.5 across a drawable 540 wide is pixel 270.
            const Vec2 at = fromDrawable(e.tfinger.x * drawableW_, e.tfinger.y * drawableH_);
            if (e.type == SDL_FINGERDOWN) {
                // With multi-touch off, fingers after the first are ignored until the first one lifts.
                if (finger_ && !Input::multiTouchEnabled()) return true;
                // With multi-touch on, a later finger takes over here, and the earlier one's
                // motion and lift are ignored from then on.
                finger_ = id;
                Input::pointerDown(at);
            } else if (e.type == SDL_FINGERMOTION) {
                // An empty optional equals no id, so motion without a tracked finger is dropped
                // too.
                if (finger_ == id) Input::pointerMove(at);
            } else {
                if (finger_ != id) return true;
                finger_.reset();
                Input::pointerUp(at);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float steps = e.wheel.preciseY;
            // A flipped wheel ("natural" scrolling) reports the opposite sign; negating it gives
            // the same direction for either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            Input::wheel(steps);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = keyFor(e.key.keysym.sym);
            if (!key) return true;
            if (e.type == SDL_KEYDOWN) {
                // The system's auto-repeat sends further key-down events while a key is held; only
                // the first counts as a press.
                if (!e.key.repeat) Input::keyDown(*key);
            } else {
                Input::keyUp(*key);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            Input::type(e.text.text);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            handleController(e);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
