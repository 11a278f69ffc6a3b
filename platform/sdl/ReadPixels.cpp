/*
 * Copies a rectangle of the renderer's current output into memory, so it has to run before
 * presenting, after which SDL leaves those contents undefined.
 */
#include "platform/sdl/ReadPixels.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace engine {

Picture readPixels(SDL_Renderer* renderer, const Area& area) {
    Picture p;
    p.width = area.width;
    p.height = area.height;
    p.channels = 4;
    // Four tightly packed bytes per pixel, matching the pitch passed below: 540x960 takes
    // 2,073,600 bytes.
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_RenderSetClipRect(renderer, nullptr);
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, p.pixels.data(), p.width * 4) != 0) {
        Log::warning(std::string("the frame cannot be captured: ") + SDL_GetError());
        return {};
    }
    for (std::size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 255;  // the frame is opaque
    return p;
}

}  // namespace engine
