#pragma once

/// SIGTERM and SIGINT for runs without a window (the window backend hears them as a closed window): the
/// first asks the frame loop to stop at the end of the frame, a second ends the process at once.
class StopSignal {
public:
    static void install();
    /// Whether a stop was asked for.
    static bool requested();
};
