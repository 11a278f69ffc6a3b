#include "platform/input/SdlInput.h"

#include <SDL.h>

namespace engine {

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

Vec2 SdlInput::fromDrawable(float px, float py) const { return Vec2{px - areaX_, areaH_ - (py - areaY_)}; }

Vec2 SdlInput::toGame(float windowX, float windowY) const {
    return fromDrawable(windowX * pixelsPerPoint_.x, windowY * pixelsPerPoint_.y);
}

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
        default:
            return std::nullopt;
    }
}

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
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return true;
            Input::pointerMove(toGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const std::int64_t id = e.tfinger.fingerId;
            const Vec2 at = fromDrawable(e.tfinger.x * drawableW_, e.tfinger.y * drawableH_);
            if (e.type == SDL_FINGERDOWN) {
                // With multi-touch off, fingers after the first are ignored until the first one lifts.
                if (finger_ && !Input::multiTouchEnabled()) return true;
                finger_ = id;
                Input::pointerDown(at);
            } else if (e.type == SDL_FINGERMOTION) {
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
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            Input::wheel(steps);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = keyFor(e.key.keysym.sym);
            if (!key) return true;
            if (e.type == SDL_KEYDOWN) {
                if (!e.key.repeat) Input::keyDown(*key);
            } else {
                Input::keyUp(*key);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
