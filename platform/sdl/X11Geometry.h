#pragma once
#include <SDL.h>

#include <optional>

namespace engine {

/// Where the X server really has a window, for a window on X11; nothing on other video drivers.
/// SDL reports the size it asked for the moment it asks: without a window manager to carry out a full-screen
/// request, only the server knows that the window kept its old size.
std::optional<SDL_Rect> x11WindowBounds(SDL_Window* window);

}  // namespace engine
