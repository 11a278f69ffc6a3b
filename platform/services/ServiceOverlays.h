#pragma once

namespace engine {

/// The services' modal overlays together (a dialog, the share sheet, the leaderboard screen, an ad on the
/// whole screen): the keyboard belongs to them while one is open.
class ServiceOverlays {
public:
    static bool anyOpen();
    /// Closes the one in front as its close button or a press beside it would; false when none is open.
    static bool closeTop();
};

}  // namespace engine
