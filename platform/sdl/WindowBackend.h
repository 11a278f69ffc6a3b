#pragma once
#include <chrono>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/SdlInput.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/SdlOwned.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/Stage.h"

namespace engine {

/// A resizable window: the game area letterboxed to 9:16 inside it (HiDPI-aware), frames of real length,
/// shown with vsync or paced to the target frame rate. Reads the mouse, touches and keys, and tells the
/// game when the window loses the focus.
class WindowBackend final : public Backend {
public:
    struct Settings {
        int width = 540;  ///< in window coordinates
        int height = 960;
        bool fullscreen = false;
    };

    /// Opens the window; throws Error with the reason when there is none to be had (no display, say).
    explicit WindowBackend(const Settings& settings);

    /// Real time since the last frame began (the engine's clock clamps a long stall).
    bool beginFrame(float& seconds) override;
    /// Without vsync (or while minimised), waits out the rest of the target frame time first.
    void endFrame() override;
    Stage& stage() override { return stage_; }

protected:
    void pumpEvents() override;

private:
    void onWindowEvent(std::uint8_t event);
    /// Letterboxes the game area in the window as it is now, for drawing and for the pointer.
    void fitGameArea();
    /// Drawable pixels per window coordinate: above 1 on a HiDPI screen.
    Vec2 pixelsPerPoint(int outputWidth, int outputHeight) const;
    bool waitsForScreen() const;
    /// Sleeps out what is left of the target frame time since the last frame was shown.
    void waitOutFrame() const;

    Settings settings_;
    SdlVideo video_;
    SdlOwned<SDL_Window> window_;
    SdlOwned<SDL_Renderer> sdl_;
    bool vsync_;
    Stage stage_;
    SdlInput input_;
    bool closeRequested_ = false;
    std::chrono::steady_clock::time_point frameBegan_;
    std::uint64_t lastPresent_ = 0;  ///< SDL's performance counter when the last frame was shown
};

}  // namespace engine
