/*
 * Runs posted tasks one at a time on a worker thread, by due time. `post` queues a task and
 * signals `wake_`; `run` takes the first one due, runs it with the mutex released and signals
 * `idle_`, on which `settle` and `advanceTo` wait. Time comes from the steady clock or, in
 * game-clock mode, from the seconds released by `advanceTo`.
 */
#include "platform/services/ServiceThread.h"

#include "platform/core/Log.h"

namespace engine {

void ServiceThread::post(double delaySeconds, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (!thread_.joinable()) {
        // The new thread has to wait for the mutex held here, so `threadId_` is set before a task
        // can run.
        thread_ = std::thread([this] { run(); });
        threadId_ = thread_.get_id();
    }
    const double due = now() + (delaySeconds > 0.0 ? delaySeconds : 0.0);
    // The running number in the key breaks ties: two tasks due at 2.5 keep their posting order.
    tasks_.emplace(std::make_pair(due, nextOrder_++), std::move(task));
    wake_.notify_all();
}

double ServiceThread::now() const {
    if (gameClock_) return released_;
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

void ServiceThread::useGameClock(bool on) {
    std::lock_guard lock(mutex_);
    if (on && !gameClock_) released_ = 0.0;
    gameClock_ = on;
    wake_.notify_all();
}

bool ServiceThread::usesGameClock() const {
    std::lock_guard lock(mutex_);
    return gameClock_;
}

void ServiceThread::advanceTo(double seconds) {
    std::unique_lock lock(mutex_);
    if (!gameClock_) return;
    if (seconds > released_) released_ = seconds;
    // Most frames have nothing due: they must not wake the worker, nor wait for it.
    const auto nothingDue = [this] { return tasks_.empty() || tasks_.begin()->first.first > released_; };
    // With no task running, 1.0 released and the first task due at 1.5, this returns at once; at
    // 1.5 it waits. A task must not call this itself in game-clock mode, since `running_` stays
    // set until the task returns.
    if (!thread_.joinable() || (!running_ && nothingDue())) return;
    wake_.notify_all();
    idle_.wait(lock, [this, &nothingDue] { return !running_ && nothingDue(); });
}

void ServiceThread::settle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
        if (!thread_.joinable()) return true;
        // Game-clock tasks due later do not count: waiting for them would block until the clock is
        // advanced.
        return !running_ && (tasks_.empty() || (gameClock_ && tasks_.begin()->first.first > released_));
    });
}

void ServiceThread::stop() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable() || threadId_ == std::this_thread::get_id()) return;  // never from its own task
        stopping_ = true;
        tasks_.clear();
        wake_.notify_all();
        // The join must happen without the mutex, which the worker needs to leave `run`.
        // `stopping_` stays set meanwhile, so that `post` does not start a second worker.
        worker = std::move(thread_);
    }
    worker.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    threadId_ = {};
    idle_.notify_all();
}

bool ServiceThread::onThisThread() const {
    std::lock_guard lock(mutex_);
    return threadId_ == std::this_thread::get_id();
}

void ServiceThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const double due = tasks_.begin()->first.first;
        if (now() < due) {
            idle_.notify_all();  // nothing due: a game-clock advance is complete
            if (gameClock_)
                wake_.wait(lock);
            else
                wake_.wait_until(
                    lock, start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due)));
            continue;
        }
        // The task leaves the queue and is marked as running under one lock, so a waiter cannot
        // find the queue empty and take the task for done.
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        running_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::error(std::string("a service task failed: ") + e.what());
        }
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace engine
