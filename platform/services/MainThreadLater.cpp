/*
 * Defers work to the update of a pump component: post() queues it and sees that the pump exists,
 * and each update empties the queue.
 */
#include "platform/services/MainThreadLater.h"

#include <deque>
#include <mutex>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {
struct Pending {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};
Pending& pending() { return Context::current().part<Pending>(); }
}  // namespace

void MainThreadLater::post(std::function<void()> work) {
    {
        Pending& p = pending();
        std::lock_guard lock(p.mutex);
        p.work.push_back(std::move(work));
    }
    ensurePump();
}

void MainThreadLater::ensurePump() {
    if (pump) return;
    Scene* scene = Scene::current();
    // Without a scene the work stays queued until runPending() is called or a later post() can
    // create the pump.
    if (!scene) return;
    SceneObject& o = scene->create("ServicesPump");
    o.keepAcrossReloads();
    pump = Ref<MainThreadLater>(o.add<MainThreadLater>());
}

void MainThreadLater::runPending() {
    std::deque<std::function<void()>> now;
    {
        Pending& p = pending();
        std::lock_guard lock(p.mutex);
        // Swapping the queue out lets the work run unlocked: a post() made from it does not
        // deadlock and waits for the next run.
        now.swap(p.work);
    }
    for (auto& w : now) {
        try {
            if (w) w();
        } catch (const std::exception& e) {
            Log::error(std::string("a service answer failed: ") + e.what());
        }
    }
}

void MainThreadLater::onUpdate() { runPending(); }

}  // namespace engine
