/*
 * Keeps the side of the output that limits the game and shortens the other to fit kAspect.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kAspect = 9.0f / 16.0f;  ///< the game is portrait, width over height

}  // namespace

Area letterbox(int outputWidth, int outputHeight) {
    int w = std::max(1, outputWidth), h = std::max(1, outputHeight);
    // For 1920x1080, 1920 exceeds 607.5, so w becomes 608 and x 656.
    if (static_cast<float>(w) > static_cast<float>(h) * kAspect)
        w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * kAspect)));
    else
        h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / kAspect)));
    return Area{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace engine
