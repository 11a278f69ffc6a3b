#pragma once
#include <cstdint>
#include <optional>

namespace engine {

/// Where the program's window is and how it shows, in window coordinates.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

/// What the program's window and the game tell each other beyond input: the window reports that it lost
/// the focus, where it now is and that full screen could not be had; the game asks it to go full screen or back, to
/// come to the front, or the program to end. The backend reports and carries out the requests at the start of a frame;
/// the game compares counts, so no frame can miss a report.
class Application {
public:
    /// Backend side: the window lost the keyboard focus (or was minimised).
    static void notifyFocusLost();
    /// How many times the focus was lost since the engine context was made.
    static std::uint64_t focusLossCount();

    /// The player asked to end the program; the frame loop stops after the current frame.
    static void requestQuit();
    static bool quitRequested();

    /// Asks the window to go full screen (or back to a window) at the next frame.
    static void requestFullscreen(bool fullscreen);
    /// Backend side: the request not yet carried out, if any (taken once).
    static std::optional<bool> takeFullscreenRequest();
    /// Whether the window shows full screen now (as far as the backend could tell).
    static bool fullscreen();
    /// Backend side: a request for full screen did not take effect; the window stays a window.
    static void notifyFullscreenRefused();
    /// Whether one did since the last call (taken once, so that the player is told once).
    static bool takeFullscreenRefused();

    /// Asks the window to come to the front (restored if minimised) at the next frame.
    static void requestToFront();
    /// Backend side: whether that was asked since the last call (taken once).
    static bool takeToFrontRequest();

    /// Backend side: where the window is now.
    static void notifyPlacement(const WindowPlacement& placement);
    static WindowPlacement placement();
    /// How many times the placement changed since the engine context was made.
    static std::uint64_t placementChanges();
};

}  // namespace engine
