#include "ads/VantoroMainThreadDispatcher.h"

#include <memory>
#include <stdexcept>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

VantoroMainThreadDispatcher::ExecutionQueue& VantoroMainThreadDispatcher::_executionQueue() {
    static ExecutionQueue queue;
    return queue;
}

namespace {
// The queue is made once and never replaced; a new engine context starts it empty, as a launch does.
const engine::Context::StartOver emptyQueue{[] {
    auto& q = VantoroMainThreadDispatcher::_executionQueue();
    std::lock_guard lock(q.lock);
    q.actions.clear();
}};
}  // namespace

void VantoroMainThreadDispatcher::onCreate() {
    if (!_instance) {
        _instance = engine::Ref<VantoroMainThreadDispatcher>(this);
        object().keepAcrossReloads();
    }
    // Drains every frame, also while the ad manager's object is switched off for the ad-free hour.
    const engine::Handle self = handle();
    frameService_ = scene().addFrameService([self] {
        if (auto* d = engine::Ref<VantoroMainThreadDispatcher>::fromHandle(self).get()) d->Update();
    });
}

void VantoroMainThreadDispatcher::onDestroy() {
    scene().removeFrameService(frameService_);
    // Only the instance itself clears the instance: a destroyed duplicate leaves the live one in place.
    if (_instance.handle() == handle()) _instance = {};
}

void VantoroMainThreadDispatcher::Update() {
    ExecutionQueue& q = _executionQueue();
    std::lock_guard lock(q.lock);
    while (!q.actions.empty()) {
        auto action = std::move(q.actions.front());
        q.actions.pop_front();
        action();  // an error goes on to the frame loop, which logs it; the rest waits for the next frame
    }
}

void VantoroMainThreadDispatcher::Enqueue(engine::Routine action) {
    // Only the handle crosses threads: references are resolved on the main thread.
    const engine::Handle self = handle();
    auto routine = std::make_shared<engine::Routine>(std::move(action));
    ExecutionQueue& q = _executionQueue();
    std::lock_guard lock(q.lock);
    q.actions.push_back([self, routine] {
        auto* d = engine::Ref<VantoroMainThreadDispatcher>::fromHandle(self).get();
        if (!d || !d->object().activeInHierarchy()) {
            engine::Log::warning("a routine queued on an inactive or missing main-thread dispatcher was dropped");
            return;
        }
        d->startRoutine(std::move(*routine));
    });
}

void VantoroMainThreadDispatcher::Enqueue(std::function<void()> action) {
    const engine::Handle self = handle();
    ExecutionQueue& q = _executionQueue();
    std::lock_guard lock(q.lock);
    q.actions.push_back([self, action = std::move(action)] {
        auto* d = engine::Ref<VantoroMainThreadDispatcher>::fromHandle(self).get();
        if (d && d->object().activeInHierarchy()) {
            d->startRoutine(ActionWrapper(action));
        } else {
            action();  // routines cannot run on an inactive object; the action still must
        }
    });
}

engine::Routine VantoroMainThreadDispatcher::ActionWrapper(std::function<void()> a) {
    a();
    co_await engine::NextFrame{};
}

bool VantoroMainThreadDispatcher::Exists() { return static_cast<bool>(_instance); }

VantoroMainThreadDispatcher& VantoroMainThreadDispatcher::Instance() {
    if (auto* d = _instance.get()) return *d;
    throw std::runtime_error(
        "VantoroMainThreadDispatcher: the main-thread dispatcher object was not found. Please add the "
        "dispatcher object (VantoroMainThreadDispatcher) to the scene.");
}
