#include "platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/sdl/Backend.h"

namespace engine {
namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

/// Where Wayland has no socket to look for (neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR names a folder: an
/// X session over ssh, a console), its library says so on stderr while SDL only tries it on the way to the
/// next driver, ahead of the game's own line. There SDL is given its own list of drivers less that one; a
/// driver the player names is left alone. Returns whether the list was set.
bool skipWaylandWithoutSocket() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((asked && *asked) || absolute(SDL_getenv("WAYLAND_DISPLAY")) || absolute(SDL_getenv("XDG_RUNTIME_DIR")))
        return false;
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland") others += (others.empty() ? "" : ",") + name;
    }
    // Over an empty SDL_VIDEODRIVER too, which names no driver.
    return SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, others.c_str(), SDL_HINT_OVERRIDE) == SDL_TRUE;
}

}  // namespace

SdlVideo::SdlVideo(Driver driver) {
    if (driver == Driver::chosenBySdl) {
        const bool listed = skipWaylandWithoutSocket();
        const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (listed) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // read once, at the start: the next start looks again
        if (!ok) throw Backend::Error(std::string("cannot start SDL video: ") + SDL_GetError());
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
