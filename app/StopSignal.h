#pragma once

/// The signals that ask the game to stop (SIGTERM, SIGINT, SIGHUP, SIGQUIT), in a window and without one:
/// the first asks the frame loop to stop at the end of the frame (records kept, report written, exit 0), a
/// second ends the process at once. Installed first thing in main, so that no stop finds the process
/// without it; it also keeps a closed terminal or pipe from killing the game (SIGPIPE ignored: a write
/// there fails and the line is lost).
class StopSignal {
public:
    static void install();
    /// Whether a stop was asked for.
    static bool requested();
};
