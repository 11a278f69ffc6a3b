#include "app/StopSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

// A signal handler can only reach the frame loop through a lock-free flag.
std::atomic<int> stops{0};

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void onSignal(int signal) {
    if (stops.fetch_add(1) > 0) _exit(128 + signal);
}

// A standard stream started closed would be handed to the next file opened (the lock, the log), and the
// terminal's lines would land in it.
void keepStandardStreamsOpen() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) return;
}

}  // namespace

void StopSignal::install() {
    keepStandardStreamsOpen();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stopSet;
    sigemptyset(&stopSet);
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSet, signal);
    }
    // A parent may start us with them blocked; one sent during start-up waits and is heard from here on.
    sigprocmask(SIG_UNBLOCK, &stopSet, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignal::requested() { return stops.load() > 0; }
