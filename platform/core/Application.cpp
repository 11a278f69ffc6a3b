/*
 * Passes messages between the window backend and the game through state held by the current engine
 * context, without acting on them. Requests and the refusal of full screen are kept until the
 * reader takes them, which clears them. Focus losses and placement changes are counted up instead,
 * so that several readers can each compare with the count they last saw.
 */
#include "platform/core/Application.h"

#include "platform/core/Context.h"

namespace engine {
namespace {
struct WindowState {
    bool quit = false;
    // Empty means nothing was asked, while false asks to go back to a window; a newer request
    // replaces one not yet taken.
    std::optional<bool> fullscreenRequest;
    WindowPlacement placement;
    std::uint64_t placementChanges = 0;
    bool fullscreenRefused = false;
    bool toFront = false;
};
WindowState& window() { return Context::current().part<WindowState>(); }
}  // namespace

void Application::notifyFocusLost() { ++Context::current().focusLosses; }
std::uint64_t Application::focusLossCount() { return Context::current().focusLosses; }

void Application::requestQuit() { window().quit = true; }
bool Application::quitRequested() { return window().quit; }

void Application::requestFullscreen(bool fullscreen) { window().fullscreenRequest = fullscreen; }
std::optional<bool> Application::takeFullscreenRequest() {
    std::optional<bool> request = window().fullscreenRequest;
    window().fullscreenRequest.reset();
    return request;
}
bool Application::fullscreen() { return window().placement.fullscreen; }
void Application::notifyFullscreenRefused() { window().fullscreenRefused = true; }
bool Application::takeFullscreenRefused() {
    const bool refused = window().fullscreenRefused;
    window().fullscreenRefused = false;
    return refused;
}

void Application::requestToFront() { window().toFront = true; }
bool Application::takeToFrontRequest() {
    const bool asked = window().toFront;
    window().toFront = false;
    return asked;
}

void Application::notifyPlacement(const WindowPlacement& placement) {
    WindowState& w = window();
    // Reporting the same placement again leaves the count alone, so a higher count means a real
    // difference.
    if (w.placement == placement) return;
    w.placement = placement;
    ++w.placementChanges;
}
WindowPlacement Application::placement() { return window().placement; }
std::uint64_t Application::placementChanges() { return window().placementChanges; }

}  // namespace engine
