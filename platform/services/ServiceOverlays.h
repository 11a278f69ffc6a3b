#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// The services' modal overlays together (a dialog, the share sheet, the leaderboard screen, an ad on the
/// whole screen): the keyboard belongs to them while one is open.
class ServiceOverlays {
public:
    static bool anyOpen();
    /// The ones open now, by kind: "dialog", "share", "leaderboard", "interstitial", "rewardedVideo".
    static std::vector<std::string> openNames();
    /// Closes the one in front as its close button or a press beside it would; false when none is open.
    static bool closeTop();
    /// Presses the primary button of the one in front, as Enter does: a dialog's (its rate button, else its
    /// first), the share sheet's "Open folder", and the close of the leaderboard and of an ad, which have no
    /// other; false when none is open.
    static bool pressPrimary();
    /// Where a finger closes the one in front (its close button, or beside a dialog), in screen pixels.
    static std::optional<Vec2> closePoint();
};

}  // namespace engine
