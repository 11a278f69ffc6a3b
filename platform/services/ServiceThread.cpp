#include "platform/services/ServiceThread.h"

#include "platform/core/Log.h"

namespace engine {

void ServiceThread::post(double delaySeconds, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
        threadId_ = thread_.get_id();
    }
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(delaySeconds > 0.0 ? delaySeconds : 0.0));
    tasks_.emplace(std::make_pair(due, nextOrder_++), std::move(task));
    wake_.notify_all();
}

void ServiceThread::settle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (tasks_.empty() && !running_) || !thread_.joinable(); });
}

void ServiceThread::stop() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable() || threadId_ == std::this_thread::get_id()) return;  // never from its own task
        stopping_ = true;
        tasks_.clear();
        wake_.notify_all();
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
        const auto due = tasks_.begin()->first.first;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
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
        if (tasks_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
