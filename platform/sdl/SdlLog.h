#pragma once

namespace engine {

/// SDL's own log lines (SDL_mixer's, SDL_image's and SDL_ttf's go the same way), written into the game's
/// log file rather than on the terminal: they help whoever reads the log after a fault, and the player is
/// told what matters by the game's own lines.
class SdlLog {
public:
    /// From now on, for the rest of the process.
    static void intoGameLog();
};

}  // namespace engine
