#include "app/Backend.h"

#include "app/Options.h"
#include "game/settings/GameSettings.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/sdl/WindowBackend.h"

engine::WindowBackend::Settings windowSettings(const Options& options) {
    engine::WindowBackend::Settings w{options.windowWidth, options.windowHeight, options.fullscreen};
    // The window comes back where and as the player left it, unless the command line asks otherwise.
    const GameSettings::Startup stored = GameSettings::storedStartup();
    const bool sizeAsked =
        options.windowWidth != Options{}.windowWidth || options.windowHeight != Options{}.windowHeight;
    if (stored.hasSize && !sizeAsked) {
        w.width = stored.window.width;
        w.height = stored.window.height;
    }
    if (stored.hasPosition && !sizeAsked) {
        w.positioned = true;
        w.x = stored.window.x;
        w.y = stored.window.y;
    }
    w.fullscreen = options.fullscreen || stored.fullscreen;
    w.fitDisplay = !sizeAsked;  // a size asked for on the command line is the player's to keep
    return w;
}

std::unique_ptr<engine::Backend> makeBackend(const Options& options) {
    if (options.headless)
        return std::make_unique<engine::HeadlessBackend>(
            engine::HeadlessBackend::Settings{options.windowWidth, options.windowHeight, options.fixedDt});
    return std::make_unique<engine::WindowBackend>(windowSettings(options));
}
