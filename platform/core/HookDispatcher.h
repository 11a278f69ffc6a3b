#pragma once
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/core/ObjectStore.h"
#include "platform/core/Ref.h"

namespace engine {

class Component;
class RoutineScheduler;
class SceneObject;

/// Calls the components' hooks: creation and enabling as their objects become active, disabling as they
/// go inactive, the start queue, the per-frame hooks over the store's lists, trigger contacts to both
/// sides, and the last hooks of a destroyed object. A hook that throws is logged with its object's name,
/// and the frame goes on.
class HookDispatcher {
public:
    HookDispatcher(ObjectStore& store, RoutineScheduler& routines) : store_(store), routines_(routines) {}

    /// `onCreate` once, then `onEnable`, for an enabled component on an active object; queues its start.
    void wake(Component& c);
    /// `onDisable` if `onEnable` ran and `onDisable` has not since.
    void disable(Component& c);
    /// An object's own components after its active state changed (a build wakes them when it ends).
    void activationChanged(SceneObject& object, bool active, bool building);
    /// `onStart` for the components woken since the last call.
    void runStarts();
    /// The components whose object went; drops their starts (a reload).
    void forgetGoneStarts();
    /// One per-frame hook for every component that wants it.
    template <ObjectStore::Hook hook>
    void dispatch();
    /// Both sides hear of a contact, even if one side destroys itself in its own rule.
    void triggerBegin(SceneObject& a, SceneObject& b);
    /// The last hooks of each component of an object being removed: `onDisable` if enabled, `onDestroy` if created.
    void retire(SceneObject& object);

    template <class F>
    static void guarded(Component* c, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            logError(c, hook, e);
        }
    }

private:
    template <ObjectStore::Hook hook>
    static void call(Component& c);
    static void logFrameHookError(Component& c, const std::exception& e);
    static void logError(Component* c, const char* hook, const std::exception& e);

    ObjectStore& store_;
    RoutineScheduler& routines_;
    std::vector<Handle> startQueue_;
    std::vector<Handle> spareStarts_;  ///< room for the queue, kept between frames
};

}  // namespace engine
