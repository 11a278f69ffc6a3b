#include "platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/sdl/Backend.h"

namespace engine {

SdlVideo::SdlVideo(Driver driver) {
    if (driver == Driver::chosenBySdl) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw Backend::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        started_ = true;
    }
    IMG_Init(IMG_INIT_PNG);
}

SdlVideo::~SdlVideo() {
    IMG_Quit();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // SDL's bus connection, for one, outlives the subsystems otherwise.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace engine
