#include "app/Backend.h"

#include "app/Options.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/sdl/WindowBackend.h"

std::unique_ptr<engine::Backend> makeBackend(const Options& options) {
    std::unique_ptr<engine::Backend> backend;
    if (options.headless)
        backend = std::make_unique<engine::HeadlessBackend>(
            engine::HeadlessBackend::Settings{options.windowWidth, options.windowHeight, options.fixedDt});
    else
        backend = std::make_unique<engine::WindowBackend>(
            engine::WindowBackend::Settings{options.windowWidth, options.windowHeight, options.fullscreen});
    backend->setInputScript(options.script.get());
    return backend;
}
