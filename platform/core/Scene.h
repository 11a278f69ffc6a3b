#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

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
    /// After the late updates.
    virtual void render(Scene&) {}
    /// Right before the objects of a reloaded scene are destroyed.
    virtual void beforeReload(Scene&) {}
};

/// The one scene of the game: its objects, templates, components, routines and frame loop.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(Builder builder = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene whose frame runs now (the last one constructed).
    static Scene* current();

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
    Ref<SceneObject> copy(Ref<SceneObject> original, const Vec3& position, const Quat& rotation,
                          SceneObject* parent = nullptr);
    /// The same with the original's own rotation.
    Ref<SceneObject> copy(Ref<SceneObject> original, const Vec3& position);

    /// Destroys an object and its hierarchy at the end of the frame; references read absent at once.
    void destroy(SceneObject& object);
    void destroy(Ref<SceneObject> object) {
        if (auto* o = object.get()) destroy(*o);
    }

    /// First active object with this name (templates are never found).
    Ref<SceneObject> find(const std::string& name) const;
    /// Active objects carrying this tag.
    std::vector<Ref<SceneObject>> findWithTag(const std::string& tag) const;
    /// First component of type T on an active object (or also on inactive ones).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Live components of exactly type T (active or not, never templates'), in creation order.
    template <class T>
    const std::vector<Component*>& all() const;

    /// Root objects (no parent), templates included, in creation order.
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const;  ///< live objects, templates excluded
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);
    /// Work that must run every frame on the main thread whatever any object's state (after the updates).
    int addFrameService(std::function<void()> work);
    void removeFrameService(int id);

    /// Runs one whole frame of `unscaledSeconds`.
    void runFrame(float unscaledSeconds);

    /// Called by the physics system for every trigger contact that begins: both sides hear of it.
    void dispatchTriggerBegin(SceneObject& a, SceneObject& b);

    // Routine scheduling (used by Component and the awaitables).
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutinesOf(const Component& owner);
    bool routineRunning(std::uint64_t id) const;
    bool inEndOfFrame() const { return phase_ == Phase::endOfFrame; }

private:
    friend class SceneObject;
    friend class Component;
    enum class Phase { idle, update, endOfFrame };
    struct RoutineEntry {
        std::uint64_t id;
        Routine::Handle coroutine;
        Handle owner;
        bool stopped = false;
        bool running = false;
    };

    SceneObject& makeObject(const std::string& name, SceneObject* parent, bool isTemplate);
    void registerComponent(Component& c);
    void activationChanged(SceneObject& object, bool active);
    void wake(Component& c);
    void runStarts();
    template <class F>
    void dispatch(std::uint8_t hookBit, F&& call);
    void resumeRoutines(Phase phase);
    bool resume(RoutineEntry& entry);
    void finishRoutine(std::size_t index);
    void removeDestroyed();
    void reload();
    template <class F>
    void guarded(Component* c, const char* hook, F&& call);
    static void logHookError(Component* c, const char* hook, const std::exception& e);
    /// Depth-first list of an object and its descendants.
    static void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
    static void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out, std::vector<SceneObject*>& stack);

    Builder builder_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    /// Components that may still want each per-frame hook (fixed step, update, late update).
    std::vector<Component*> hookLists_[3];
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    std::vector<Handle> startQueue_;
    std::vector<Handle> builtObjects_;
    std::vector<Handle> pendingDestroy_;
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<FrameSystem*> systems_;
    std::vector<std::pair<int, std::function<void()>>> frameServices_;
    int nextServiceId_ = 1;
    int building_ = 0;
    int loadCount_ = 0;
    bool reloadRequested_ = false;
    bool anyDestroyed_ = false;
    Phase phase_ = Phase::idle;
    struct CopyScratch {
        std::vector<SceneObject*> sources;
        std::vector<Handle> reserved;
        Registry::RemapTable remap;
        std::vector<SceneObject*> stack;
        std::vector<SceneObject*> copies;
    };
    CopyScratch copyScratch_;
    const std::type_info* lastType_ = nullptr;
    std::vector<Component*>* lastTypeList_ = nullptr;
};

template <class F>
void Scene::guarded(Component* c, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        logHookError(c, hook, e);
    }
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (Component* c : components_)
        if (!c->isDestroyed() && (includeInactive || c->object().activeInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->isDestroyed() && (includeInactive || c->object().activeInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
const std::vector<Component*>& Scene::all() const {
    static const std::vector<Component*> none;
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? none : it->second;
}

}  // namespace engine
