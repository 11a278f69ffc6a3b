/*
 * Asks the X server for a window's actual bounds, and gives nothing where X11 is not in use or a
 * query fails.
 */
#include "platform/sdl/X11Geometry.h"

#include <SDL_syswm.h>

namespace engine {

std::optional<SDL_Rect> x11WindowBounds(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes' own position is relative to the parent window, so the origin is translated
    // to the root.
    XTranslateCoordinates(display, xwindow, attributes.root, 0, 0, &x, &y, &child);
    return SDL_Rect{x, y, attributes.width, attributes.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace engine
