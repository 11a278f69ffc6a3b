#pragma once
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

/// Gives an SDL object back to SDL.
struct SdlRelease {
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Surface* surface) const;
    void operator()(SDL_Window* window) const;
};

/// An SDL object we own. Declare an SDL renderer after what it draws into, so that it goes first.
template <class T>
using SdlOwned = std::unique_ptr<T, SdlRelease>;

}  // namespace engine
