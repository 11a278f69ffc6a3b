/*
 * Settles how a start ends when the data folder is already locked, by checking the lock's process
 * through /proc and then signalling it. In a window, settle pins the process with a pidfd, inspect
 * sorts it into a Holder, and only Holder::game leads on to ToFrontSignal::ask. Any other holder,
 * or an ask that fails, becomes a refusal with its reason. The pidfd belongs to settle, which
 * closes it on both paths.
 */
#include "app/SecondStart.h"

extern "C" {  // glibc 2.36 declares these without C linkage
#include <sys/pidfd.h>
}
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ToFrontSignal.h"
#include "platform/core/SafeText.h"

namespace {

/// The lines of /proc/PID/status that say who a process is.
struct Status {
    std::string name;
    long uid = -1;                  ///< the real user
    unsigned long long caught = 0;  ///< the signals it has a handler for, bit n-1 for signal n
};

// Picks the lines it needs by their prefix and ignores the rest. A process that ends between the
// opening and the reading leaves uid at -1, so it counts as gone just like a missing file.
std::optional<Status> statusOf(const std::string& proc) {
    std::ifstream in(proc + "/status");
    if (!in) return std::nullopt;
    Status s;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Name:\t", 0) == 0) s.name = line.substr(6);
        // The line lists several ids separated by tabs; strtol stops at the first tab, which
        // leaves the real user's id.
        if (line.rfind("Uid:\t", 0) == 0) s.uid = std::strtol(line.c_str() + 5, nullptr, 10);
        if (line.rfind("SigCgt:\t", 0) == 0) s.caught = std::strtoull(line.c_str() + 8, nullptr, 16);
    }
    if (s.uid < 0) return std::nullopt;
    return s;
}

std::string ownName() {
    const auto self = statusOf("/proc/self");
    return self ? self->name : std::string();
}

bool hasOpen(const std::string& proc, const DataFolderLock::Busy& busy) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd", ec)) {
        struct stat info {};
        // stat follows the descriptor's link to the open file itself; device and inode together
        // identify it, whatever path it was opened by.
        if (stat(entry.path().c_str(), &info) == 0 && info.st_dev == busy.device && info.st_ino == busy.inode)
            return true;
    }
    return false;
}

// The wording completes the sentence in refused, after "could not be brought to the front:".
std::string whyNot(SecondStart::Holder holder, pid_t pid) {
    using Holder = SecondStart::Holder;
    const std::string process = "process " + engine::quoted(std::to_string(pid), 20);
    switch (holder) {
        case Holder::unnamed:
            return "its lock file names no process";
        case Holder::gone:
            return "there is no " + process;
        case Holder::anotherUser:
            return process + " belongs to another user";
        case Holder::anotherProgram:
            return process + " is another program";
        case Holder::notHolding:
            return process + " does not hold the folder's lock";
        case Holder::deaf:
            return process + " does not listen for it (an older version of the game?)";
        case Holder::game:
            break;
    }
    return "";
}

SecondStart::Outcome refused(const std::string& dataDir, const std::string& why) {
    return {2,
            fmt::format("the data folder {} is in use by another copy of the game, which could not be brought to "
                        "the front: {}; close it first, or pass another --data-dir",
                        engine::quoted(dataDir, engine::kWholePath), why),
            true};
}

}  // namespace

SecondStart::Holder SecondStart::inspect(const DataFolderLock::Busy& busy) {
    if (busy.pid <= 0) return Holder::unnamed;
    const std::string proc = "/proc/" + std::to_string(busy.pid);
    const auto status = statusOf(proc);
    if (!status) return Holder::gone;
    // Has to come before hasOpen: another user's fd directory is normally unreadable, and the
    // answer would then be notHolding.
    if (status->uid != static_cast<long>(getuid())) return Holder::anotherUser;
    if (status->name != ownName()) return Holder::anotherProgram;
    if (!hasOpen(proc, busy)) return Holder::notHolding;
    // Signal n sits at bit n-1: where SIGUSR1 is 10 the shift is 9, so a mask of 0x200 gives 1 and
    // passes.
    if ((status->caught >> (ToFrontSignal::kSignal - 1) & 1U) == 0) return Holder::deaf;
    return Holder::game;
}

SecondStart::Outcome SecondStart::settle(bool headless, const DataFolderLock::Busy& busy, const std::string& dataDir,
                                         const std::string& line, std::chrono::milliseconds patience) {
    if (headless) return {2, line, false};
    // Opened before the process is looked at: should its number go to another process after this, the
    // signal below finds the old one gone instead of reaching the new one.
    const int pidfd = busy.pid > 0 ? pidfd_open(busy.pid, 0) : -1;
    // A positive pid without a pidfd is taken as gone with no look at /proc; a pid of 0 or less
    // goes to inspect, which returns unnamed.
    const Holder holder = busy.pid > 0 && pidfd < 0 ? Holder::gone : inspect(busy);
    if (holder != Holder::game) {
        if (pidfd >= 0) ::close(pidfd);
        return refused(dataDir, whyNot(holder, busy.pid));
    }
    const auto answer = ToFrontSignal::ask(pidfd, busy.pid, patience);
    ::close(pidfd);
    if (answer == ToFrontSignal::kRaised) return {0, "", false};
    if (answer == ToFrontSignal::kNoWindow) return refused(dataDir, "it runs without a window");
    // An empty answer equals neither value above and ends here. Dividing by 1000.0 keeps
    // fractions, so 2500 ms reads as 2.5.
    return refused(dataDir, fmt::format("it did not answer within {} seconds", patience.count() / 1000.0));
}
