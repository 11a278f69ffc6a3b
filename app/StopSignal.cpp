#include "app/StopSignal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

// A signal handler can only reach the frame loop through a lock-free flag.
std::atomic<int> stops{0};

void onSignal(int signal) {
    if (stops.fetch_add(1) > 0) _exit(128 + signal);
}

}  // namespace

void StopSignal::install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignal::requested() { return stops.load() > 0; }
