/*
 * Opens either a window or an off-screen surface through SDL, then runs the input and output ends
 * of each frame. The constructor hands over to open(), which builds the SDL objects first and the
 * Renderer, dispatch and input on top of them; release() undoes this in the opposite direction.
 * Once attached, pollEvents() gathers input at the frame's start and present() ends it.
 * updateArea() keeps one game rectangle in step across Screen, renderer, input and capture(), so
 * all of them agree on where the game lies.
 */
#include "platform/sdl/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/core/Assets.h"
#include "platform/ui/PointerDispatch.h"

namespace engine {

Display::Display(const Settings& settings) : settings_(settings) {
    if (settings_.width <= 0 || settings_.height <= 0) throw Error("the window size must be positive");
    // A constructor that throws never gets its destructor run, so whatever open() had already
    // created is released here before the error goes on.
    try {
        open();
    } catch (...) {
        release();
        throw;
    }
}

void Display::open() {
    // SDL picks its driver while video starts, so the hint has to be set before SDL_InitSubSystem.
    if (settings_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw Error(std::string("cannot start SDL video: ") + SDL_GetError());
    // From here on release() must shut the subsystems down; a failed start leaves the flag false
    // and skips that.
    videoStarted_ = true;
    IMG_Init(IMG_INIT_PNG);

    if (settings_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, settings_.width, settings_.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        // One check covers both failures: without a surface no renderer is tried and sdl_ is still
        // null.
        if (!sdl_) throw Error(std::string("cannot create the off-screen surface: ") + SDL_GetError());
    } else {
        // Without a display SDL settles for an invisible window; a player would wait for nothing.
        const std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        // A driver named in SDL_VIDEODRIVER passes even if invisible, since it was asked for; only
        // SDL's own fallback is refused.
        if ((video == "offscreen" || video == "dummy") && !(asked && *asked))
            throw Error("no display to open a window on; --headless runs without one");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        int width = settings_.width, height = settings_.height;
        SDL_DisplayMode desktop;
        if (settings_.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Created at the desktop's size, so that it fills the screen even where no window manager resizes it.
            if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
                width = desktop.w;
                height = desktop.h;
            }
        }
        window_ =
            SDL_CreateWindow("Verdax Skies", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_)
            throw Error(std::string("cannot open the window (") + SDL_GetError() +
                        "); --headless runs without a display");
        SDL_SetWindowMinimumSize(window_, 180, 320);
        // The icon is optional: a missing or unreadable file leaves the window without one. The
        // loader does not close the stream, so it is closed here either way.
        if (SDL_RWops* logo = SDL_RWFromFile(Assets::picture("logo.svg").c_str(), "rb")) {
            if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(logo, 128, 128)) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            }
            SDL_RWclose(logo);
        }
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) {
            Log::warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl_) throw Error(std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) {
            // Taken from what the renderer reports, not from what was requested, because present()
            // relies on it to decide whether it must pace frames itself.
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            const char* video = SDL_GetCurrentVideoDriver();
            Log::info(std::string("Window on ") + (video ? video : "an unknown video driver") + ", drawing with " +
                      info.name + (vsync_ ? " with vsync" : " without vsync"));
        }
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    // Nobody sees a headless frame unless it is captured: draw only those (the cameras still cull every
    // frame, so what the game knows of visibility is the same either way).
    renderer_->setRasterize(!settings_.headless);
    dispatch_ = std::make_unique<PointerDispatch>();
    input_ = std::make_unique<SdlInput>();
    // Needs renderer_ and input_ to exist, as it passes the area to both.
    updateArea();
    FrameCapture::setSource([this] { return capture(); });
    // Gives the first present() a starting point to measure its elapsed time from.
    lastPresent_ = SDL_GetPerformanceCounter();
}

Display::~Display() { release(); }

void Display::release() {
    // The capture source holds this object's pointer, so it is dropped before anything it would
    // use is destroyed.
    FrameCapture::setSource({});
    renderer_.reset();  // its textures belong to the SDL renderer
    // The SDL renderer goes before the surface or window it draws into. Nulling the pointers
    // afterwards makes a second call harmless.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
    if (!videoStarted_) return;
    videoStarted_ = false;
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last one out also lets SDL release what it holds besides its subsystems (its bus connection).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void Display::attach(Scene& scene) {
    // Kept for capture(), which has to draw this scene on demand in a headless run.
    scene_ = &scene;
    scene.addSystem(this);
    scene.addSystem(dispatch_.get());
    scene.addSystem(renderer_.get());
}

void Display::detach(Scene& scene) {
    // Detaching a scene other than the current one leaves the current one in place for captures.
    if (scene_ == &scene) scene_ = nullptr;
    scene.removeSystem(renderer_.get());
    scene.removeSystem(dispatch_.get());
    scene.removeSystem(this);
}

void Display::updateArea() {
    // The settings' size stands in if SDL cannot report the output size.
    int outW = settings_.width, outH = settings_.height;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    Vec2 pixelsPerPoint{1.0f};
    if (window_) {
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        // SDL gives mouse positions in window coordinates while the area is in pixels. A 540x960
        // window with a 1080x1920 output gives a factor of 2 on each axis; a headless surface, or
        // a window reporting zero size, keeps 1.
        if (winW > 0 && winH > 0)
            pixelsPerPoint = Vec2{static_cast<float>(outW) / static_cast<float>(winW),
                                  static_cast<float>(outH) / static_cast<float>(winH)};
    }
    const Area a = letterbox(outW, outH);
    areaX_ = a.x;
    areaY_ = a.y;
    areaW_ = a.width;
    areaH_ = a.height;
    Screen::setSize(areaW_, areaH_);
    renderer_->setArea(areaX_, areaY_, areaW_, areaH_);
    input_->setArea(pixelsPerPoint, areaX_, areaY_, areaW_, areaH_);
    input_->setDrawableSize(outW, outH);
}

Vec2 Display::gameArea() const { return Vec2{static_cast<float>(areaW_), static_cast<float>(areaH_)}; }

void Display::pollEvents(Scene&) {
    Input::beginFrame();
    // A headless run leaves SDL's queue unread, so its input comes from the script and feeder
    // alone and closeRequested_ stays false.
    if (window_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                closeRequested_ = true;
            } else if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    updateArea();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Application::notifyFocusLost();  // the game pauses a run the player has turned away from
            } else {
                input_->handle(e);
            }
        }
    }
    // This frame started at the unscaled time before its own length was added.
    if (script_) script_->feed(frame_, Time::unscaledTime() - Time::unscaledDeltaTime(), gameArea());
    if (feeder_) feeder_();
    // Counted after feeding, so the script sees the first frame as number 0.
    ++frame_;
}

void Display::present() {
    if (!window_) return;
    // A hidden or minimised window does not wait for the screen, so we wait ourselves.
    const bool waitsForScreen = vsync_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    if (!waitsForScreen) {
        // At least 1, so that the division below never meets a zero or negative rate.
        const int fps = std::max(1, Time::targetFrameRate());
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastPresent_) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        const double wait = 1.0 / fps - elapsed;
        // At 60 frames per second with 4 ms used, about 12.67 ms remain and the cast cuts that to
        // a 12 ms delay. A frame already over its time is not delayed.
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    SDL_RenderPresent(sdl_);
    // Read after presenting, so the next frame's elapsed time leaves out this wait.
    lastPresent_ = SDL_GetPerformanceCounter();
}

Picture Display::capture() const {
    // Rasterizing is off in headless runs, so the frame must be drawn now or there would be
    // nothing to read.
    if (settings_.headless && scene_) renderer_->drawForCapture(*scene_);
    Picture p;
    p.width = areaW_;
    p.height = areaH_;
    p.channels = 4;
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    const SDL_Rect area{areaX_, areaY_, areaW_, areaH_};
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_RGBA32, p.pixels.data(), p.width * 4) != 0) {
        Log::warning(std::string("the frame cannot be captured: ") + SDL_GetError());
        // Callers get an empty picture on failure, not a partly filled one.
        return {};
    }
    for (std::size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 255;  // the frame is opaque
    return p;
}

}  // namespace engine
