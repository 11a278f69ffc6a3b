/*
 * Turns changes in the state of a component or its object into hook calls. A component goes
 * through `wake`, which creates and enables it and queues its start if it wants one, then
 * `runStarts`; `dispatch` passes over it until it counts as started. `disable` and `retire` undo
 * the enabling. Flags on the component record how far it has come, and each is changed before its
 * hook runs, so a hook that throws or comes back into the dispatcher does not make it run again
 * for the same change.
 */
#include "platform/core/HookDispatcher.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace engine {

void HookDispatcher::logError(Component* c, const char* hook, const std::exception& e) {
    Log::error(fmt::format("{} of a component on '{}' failed: {}", hook, c->object().name, e.what()));
}

void HookDispatcher::wake(Component& c) {
    if (c.isDestroyed() || !c.object().activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        guarded(&c, "onCreate", [&c] { c.onCreate(); });
    }
    // `onCreate` may have destroyed or disabled the component or made its object inactive, so all
    // of this is asked again before `onEnable`.
    if (c.enabled_ && !c.enableCalled_ && !c.isDestroyed() && c.object().activeInHierarchy()) {
        c.enableCalled_ = true;
        guarded(&c, "onEnable", [&c] { c.onEnable(); });
        // `started_` outlives a disable, so enabling again later brings no second `onStart`.
        if (!c.started_ && c.class_->wantsStart)
            startQueue_.push_back(c.handle());
        else
            c.started_ = true;  // nothing would run at its start: it need not wait in the queue
    }
}

void HookDispatcher::disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    guarded(&c, "onDisable", [&c] { c.onDisable(); });
}

void HookDispatcher::activationChanged(SceneObject& object, bool active, bool building) {
    const std::size_t count = object.components().size();  // components added by hooks wake themselves
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (c.isDestroyed()) continue;
        if (active) {
            if (!building) wake(c);
        } else {
            // Routines stop before `onDisable` runs, and also for a component that was never
            // enabled, which `disable` passes over.
            routines_.stopAllOf(c);
            disable(c);
        }
    }
}

void HookDispatcher::runStarts() {
    std::vector<Handle> queue;
    queue.swap(startQueue_);
    startQueue_.swap(spareStarts_);  // a start may wake more: they wait for the next frame's
    for (Handle h : queue) {
        auto* c = static_cast<Component*>(Registry::find(h));
        // A component disabled and enabled again before its start is queued twice; `started_`
        // stops the second entry. One that is inactive now loses its place, but as `started_`
        // stays false, its next enabling in `wake` queues it again.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded(c, "onStart", [c] { c->onStart(); });
    }
    // Its room is kept for the frame after next: explosions come and start by the hundred.
    queue.clear();
    spareStarts_.swap(queue);
}

void HookDispatcher::forgetGoneStarts() {
    std::erase_if(startQueue_, [](Handle h) { return Registry::find(h) == nullptr; });
}

template <ObjectStore::Hook hook>
void HookDispatcher::call(Component& c) {
    if constexpr (hook == ObjectStore::Hook::fixedStep)
        c.onFixedStep();
    else if constexpr (hook == ObjectStore::Hook::update)
        c.onUpdate();
    else
        c.onLateUpdate();
}

void HookDispatcher::logFrameHookError(Component& c, const std::exception& e) {
    Log::error(fmt::format("a frame hook of a component on '{}' failed: {}", c.object_->name, e.what()));
}

template <ObjectStore::Hook hook>
void HookDispatcher::dispatch() {
    constexpr std::uint8_t bit = hook == ObjectStore::Hook::fixedStep ? Component::kFixed
                                 : hook == ObjectStore::Hook::update  ? Component::kUpdate
                                                                      : Component::kLate;
    std::vector<Component*>& list = store_.hookList(hook);
    // If a hook adds components to this list, the count taken here leaves them for the next call,
    // and reading by index holds even when the vector moves its storage.
    const std::size_t count = list.size();
    bool shrink = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!(c->hooks_ & bit) || c->isDestroyed()) {
            shrink = true;
            continue;
        }
        // These stay listed, as their bit is still set: once started, enabled and active they are
        // called without being added again.
        if (!c->started_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        try {
            call<hook>(*c);
        } catch (const std::exception& e) {
            logFrameHookError(*c, e);
        }
        // The bit is read again because the call may have cleared it; the component then leaves
        // the list after this pass.
        shrink |= !(c->hooks_ & bit);
    }
    // Components that do not override the hook (or are gone) leave the list for good.
    if (shrink) std::erase_if(list, [](Component* c) { return !(c->hooks_ & bit) || c->isDestroyed(); });
}

template void HookDispatcher::dispatch<ObjectStore::Hook::fixedStep>();
template void HookDispatcher::dispatch<ObjectStore::Hook::update>();
template void HookDispatcher::dispatch<ObjectStore::Hook::lateUpdate>();

void HookDispatcher::triggerBegin(SceneObject& a, SceneObject& b) {
    const bool aLive = !a.isDestroyed() && a.activeInHierarchy();
    const bool bLive = !b.isDestroyed() && b.activeInHierarchy();
    auto notify = [](SceneObject& receiver, SceneObject& other) {
        const std::size_t count = receiver.components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = receiver.components()[i].get();
            // `started_` is not asked for here, so a contact can reach a component before its
            // `onStart`, unlike the frame hooks.
            if (!c->created_ || !c->enabled_) continue;
            guarded(c, "onTriggerBegin", [c, &other] { c->onTriggerBegin(other); });
        }
    };
    if (aLive) notify(a, b);
    if (bLive) notify(b, a);
}

void HookDispatcher::retire(SceneObject& object) {
    for (const auto& c : object.components()) {
        if (c->enableCalled_) {
            // Cleared first, so a `disable` from within the hook finds nothing to do.
            c->enableCalled_ = false;
            guarded(c.get(), "onDisable", [&c] { c->onDisable(); });
        }
        if (c->created_) guarded(c.get(), "onDestroy", [&c] { c->onDestroy(); });
        if (c->routinesStarted_ && !routines_.empty()) routines_.stopAllOf(*c);
    }
}

}  // namespace engine
