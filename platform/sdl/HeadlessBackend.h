#pragma once
#include <cstdlib>
#include <memory>

#include "platform/sdl/Backend.h"
#include "platform/sdl/SdlOwned.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/Stage.h"

namespace engine {

/// No display: the game is drawn in software into a surface of its own, without SDL's video subsystem, and
/// every frame lasts the same fixed time, so that a run under one seed repeats exactly. Its input comes
/// from the input script and the feeder alone.
class HeadlessBackend final : public Backend {
public:
    struct Settings {
        int width = 540;  ///< the surface's size in pixels
        int height = 960;
        float frameSeconds = 1.0f / 60.0f;  ///< the length of every frame
    };

    /// Throws Error with SDL's reason when there is no surface to draw into.
    explicit HeadlessBackend(const Settings& settings);

    Stage& stage() override { return stage_; }

protected:
    bool measureFrame(float& seconds) override;
    void presentFrame() override {}

private:
    float frameSeconds_;
    SdlVideo video_;
    struct FreePixels {
        void operator()(void* pixels) const { std::free(pixels); }
    };
    std::unique_ptr<void, FreePixels> pixels_;  ///< the surface's pixels, freed after it
    SdlOwned<SDL_Surface> surface_;
    SdlOwned<SDL_Renderer> sdl_;
    Stage stage_;
};

}  // namespace engine
