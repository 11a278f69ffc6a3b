#include "platform/sdl/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdl/WindowFit.h"
#include "platform/sdl/X11Geometry.h"

namespace engine {
namespace {

/// Without a display SDL settles for an invisible window; a player would wait for nothing.
void requireDisplay() {
    const std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((video == "offscreen" || video == "dummy") && !(asked && *asked))
        throw Backend::Error("no display to open a window on; --headless runs without one");
}

// The square badge: the wide logo would be squeezed into the square a taskbar gives an icon.
void setIcon(SDL_Window* window) {
    SDL_RWops* badge = SDL_RWFromFile(Assets::picture("badge.svg").c_str(), "rb");
    if (!badge) return;
    if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(badge, 128, 128)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_RWclose(badge);
}

// A place remembered from a screen that is no longer there (a monitor unplugged) would hide the window.
int displayAt(int x, int y, int width, int height) {
    const SDL_Point centre{x + width / 2, y + height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return i;
    }
    return -1;
}

/// The display less its panels and docks, in window coordinates.
std::optional<Area> usableArea(int display) {
    SDL_Rect r;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
    return Area{r.x, r.y, r.w, r.h};
}

FrameExtents frameOf(SDL_Window* window) {
    FrameExtents f;
    if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) return FrameExtents{};
    return f;
}

// Always opened as a window: going full screen is asked afterwards, so that a display without a window
// manager to answer cannot hold up the start.
SDL_Window* openWindow(const WindowBackend::Settings& settings, bool placed) {
    requireDisplay();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.positioned && !placed) Log::info("The window's remembered place is off every screen; centring it");
    int x = placed ? settings.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = placed ? settings.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int width = settings.width, height = settings.height;
    // The frame is not known before the window exists: this first fit leaves it out, the one after opening
    // takes it in.
    const auto usable = settings.fitDisplay ? usableArea(placed ? displayAt(x, y, width, height) : 0) : std::nullopt;
    if (usable) {
        const Area fit = fitWindow(width, height, *usable, FrameExtents{});
        width = fit.width;
        height = fit.height;
        if (!placed) {
            x = fit.x;
            y = fit.y;
        }
    }
    SDL_Window* window = SDL_CreateWindow("Verdax Skies", x, y, width, height, flags);
    if (!window)
        throw Backend::Error(std::string("cannot open the window (") + SDL_GetError() +
                             "); --headless runs without a display");
    SDL_SetWindowMinimumSize(window, kLeastWindowWidth, kLeastWindowHeight);
    setIcon(window);
    return window;
}

SDL_Renderer* drawInto(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) throw Backend::Error(std::string("cannot draw into the window: ") + SDL_GetError());
    return renderer;
}

/// Whether showing a frame waits for the screen; the log says what the window draws with.
bool reportVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const char* video = SDL_GetCurrentVideoDriver();
    Log::info(std::string("Window on ") + (video ? video : "an unknown video driver") + ", drawing with " + info.name +
              (vsync ? " with vsync" : " without vsync"));
    return vsync;
}

}  // namespace

WindowBackend::WindowBackend(const Settings& settings)
    : Backend(settings.width, settings.height),
      settings_(settings),
      video_(SdlVideo::Driver::chosenBySdl),
      placed_(settings.positioned && displayAt(settings.x, settings.y, settings.width, settings.height) >= 0),
      window_(openWindow(settings, placed_)),
      sdl_(drawInto(window_.get())),
      canVsync_(reportVsync(sdl_.get())),
      vsync_(canVsync_),
      stage_(sdl_.get(), Stage::Drawing::everyFrame) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("game controllers are not available: ") + SDL_GetError());
    fitToDisplay();
    fitGameArea();
    if (settings.fullscreen) setFullscreen(true);
    reportPlacement();
    frameBegan_ = std::chrono::steady_clock::now();
    nextPresent_ = frameBegan_;
}

WindowBackend::~WindowBackend() {
    input_.closeControllers();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowBackend::applyRequests() {
    if (const auto on = Application::takeFullscreenRequest(); on && *on != fullscreen_) setFullscreen(*on);
    checkFullscreen();
    if (Application::takeToFrontRequest()) {
        // Restored first: a minimised window would be raised where nobody sees it.
        SDL_RestoreWindow(window_.get());
        SDL_RaiseWindow(window_.get());
    }
}

void WindowBackend::joinedScene() {
    reportPlacement();
    frameBegan_ = std::chrono::steady_clock::now();
    nextPresent_ = frameBegan_;
}

void WindowBackend::setFullscreen(bool on) {
    if (on && !fullscreen_) {
        SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
    }
    fullscreen_ = on;
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("cannot switch full screen ") + (on ? "on" : "off") + " (" + SDL_GetError() +
                     "); staying as it was");
        if (on) Application::notifyFullscreenRefused();
        fullscreen_ = !on;
        fullscreenAsked_.reset();
    } else {
        fullscreenAsked_ = on ? std::optional(std::chrono::steady_clock::now()) : std::nullopt;
        if (!on) {
            restoreWindow();
            Log::info("Full screen off");
        }
    }
    fitGameArea();
    reportPlacement();
}

// Now that the window manager has framed the window, the frame too must fit: every button and the whole wheel
// in view on a small screen.
void WindowBackend::fitToDisplay() {
    if (!settings_.fitDisplay || fullscreen_) return;
    const auto usable = usableArea(SDL_GetWindowDisplayIndex(window_.get()));
    if (!usable) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_GetWindowPosition(window_.get(), &x, &y);
    const FrameExtents frame = frameOf(window_.get());
    framed_ = frame.top > 0 || frame.left > 0 || frame.bottom > 0 || frame.right > 0;
    const Area fit = fitWindow(settings_.width, settings_.height, *usable, frame);
    if (fit.width != w || fit.height != h) SDL_SetWindowSize(window_.get(), fit.width, fit.height);
    if (!placed_) SDL_SetWindowPosition(window_.get(), fit.x + frame.left, fit.y + frame.top);
    if (fit.width != settings_.width || fit.height != settings_.height)
        Log::info("The window is " + std::to_string(fit.width) + "x" + std::to_string(fit.height) + " to fit the " +
                  std::to_string(usable->width) + "x" + std::to_string(usable->height) + " free of the desktop");
}

bool WindowBackend::coversDisplay() const {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (const auto real = x11WindowBounds(window_.get())) {
        w = real->w;
        h = real->h;
    }
    const bool flagged = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return flagged && w >= bounds.w && h >= bounds.h;
}

void WindowBackend::checkFullscreen() {
    if (!fullscreenAsked_) return;
    if (coversDisplay()) {
        fullscreenAsked_.reset();
        Log::info("Full screen on");
        reportPlacement();
        return;
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - *fullscreenAsked_).count();
    if (waited < kFullscreenPatience) return;
    Log::warning("full screen did not take effect within " + std::to_string(kFullscreenPatience).substr(0, 3) +
                 " s (no window manager answered?); staying in a window");
    fullscreenAsked_.reset();
    fullscreen_ = false;
    Application::notifyFullscreenRefused();
    SDL_SetWindowFullscreen(window_.get(), 0);
    restoreWindow();
    fitGameArea();
    reportPlacement();
}

// Without a window manager nobody gives the window back its size when it leaves full screen.
void WindowBackend::restoreWindow() {
    if (windowed_.width <= 0 || windowed_.height <= 0) return;
    SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
}

void WindowBackend::reportPlacement() {
    WindowPlacement p;
    SDL_GetWindowPosition(window_.get(), &p.x, &p.y);
    // The place to open at next time is the frame's corner: a new window is placed by its frame, and the
    // inside's corner would move it down (and right) by the frame at every start.
    if (!fullscreen_) {
        const FrameExtents frame = frameOf(window_.get());
        p.x -= frame.left;
        p.y -= frame.top;
    }
    SDL_GetWindowSize(window_.get(), &p.width, &p.height);
    p.fullscreen = fullscreen_;
    Application::notifyPlacement(p);
}

bool WindowBackend::measureFrame(float& seconds) {
    if (closeRequested_) return false;
    const auto now = std::chrono::steady_clock::now();
    seconds = std::chrono::duration<float>(now - frameBegan_).count();
    frameBegan_ = now;
    return true;
}

int WindowBackend::pace() {
    const int player = Time::playerFrameRate();
    return player >= 0 ? player : std::max(1, Time::targetFrameRate());
}

void WindowBackend::presentFrame() {
    const int fps = pace();
    const int display = displayRate();
    followPace(fps, display);
    if (!waitsForScreen()) waitOutFrame(fps > 0 ? fps : (display > 0 ? display : 60));
    SDL_RenderPresent(sdl_.get());
}

int WindowBackend::displayRate() const {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window_.get());
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void WindowBackend::followPace(int fps, int display) {
    const bool want = canVsync_ && (fps == 0 || fps == display);
    if (want == vsync_) return;
    if (SDL_RenderSetVSync(sdl_.get(), want ? 1 : 0) != 0) {
        Log::warning(std::string("vsync could not be switched ") + (want ? "on" : "off") + " (" + SDL_GetError() +
                     "); frames are paced without it");
        canVsync_ = false;
        vsync_ = false;
        return;
    }
    vsync_ = want;
    Log::info(want ? std::string("Frames follow the display's vsync")
                   : "Frames paced to " + std::to_string(fps) + " a second without vsync");
    nextPresent_ = std::chrono::steady_clock::now();
}

// A hidden or minimised window does not wait for the screen, so we wait ourselves.
bool WindowBackend::waitsForScreen() const {
    return vsync_ && !(SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void WindowBackend::waitOutFrame(int fps) {
    // A schedule rather than a sleep per frame: the sleeps' overshoot does not add up, so N a second is N.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, fps)));
    const auto now = std::chrono::steady_clock::now();
    nextPresent_ += period;
    if (nextPresent_ + period < now)
        nextPresent_ = now;  // behind by more than a frame (a stall): start the schedule again from here
    else if (nextPresent_ > now)
        std::this_thread::sleep_until(nextPresent_);
}

void WindowBackend::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            closeRequested_ = true;
        else if (e.type == SDL_WINDOWEVENT)
            onWindowEvent(e.window.event);
        else
            input_.handle(e);
    }
    awaitFrame();
}

// A window manager frames a new window a moment after it opens: once it has, the window is fitted again.
void WindowBackend::awaitFrame() {
    if (framed_ || framesAwaited_ >= kFrameWait) return;
    ++framesAwaited_;
    fitToDisplay();
}

void WindowBackend::onWindowEvent(std::uint8_t event) {
    if (event == SDL_WINDOWEVENT_SIZE_CHANGED || event == SDL_WINDOWEVENT_RESIZED) fitGameArea();
    if (event == SDL_WINDOWEVENT_SIZE_CHANGED || event == SDL_WINDOWEVENT_MOVED) reportPlacement();
    if (event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
    if ((event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED) && !platformInputMuted())
        Application::notifyFocusLost();  // the game pauses a run the player has turned away from
}

void WindowBackend::fitGameArea() {
    int outW = settings_.width, outH = settings_.height;
    SDL_GetRendererOutputSize(sdl_.get(), &outW, &outH);
    const Area area = stage_.fit(outW, outH);
    input_.setArea(pixelsPerPoint(outW, outH), area.x, area.y, area.width, area.height);
    input_.setDrawableSize(outW, outH);
}

Vec2 WindowBackend::pixelsPerPoint(int outputWidth, int outputHeight) const {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    if (winW <= 0 || winH <= 0) return Vec2{1.0f};
    return Vec2{static_cast<float>(outputWidth) / static_cast<float>(winW),
                static_cast<float>(outputHeight) / static_cast<float>(winH)};
}

}  // namespace engine
