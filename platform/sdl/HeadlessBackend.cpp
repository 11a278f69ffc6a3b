#include "platform/sdl/HeadlessBackend.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

SDL_Renderer* drawInto(SDL_Surface* surface) {
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) throw Backend::Error(std::string("cannot create the off-screen surface: ") + SDL_GetError());
    return renderer;
}

}  // namespace

HeadlessBackend::HeadlessBackend(const Settings& settings)
    : Backend(settings.width, settings.height),
      frameSeconds_(settings.frameSeconds),
      video_(SdlVideo::Driver::dummy),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_RGBA32)),
      sdl_(drawInto(surface_.get())),
      stage_(sdl_.get(), Stage::Drawing::whenCaptured) {
    stage_.fit(settings.width, settings.height);
}

bool HeadlessBackend::beginFrame(float& seconds) {
    seconds = frameSeconds_;
    return true;
}

}  // namespace engine
