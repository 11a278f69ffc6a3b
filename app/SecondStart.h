#pragma once
#include <chrono>
#include <string>

#include "app/DataFolderLock.h"

/// What a start of the game does when another process holds the data folder's lock. Without a window it
/// says so on the terminal and stops (exit 2), signalling nothing. In a window it asks the copy that holds
/// the folder to come to the front and stops quietly (exit 0); where that copy cannot be asked or does not
/// answer, it stops with the reason for a message box (exit 2). The process id in the lock file may be
/// stale and taken by another process since: only one that is this user's game under our own program name,
/// has this very lock file open and listens for the ask is ever signalled.
class SecondStart {
public:
    /// What the process the lock file names turned out to be.
    enum class Holder {
        game,            ///< ours to ask
        unnamed,         ///< the file names no process
        gone,            ///< no such process
        anotherUser,     ///< a process of another user
        anotherProgram,  ///< not this program
        notHolding,      ///< this program, but without the lock file open: another data folder's copy
        deaf,            ///< the game, but it does not listen for the ask (an older version)
    };
    /// How long a running copy may take to answer: it does on its next frame.
    static constexpr std::chrono::milliseconds kPatience{5000};

    /// What to tell the player, and the exit code.
    struct Outcome {
        int exitCode = 2;
        std::string message;  ///< one line; empty when there is nothing to say
        bool inBox = false;   ///< for a message box (the terminal when none can be shown), else the terminal
    };

    static Holder inspect(const DataFolderLock::Busy& busy);
    /// `line` is the lock's own reason, which the terminal gets as ever.
    static Outcome settle(bool headless, const DataFolderLock::Busy& busy, const std::string& dataDir,
                          const std::string& line, std::chrono::milliseconds patience = kPatience);
};
