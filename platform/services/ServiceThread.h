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

private:
    using Clock = std::chrono::steady_clock;
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> tasks_;
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace engine
