#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/FrameCapture.h"
#include "platform/sdl/Letterbox.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class InputScript;
class PointerDispatch;
class Renderer;
class SdlInput;

/// Where the game is shown and where its input comes from: a resizable window (the game area letterboxed
/// to 9:16 inside it, HiDPI-aware, vsync), or an off-screen software surface for headless runs. It takes
/// part in the frame as the first system (reading input, then the interface's pointer dispatch) and draws
/// through its Renderer; `present` shows the finished frame.
class Display : public FrameSystem {
public:
    struct Settings {
        int width = 540;  ///< window size in window coordinates, or the surface's size in pixels
        int height = 960;
        bool fullscreen = false;
        bool headless = false;
    };
    /// SDL could not give us a window or a surface.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Opens the window or the surface; throws Error with SDL's reason.
    explicit Display(const Settings& settings);
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Joins a scene's frame: input and pointer dispatch first, drawing after the late updates.
    void attach(Scene& scene);
    void detach(Scene& scene);

    /// Events of a script are fed on their frames, as if they came from the window (which still works).
    void setInputScript(InputScript* script) { script_ = script; }
    /// Input of a stand-in player (the autopilot), fed after the window's and the script's events each frame.
    void setInputFeeder(std::function<void()> feeder) { feeder_ = std::move(feeder); }

    void pollEvents(Scene& scene) override;

    /// Shows the drawn frame; without vsync (or while minimised), waits out the rest of the target frame
    /// time first.
    void present();
    /// The window was closed (or the program was asked to quit).
    bool closeRequested() const { return closeRequested_; }
    bool headless() const { return settings_.headless; }

    /// The game area in pixels.
    Vec2 gameArea() const;
    /// The drawn frame's game area, as the share feature and screenshots see it.
    Picture capture() const;
    Renderer& renderer() { return *renderer_; }
    SDL_Renderer* sdlRenderer() const { return sdl_; }

private:
    void open();
    void release();
    void updateArea();
    Scene* scene_ = nullptr;  ///< the attached scene, drawn on demand when a headless frame is captured

    Settings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PointerDispatch> dispatch_;
    std::unique_ptr<SdlInput> input_;
    InputScript* script_ = nullptr;
    std::function<void()> feeder_;
    std::uint64_t frame_ = 0;
    std::uint64_t lastPresent_ = 0;
    int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;
    bool closeRequested_ = false;
    bool videoStarted_ = false;
};

}  // namespace engine
