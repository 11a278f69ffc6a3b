#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/Letterbox.h"

struct SDL_Renderer;

namespace engine {

/// The game area on an SDL renderer, as both backends have it: the engine's Renderer draws the scene
/// into the letterboxed 9:16 area, the engine's Screen has its size, and FrameCapture reads it back.
class Stage {
public:
    enum class Drawing {
        everyFrame,    ///< a window: the player sees every frame
        whenCaptured,  ///< headless: nobody sees a frame unless it is captured, so only those are drawn
    };

    /// Draws through `sdl`, which must outlive it; becomes what FrameCapture reads.
    Stage(SDL_Renderer* sdl, Drawing drawing);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// Draws the scene's frames after its late updates; a headless capture draws this scene. The scene's
    /// context learns the game area's size and where captures come from.
    void attach(Scene& scene);
    /// Leaves nothing of the scene behind: a fresh renderer takes the place of the one that drew it (its
    /// textures, texts, seen sprites and motions), so that the next scene starts as on a new stage.
    void detach(Scene& scene);

    /// Letterboxes the game area in an output of this many pixels, and returns it.
    Area fit(int outputWidth, int outputHeight);
    /// The game area's size in pixels.
    Vec2 gameArea() const { return {static_cast<float>(area_.width), static_cast<float>(area_.height)}; }
    /// The drawn frame's game area, as the share feature and screenshots see it.
    Picture capture();

    Renderer& renderer() { return *renderer_; }
    SDL_Renderer* sdlRenderer() const { return sdl_; }

private:
    void makeRenderer();
    /// Tells the current context the game area's size and where a capture reads from.
    void tellContext();

    SDL_Renderer* sdl_;
    Drawing drawing_;
    std::unique_ptr<Renderer> renderer_;
    Scene* scene_ = nullptr;
    Area area_;
};

}  // namespace engine
