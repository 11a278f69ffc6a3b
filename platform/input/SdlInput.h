#pragma once
#include <cstdint>
#include <optional>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace engine {

/// Turns SDL's mouse, touch, keyboard and wheel events into Input: the mouse is the primary pointer,
/// touches drive it when there are any (only the first finger while multi-touch is off), and window
/// coordinates become game-area pixels with the origin at the bottom-left.
class SdlInput {
public:
    /// Where the game area sits: `pixelsPerPoint` drawable pixels per window coordinate (HiDPI), and the
    /// area's top-left corner and size in drawable pixels.
    void setArea(Vec2 pixelsPerPoint, int x, int y, int width, int height);
    /// Drawable size in pixels, for touch positions (which SDL gives as fractions of the window).
    void setDrawableSize(int width, int height);

    /// Feeds one event to Input; false when it is not an input event.
    bool handle(const SDL_Event& event);

    /// Game-area pixels (origin bottom-left) of a point in window coordinates; may lie outside the area.
    Vec2 toGame(float windowX, float windowY) const;
    /// The engine key of an SDL key code, if the game listens to it.
    static std::optional<Key> keyFor(std::int32_t sdlKey);

private:
    Vec2 fromDrawable(float px, float py) const;

    Vec2 pixelsPerPoint_{1.0f};
    float areaX_ = 0.0f, areaY_ = 0.0f, areaW_ = 540.0f, areaH_ = 960.0f;
    float drawableW_ = 540.0f, drawableH_ = 960.0f;
    std::optional<std::int64_t> finger_;  ///< the finger driving the pointer
};

}  // namespace engine
