#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

/// Turns SDL's mouse, touch, keyboard and wheel events into Input: the mouse is the primary pointer,
/// touches drive it when there are any (only the first finger while multi-touch is off), and window
/// coordinates become game-area pixels with the origin at the bottom-left. Game controllers are opened
/// as they are plugged in and closed as they go; all of them drive the one pad state.
class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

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
    /// The pad button of an SDL controller button, if the game listens to it.
    static std::optional<PadButton> padButtonFor(int sdlButton);
    /// A stick's SDL reading (-32768..32767, y downwards) as -1..1 with y upwards.
    static float stickValue(int sdlAxis, std::int16_t raw);
    /// Closes every open controller (before SDL's controller support goes).
    void closeControllers();
    /// Controllers open now.
    std::size_t controllers() const { return pads_.size(); }

private:
    Vec2 fromDrawable(float px, float py) const;
    void handleController(const SDL_Event& event);

    Vec2 pixelsPerPoint_{1.0f};
    float areaX_ = 0.0f, areaY_ = 0.0f, areaW_ = 540.0f, areaH_ = 960.0f;
    float drawableW_ = 540.0f, drawableH_ = 960.0f;
    std::optional<std::int64_t> finger_;                 ///< the finger driving the pointer
    std::map<std::int32_t, _SDL_GameController*> pads_;  ///< open controllers by SDL instance id
};

}  // namespace engine
