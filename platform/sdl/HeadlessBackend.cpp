#include "platform/sdl/HeadlessBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Zeroed memory from calloc stays untouched, and so out of the resident set, until a capture draws into
// it; SDL's own surfaces are cleared page by page at once.
void* blankPixels(int width, int height) {
    return std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 4);
}

SDL_Surface* surfaceOver(void* pixels, int width, int height) {
    return pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)
                  : nullptr;
}

SDL_Renderer* drawInto(SDL_Surface* surface) {
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) throw Backend::Error(std::string("cannot create the off-screen surface: ") + SDL_GetError());
    return renderer;
}

}  // namespace

HeadlessBackend::HeadlessBackend(const Settings& settings)
    : Backend(settings.width, settings.height),
      frameSeconds_(settings.frameSeconds),
      video_(SdlVideo::Driver::none),
      pixels_(blankPixels(settings.width, settings.height)),
      surface_(surfaceOver(pixels_.get(), settings.width, settings.height)),
      sdl_(drawInto(surface_.get())),
      stage_(sdl_.get(), Stage::Drawing::whenCaptured) {
    stage_.fit(settings.width, settings.height);
}

bool HeadlessBackend::measureFrame(float& seconds) {
    seconds = frameSeconds_;
    return true;
}

}  // namespace engine
