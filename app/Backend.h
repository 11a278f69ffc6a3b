#pragma once
#include <memory>

#include "platform/sdl/Backend.h"

struct Options;

/// The backend these options ask for, with their input script: a window, or (headless) an off-screen
/// surface with the fixed frame time. Throws engine::Backend::Error when SDL gives neither.
std::unique_ptr<engine::Backend> makeBackend(const Options& options);
