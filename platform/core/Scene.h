#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/HookDispatcher.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectStore.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneCopier.h"
#include "platform/core/SceneObject.h"

namespace engine {

class Scene;

/// An engine system that takes part in every frame: input polling, physics, drawing, sound.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// First thing in a frame: read input and dispatch interface pointer events.
    virtual void pollEvents(Scene&) {}
    /// Inside each fixed step, after the components' fixed-step hooks; reports trigger contacts.
    virtual void physicsStep(Scene&, float /*dt*/) {}
    /// Around each fixed step: before its hooks, and after every system's physics step.
    virtual void fixedStepBegins(Scene&) {}
    virtual void fixedStepEnded(Scene&) {}
    /// After the late updates.
    virtual void render(Scene&) {}
    /// Right before the objects of a reloaded scene are destroyed.
    virtual void beforeReload(Scene&) {}
};

/// The one scene of the game: its objects, templates, components and routines, and the frame loop that
/// drives them. It works on an engine context: one handed to it (the app's, a test's) or one of its own.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    /// A scene on a context of its own.
    explicit Scene(Builder builder = {});
    /// A scene on the caller's context, which must outlive it.
    explicit Scene(Context& context, Builder builder = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene whose frame runs now (the last one constructed on the current context).
    static Scene* current();
    Context& context() const { return *context_; }
    /// A number no other scene of this process has had: tells a scene apart from a later one at the same address.
    std::uint64_t serial() const { return serial_; }

    /// Builds the scene with its builder; the hooks of everything built run once the build is complete.
    void load();
    /// Asks for the scene to be reloaded after the current frame: everything not kept is destroyed and rebuilt.
    void requestReload() { reloadRequested_ = true; }
    bool reloadPending() const { return reloadRequested_; }
    int loadCount() const { return loadCount_; }

    /// While a build is under way, object hooks wait until it is complete (so fields can be set first).
    void beginBuild();
    void endBuild();

    SceneObject& create(const std::string& name, SceneObject* parent = nullptr);
    /// A template: lives outside the play, gets no hooks, is copied with `copy`.
    SceneObject& createTemplate(const std::string& name, SceneObject* parent = nullptr);
    /// Deep-copies a template (or any object) and its hierarchy at a world position and rotation, remapping
    /// references inside the hierarchy to the copies. An absent template gives an absent result (and a warning).
    Ref<SceneObject> copy(const Ref<SceneObject>& original, const Vec3& position, const Quat& rotation,
                          SceneObject* parent = nullptr);
    /// The same with the original's own rotation.
    Ref<SceneObject> copy(const Ref<SceneObject>& original, const Vec3& position);
    using FlatPose = SceneCopier::FlatPose;
    /// Copies made in one go under `parent` (a field of thousands of clouds): one of each template of
    /// `sources` (objects without children), in that order, at the pose `poseOf` gives as it is made, in the
    /// parent's frame; appended to `out`. The copies wake together once all of them are in place. A template
    /// with children is copied whole, as `copy` does; a missing one is left out with a warning.
    void copyFlat(std::span<SceneObject* const> sources, SceneObject& parent, const SceneCopier::PoseOf& poseOf,
                  std::vector<Ref<SceneObject>>& out);

    /// Destroys an object and its hierarchy at the end of the frame; references read absent at once.
    void destroy(SceneObject& object);
    void destroy(const Ref<SceneObject>& object) {
        if (auto* o = object.get()) destroy(*o);
    }

    /// First active object with this name (templates are never found).
    Ref<SceneObject> find(const std::string& name) const { return store_.find(name); }
    /// Active objects carrying this tag.
    std::vector<Ref<SceneObject>> findWithTag(const std::string& tag) const { return store_.findWithTag(tag); }
    /// First component of type T on an active object (or also on inactive ones).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Live components of exactly type T (active or not, never templates'), in creation order.
    template <class T>
    std::span<Component* const> all() const {
        return store_.ofType(typeid(T));
    }

    /// Root objects (no parent), templates included, in creation order.
    std::vector<SceneObject*> roots() const { return store_.roots(); }
    std::size_t objectCount() const { return store_.objectCount(); }  ///< live objects, templates excluded
    /// Every object in creation order, with empty places (nullptr) where removed ones were.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return store_.objects(); }

    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);
    /// Work that must run every frame on the main thread whatever any object's state (after the updates).
    int addFrameService(std::function<void()> work);
    void removeFrameService(int id);

    /// Runs one whole frame of `unscaledSeconds`.
    void runFrame(float unscaledSeconds);

    /// Called by the physics system for every trigger contact that begins: both sides hear of it.
    void dispatchTriggerBegin(SceneObject& a, SceneObject& b) { hooks_.triggerBegin(a, b); }

    // Routine scheduling (used by Component and the awaitables).
    RoutineHandle startRoutine(Component& owner, Routine routine) { return routines_.start(owner, std::move(routine)); }
    void stopRoutine(RoutineHandle handle) { routines_.stop(handle); }
    void stopRoutinesOf(const Component& owner) { routines_.stopAllOf(owner); }
    bool routineRunning(std::uint64_t id) const { return routines_.running(id); }
    bool inEndOfFrame() const { return routines_.inEndOfFrame(); }

private:
    static std::uint64_t nextSerial();
    friend class SceneObject;
    friend class Component;
    friend class SceneCopier;

    SceneObject& makeObject(const std::string& name, SceneObject* parent, bool isTemplate, std::size_t room = 0);
    void registerComponent(Component& c);
    void activationChanged(SceneObject& object, bool active) {
        hooks_.activationChanged(object, active, building_ > 0);
    }
    void runFixedSteps();
    void runFrameServices();
    void removeDestroyed();
    void reload();
    std::vector<FrameSystem*> systemsNow() const { return systems_; }

    std::unique_ptr<Context> ownContext_;
    Context* context_;
    Builder builder_;
    ObjectStore store_;
    RoutineScheduler routines_;
    HookDispatcher hooks_{store_, routines_};
    SceneCopier copier_{*this};
    std::vector<Handle> builtObjects_;
    // Room kept between frames for the lists a copy or a destruction needs, so that an explosion that comes
    // and goes allocates none of them (each is taken out while in use: a hook may need one of its own).
    std::vector<Handle> spareBuilt_;
    std::vector<Handle> pendingRoots_;
    std::vector<SceneObject*> subtree_;
    std::vector<SceneObject*> going_;  ///< what a reload destroys, in the order of its last hooks
    std::vector<Component*> withRoutines_;
    ObjectStore::Walk walk_;
    std::vector<FrameSystem*> systems_;
    std::vector<std::pair<int, std::function<void()>>> frameServices_;
    int nextServiceId_ = 1;
    int building_ = 0;
    int loadCount_ = 0;
    std::uint64_t serial_;
    bool reloadRequested_ = false;
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    // One look at each exact type decides for all of its components; the first made among them wins.
    Component* first = nullptr;
    for (const auto& [type, typeList] : store_.typeLists()) {
        const auto list = typeList.live();
        if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
        for (Component* c : list)
            if (!c->isDestroyed() && (includeInactive || c->object().activeInHierarchy())) {
                if (!first || c->allSlot_ < first->allSlot_) first = c;
                break;
            }
    }
    return static_cast<T*>(first);
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<Component*> found;
    int kinds = 0;
    for (const auto& [type, typeList] : store_.typeLists()) {
        const auto list = typeList.live();
        if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
        ++kinds;
        for (Component* c : list)
            if (!c->isDestroyed() && (includeInactive || c->object().activeInHierarchy())) found.push_back(c);
    }
    if (kinds > 1)  // in the order they were made, as if the whole scene had been walked
        std::sort(found.begin(), found.end(), [](Component* a, Component* b) { return a->allSlot_ < b->allSlot_; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace engine
