#pragma once
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>

/// The signal by which a second start of the game asks the copy that holds the data folder to come to the
/// front, both ends of it. The asker queues SIGUSR1 with kAsk as its value; the running copy notes it in its
/// handler, brings its window forward on the next frame and answers the same way with kRaised, or kNoWindow
/// when it runs without one. A plain SIGUSR1 (kill -USR1) brings the window forward and gets no answer.
class ToFrontSignal {
public:
    static constexpr int kSignal = SIGUSR1;
    static constexpr int kAsk = 0x56534b31;  ///< values no stray signal carries by chance
    static constexpr int kRaised = 0x56534b32;
    static constexpr int kNoWindow = 0x56534b33;

    /// Installed first thing in main, beside StopSignal: without it the signal would end the game.
    static void install();
    /// Whether the window was asked to come to the front since the last call; the asker's process id goes to
    /// `asker` (0 when the signal did not say).
    static bool taken(pid_t& asker);
    /// Answers the asker that waits, if any, with kRaised or kNoWindow. Its process was pinned when the ask
    /// came: an asker that gave up and whose number went to another process is not signalled.
    static void answer(int value);

    /// Asks the process behind `pidfd` (whose id is `holder`) and waits at most `patience` for its answer;
    /// none when it was not asked or did not answer in time.
    static std::optional<int> ask(int pidfd, pid_t holder, std::chrono::milliseconds patience);
};
