#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "platform/core/Component.h"

/// The main-thread dispatcher: hands work from other threads (the advertising SDK's) to the main thread: queued actions
/// run during the next per-frame drain, in the order they were queued, whatever the state of the dispatcher's object.
class VantoroMainThreadDispatcher : public engine::Component {
public:
    /// The process-wide queue; the queue is also the (reentrant) lock that guards it.
    struct ExecutionQueue {
        std::recursive_mutex lock;
        std::deque<std::function<void()>> actions;
    };
    /// Created on first use and never replaced; shared by every dispatcher and outliving them.
    static ExecutionQueue& _executionQueue();
    static inline engine::Ref<VantoroMainThreadDispatcher> _instance;

    /// Any thread: queues the start of `action` on this dispatcher.
    void Enqueue(engine::Routine action);
    /// Any thread: queues `action`; it runs inside the next drain on the main thread.
    void Enqueue(std::function<void()> action);
    /// Runs the action, waits one frame, ends.
    static engine::Routine ActionWrapper(std::function<void()> a);

    static bool Exists();
    /// The single instance; throws when there is none.
    static VantoroMainThreadDispatcher& Instance();

    /// The per-frame drain (main thread).
    void Update();

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    int frameService_ = 0;
};
