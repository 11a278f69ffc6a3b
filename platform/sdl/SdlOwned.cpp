/*
 * The pointer's type selects the matching SDL call, letting one deleter serve every SdlOwned kind
 * here.
 */
#include "platform/sdl/SdlOwned.h"

#include <SDL.h>

namespace engine {

void SdlRelease::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlRelease::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlRelease::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

}  // namespace engine
