#pragma once
#include "platform/render/FrameCapture.h"
#include "platform/sdl/Letterbox.h"

struct SDL_Renderer;

namespace engine {

/// What an SDL renderer has drawn in an area of its output, as an opaque RGBA picture; an empty picture
/// (with a warning) when SDL cannot read it.
Picture readPixels(SDL_Renderer* renderer, const Area& area);

}  // namespace engine
