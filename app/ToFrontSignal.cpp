#include "app/ToFrontSignal.h"

extern "C" {  // glibc 2.36 declares these without C linkage
#include <sys/pidfd.h>
}
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

// A signal handler reaches the frame loop only through lock-free values.
std::atomic<bool> asked{false};
std::atomic<pid_t> askedBy{0};
std::atomic<int> waitingAsker{-1};  ///< a pidfd of the second start that waits for the answer

void onSignal(int /*signal*/, siginfo_t* info, void* /*context*/) {
    const int savedErrno = errno;
    askedBy.store(info->si_pid);
    // Only a queued ask with our value waits for an answer; the pidfd pins that very process now.
    if (info->si_code == SI_QUEUE && info->si_value.sival_int == ToFrontSignal::kAsk && info->si_uid == getuid()) {
        const int fd = pidfd_open(info->si_pid, 0);
        const int earlier = waitingAsker.exchange(fd);
        if (earlier >= 0) ::close(earlier);
    }
    asked.store(true);
    errno = savedErrno;
}

siginfo_t queued(int value) {
    siginfo_t info{};
    info.si_signo = ToFrontSignal::kSignal;
    info.si_code = SI_QUEUE;
    info.si_pid = getpid();
    info.si_uid = getuid();
    info.si_value.sival_int = value;
    return info;
}

bool isAnswer(const siginfo_t& info, pid_t holder) {
    const int value = info.si_value.sival_int;
    return info.si_code == SI_QUEUE && info.si_pid == holder &&
           (value == ToFrontSignal::kRaised || value == ToFrontSignal::kNoWindow);
}

std::optional<int> awaitAnswer(const sigset_t& signals, pid_t holder, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        siginfo_t info{};
        if (sigtimedwait(&signals, &info, &wait) == ToFrontSignal::kSignal && isAnswer(info, holder))
            return info.si_value.sival_int;
        if (errno == EAGAIN) return std::nullopt;
    }
}

}  // namespace

void ToFrontSignal::install() {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kSignal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, kSignal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool ToFrontSignal::taken(pid_t& asker) {
    if (!asked.exchange(false)) return false;
    asker = askedBy.load();
    return true;
}

void ToFrontSignal::answer(int value) {
    const int fd = waitingAsker.exchange(-1);
    if (fd < 0) return;
    siginfo_t info = queued(value);
    pidfd_send_signal(fd, kSignal, &info, 0);  // an asker that has gone is no fault of ours
    ::close(fd);
}

std::optional<int> ToFrontSignal::ask(int pidfd, pid_t holder, std::chrono::milliseconds patience) {
    // Blocked, the answer waits for sigtimedwait below instead of landing in our own handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, kSignal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    siginfo_t info = queued(kAsk);
    std::optional<int> answer;
    if (pidfd_send_signal(pidfd, kSignal, &info, 0) == 0) answer = awaitAnswer(signals, holder, patience);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return answer;
}
