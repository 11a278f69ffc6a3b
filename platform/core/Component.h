#pragma once
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class SceneObject;
class Scene;
class Transform;
struct TypeList;

/// A piece of behaviour attached to one scene object. Every hook is optional; the engine calls them in
/// the frame order: onStart (once, before the first update), onFixedStep, onTriggerBegin, onUpdate,
/// onLateUpdate. onCreate runs once when the object is first active, onEnable/onDisable as the component
/// or its object is switched on and off, onDestroy when it goes. An inactive object's components get nothing.
class Component : public Object {
public:
    VERDAX_POOLED_ALLOCATION
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    /// A disabled component receives no per-frame hooks (its object stays as it is).
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// It lives in its object's block (a copy made in one allocation), not in one of its own.
    bool placed() const { return placed_; }

    /// Starts a routine on this component: it runs at once up to its first wait, and stops when this
    /// component's object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedStep() { hooks_ &= static_cast<std::uint8_t>(~kFixed); }
    virtual void onUpdate() { hooks_ &= static_cast<std::uint8_t>(~kUpdate); }
    virtual void onLateUpdate() { hooks_ &= static_cast<std::uint8_t>(~kLate); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerBegin(SceneObject& /*other*/) {}
    /// Engine use, no hook of the game: it was just marked destroyed, before any of its last hooks run (a
    /// piece that keeps state for it elsewhere, the shared particle store, hears of it at once).
    virtual void destroyMarked() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class ObjectStore;
    friend class SceneCopier;
    friend class HookDispatcher;
    friend class RoutineScheduler;
    // Per-frame hooks a component does not override clear their bit on the first call, so the
    // frame loop skips them from then on.
    static constexpr std::uint8_t kFixed = 1, kUpdate = 2, kLate = 4;
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    // The flags first: they fit in the room the base leaves at its end (a cloud field has 35,000 of us).
    std::uint8_t hooks_ = kFixed | kUpdate | kLate;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;     ///< onEnable ran and onDisable has not yet
    bool routinesStarted_ = false;  ///< it started a routine once: stopping its routines has something to look up
    bool placed_ = false;
    SceneObject* object_ = nullptr;
    // Places in the scene's lists of every component and of its exact type (none while not entered).
    TypeList* typeList_ = nullptr;
    std::uint32_t allSlot_ = kNoSlot;
    std::uint32_t typeSlot_ = kNoSlot;
    const ComponentClass* class_ = nullptr;  ///< set as it is attached
};

}  // namespace engine
