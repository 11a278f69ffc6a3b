#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "platform/input/SdlInput.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/SdlOwned.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/Stage.h"

namespace engine {

/// A resizable window that fits the display's usable area, the game area letterboxed to 9:16 inside it
/// (HiDPI-aware), frames of real length,
/// paced to the player's frame rate (`Time::playerFrameRate`, by default the game's target): with vsync
/// when that is the display's own rate, else on a clock of our own. Reads the mouse, touches, keys and game
/// controllers, tells the game when the window loses the focus and where its frame is, and goes full screen
/// when asked. A full-screen request that the display does not carry out within a moment (no window manager,
/// say) is given up: the window stays a window, the log says so and the game is told; nothing waits for it.
class WindowBackend final : public Backend {
public:
    struct Settings {
        int width = 540;  ///< in window coordinates
        int height = 960;
        bool fullscreen = false;
        bool positioned = false;  ///< place the window's frame at x, y (else centred)
        int x = 0;
        int y = 0;
        bool fitDisplay = false;  ///< shrink the window, keeping its shape, where it does not fit the display
    };

    /// How long a full-screen request may take before it is given up.
    static constexpr double kFullscreenPatience = 1.5;

    /// Opens the window; throws Error with the reason when there is none to be had (no display, say).
    explicit WindowBackend(const Settings& settings);
    ~WindowBackend() override;

    /// Frames a second the window is paced to now; 0 is the display's own rate, with vsync.
    static int pace();
    Stage& stage() override { return stage_; }

protected:
    /// Real time since the last frame began (the engine's clock clamps a long stall).
    bool measureFrame(float& seconds) override;
    /// Without vsync (or while minimised), waits out the rest of the frame's time first.
    void presentFrame() override;
    void pumpEvents() override;
    void applyRequests() override;
    /// The scene's context learns where the window is and how it shows; its first frame is timed from here.
    void joinedScene() override;

private:
    void onWindowEvent(std::uint8_t event);
    /// Letterboxes the game area in the window as it is now, for drawing and for the pointer.
    void fitGameArea();
    /// Drawable pixels per window coordinate: above 1 on a HiDPI screen.
    Vec2 pixelsPerPoint(int outputWidth, int outputHeight) const;
    bool waitsForScreen() const;
    /// The display's refresh rate, 0 when SDL does not know it.
    int displayRate() const;
    /// Vsync on when the pace is the display's own rate (and the renderer can), off otherwise.
    void followPace(int fps, int display);
    /// Sleeps until this frame's place on a steady schedule of `fps` frames a second.
    void waitOutFrame(int fps);
    void setFullscreen(bool on);
    /// Whether the window now covers its display as a full-screen window.
    bool coversDisplay() const;
    /// Gives up a full-screen request that has not taken effect in time.
    void checkFullscreen();
    void reportPlacement();
    void restoreWindow();
    /// Shrinks (and, unless it has a remembered place, centres) the framed window to fit the display's usable area.
    void fitToDisplay();
    /// Fits the window again when the window manager's frame appears, for the first frames.
    void awaitFrame();

    Settings settings_;
    SdlVideo video_;
    bool placed_;          ///< opened at its remembered place
    bool framed_ = false;  ///< the window manager's frame is known (and the window fitted with it)
    int framesAwaited_ = 0;
    static constexpr int kFrameWait = 120;  ///< frames to look for a frame in: without one there is no manager
    SdlOwned<SDL_Window> window_;
    SdlOwned<SDL_Renderer> sdl_;
    bool canVsync_;  ///< the renderer was made with vsync and can switch it
    bool vsync_;
    Stage stage_;
    SdlInput input_;
    bool closeRequested_ = false;
    WindowPlacement windowed_;  ///< the window's place and size before it went full screen
    bool fullscreen_ = false;   ///< what the window is asked to be
    std::optional<std::chrono::steady_clock::time_point> fullscreenAsked_;  ///< not yet confirmed
    std::chrono::steady_clock::time_point frameBegan_;
    std::chrono::steady_clock::time_point nextPresent_;  ///< when the paced frame is due to be shown
};

}  // namespace engine
