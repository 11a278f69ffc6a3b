#pragma once
#include <memory>

#include "platform/sdl/Backend.h"
#include "platform/sdl/WindowBackend.h"

struct Options;

/// The backend these options ask for: a window, or (headless) an off-screen surface with the fixed frame
/// time. Throws engine::Backend::Error when SDL gives neither.
std::unique_ptr<engine::Backend> makeBackend(const Options& options);
/// The window these options ask for, over the one the store remembers (size, place, full screen).
engine::WindowBackend::Settings windowSettings(const Options& options);
