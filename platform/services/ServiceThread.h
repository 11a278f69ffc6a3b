#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

/// A worker thread that runs posted tasks in order once their delay has passed: how the outside
/// services' stand-ins answer on a thread of their own, as the real ones do.
class ServiceThread {
public:
    ServiceThread() = default;
    ~ServiceThread() { stop(); }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    /// Runs `task` on the worker after `delaySeconds`; tasks due at the same moment run in posting order.
    /// The worker starts on first use.
    void post(double delaySeconds, std::function<void()> task);
    /// Blocks until nothing is queued or running, tasks posted meanwhile included.
    void settle();
    /// Drops what is queued, waits for a running task and ends the worker; a later post starts it again.
    void stop();
    bool onThisThread() const;

    /// Game-clock mode (headless runs): delays count in the seconds handed to `advanceTo` instead of wall
    /// time, and `advanceTo` returns only once every task due by then has run, so that runs repeat exactly.
    void useGameClock(bool on);
    bool usesGameClock() const;
    void advanceTo(double seconds);

private:
    using Clock = std::chrono::steady_clock;
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    /// Due time in wall-clock seconds since `start_`, or in game seconds in game-clock mode.
    std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> tasks_;
    Clock::time_point start_ = Clock::now();
    bool gameClock_ = false;
    double released_ = 0.0;  ///< game-clock mode: tasks due by then may run
    double now() const;      ///< under the lock
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace engine
