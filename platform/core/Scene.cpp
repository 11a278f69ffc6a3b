#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {
Scene* currentScene = nullptr;
}

Scene::Scene(Builder builder) : builder_(std::move(builder)) { currentScene = this; }

Scene::~Scene() {
    for (auto& e : routines_)
        if (e.coroutine) e.coroutine.destroy();
    routines_.clear();
    // Components and objects go without hooks: the program is ending.
    objects_.clear();
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::current() { return currentScene; }

void Scene::load() {
    beginBuild();
    try {
        if (builder_) builder_(*this);
    } catch (const std::exception& e) {
        Log::error(std::string("building the scene failed: ") + e.what());
    }
    ++loadCount_;
    endBuild();
}

void Scene::beginBuild() { ++building_; }

void Scene::endBuild() {
    if (--building_ > 0) return;
    // Hooks run in creation order once every object of the build exists and its fields are set.
    std::vector<Handle> built;
    built.swap(builtObjects_);
    for (Handle h : built) {
        auto* o = static_cast<SceneObject*>(Registry::lookup(h));
        if (o && !o->isDestroyed() && o->activeInHierarchy()) activationChanged(*o, true);
    }
}

SceneObject& Scene::makeObject(const std::string& name, SceneObject* parent, bool isTemplate) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name, isTemplate));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
        o.activeInHierarchy_ = !isTemplate && parent->activeInHierarchy_;
    }
    builtObjects_.push_back(o.handle());
    return o;
}

SceneObject& Scene::create(const std::string& name, SceneObject* parent) {
    beginBuild();
    SceneObject& o = makeObject(name, parent, parent && parent->isTemplate());
    endBuild();
    return o;
}

SceneObject& Scene::createTemplate(const std::string& name, SceneObject* parent) {
    return makeObject(name, parent, true);
}

Ref<SceneObject> Scene::copy(Ref<SceneObject> original, const Vec3& position) {
    SceneObject* o = original.get();
    return copy(original, position, o ? o->transform().localRotation : identityRotation());
}

Ref<SceneObject> Scene::copy(Ref<SceneObject> original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent) {
    SceneObject* source = original.get();
    if (!source) {
        Log::warning("a missing template was asked to be copied; nothing was created");
        return {};
    }
    // Depth-first list of the hierarchy, and a handle reserved for every object and component in it, in
    // the order in which the copies are constructed, so that references inside it can be remapped. The
    // scratch lists are kept between copies: a cloud field makes tens of thousands of them.
    CopyScratch& k = copyScratch_;
    k.sources.clear();
    k.reserved.clear();
    k.remap.clear();
    k.copies.clear();
    collectSubtree(*source, k.sources, k.stack);
    for (SceneObject* s : k.sources) {
        k.reserved.push_back(Registry::reserve());
        k.remap.emplace_back(s->handle().key(), k.reserved.back());
        for (const auto& c : s->components()) {
            k.reserved.push_back(Registry::reserve());
            k.remap.emplace_back(c->handle().key(), k.reserved.back());
        }
    }
    std::sort(k.remap.begin(), k.remap.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    beginBuild();
    Registry::reservedQueue = &k.reserved;
    Registry::reservedNext = 0;
    Registry::copyRemap = &k.remap;
    for (SceneObject* s : k.sources) {
        SceneObject* copyParent = parent;
        if (s != source) {
            const SceneObject* sourceParent = &s->transform().parent()->object();
            const auto at = std::find(k.sources.begin(), k.sources.end(), sourceParent) - k.sources.begin();
            copyParent = k.copies[static_cast<std::size_t>(at)];
        }
        SceneObject& c = makeObject(s->name, copyParent, false);
        c.tag = s->tag;
        c.layer = s->layer;
        c.activeSelf_ = s->activeSelf_;
        c.activeInHierarchy_ = c.activeSelf_ && (!copyParent || copyParent->activeInHierarchy_);
        c.transform_.localPosition = s->transform_.localPosition;
        c.transform_.localRotation = s->transform_.localRotation;
        c.transform_.localScale = s->transform_.localScale;
        k.copies.push_back(&c);
        for (const auto& comp : s->components()) {
            if (!comp->cloner_) {
                Registry::reservedNext++;  // keep the reserved order in step
                Log::warning(fmt::format("a component on '{}' cannot be copied and was left out", s->name));
                continue;
            }
            std::unique_ptr<Component> clone(comp->cloner_(*comp));
            c.attach(std::move(clone), comp->cloner_, *comp->type_);
        }
    }
    Registry::copyRemap = nullptr;
    Registry::reservedQueue = nullptr;
    Registry::reservedNext = 0;
    for (Handle h : k.reserved)
        if (!Registry::lookup(h)) Registry::release(h);  // left-out components

    SceneObject& root = *k.copies.front();
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    endBuild();
    return root.ref();
}

void Scene::destroy(SceneObject& object) {
    if (object.isDestroyed()) return;
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    const bool anyRoutines = !routines_.empty();
    for (SceneObject* o : subtree) {
        o->markDestroyed();
        for (const auto& c : o->components()) {
            if (anyRoutines && !c->isDestroyed()) stopRoutinesOf(*c);
            c->markDestroyed();
        }
    }
    pendingDestroy_.push_back(object.handle());
    anyDestroyed_ = true;
}

Ref<SceneObject> Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->isDestroyed() && !o->isTemplate() && o->activeInHierarchy() && o->name == name) return o->ref();
    return {};
}

std::vector<Ref<SceneObject>> Scene::findWithTag(const std::string& tag) const {
    std::vector<Ref<SceneObject>> out;
    for (const auto& o : objects_)
        if (!o->isDestroyed() && o->activeInHierarchy() && o->tag == tag) out.push_back(o->ref());
    return out;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

std::size_t Scene::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) {
        return !o->isTemplate() && !o->isDestroyed();
    }));
}

void Scene::addSystem(FrameSystem* system) { systems_.push_back(system); }

void Scene::removeSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

int Scene::addFrameService(std::function<void()> work) {
    frameServices_.emplace_back(nextServiceId_, std::move(work));
    return nextServiceId_++;
}

void Scene::removeFrameService(int id) {
    std::erase_if(frameServices_, [id](const auto& s) { return s.first == id; });
}

void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    for (auto& list : hookLists_) list.push_back(&c);
    // Builds add long runs of one type (a cloud field): look the list up only when the type changes.
    if (lastType_ != c.type_) {
        lastType_ = c.type_;
        lastTypeList_ = &byType_[std::type_index(*c.type_)];
    }
    lastTypeList_->push_back(&c);
    if (building_ == 0 && c.object().activeInHierarchy())
        wake(c);
    else if (building_ > 0 && !c.object().isTemplate())
        builtObjects_.push_back(c.object().handle());  // an object from before the build wakes with it
}

void Scene::logHookError(Component* c, const char* hook, const std::exception& e) {
    Log::error(fmt::format("{} of a component on '{}' failed: {}", hook, c->object().name, e.what()));
}

void Scene::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    std::vector<SceneObject*> stack;
    collectSubtree(root, out, stack);
}

void Scene::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out, std::vector<SceneObject*>& stack) {
    stack.assign(1, &root);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
    }
}

void Scene::wake(Component& c) {
    if (c.isDestroyed() || !c.object().activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        guarded(&c, "onCreate", [&c] { c.onCreate(); });
    }
    if (c.enabled_ && !c.enableCalled_ && !c.isDestroyed() && c.object().activeInHierarchy()) {
        c.enableCalled_ = true;
        guarded(&c, "onEnable", [&c] { c.onEnable(); });
        if (!c.started_) startQueue_.push_back(c.handle());
    }
}

void Scene::activationChanged(SceneObject& object, bool active) {
    const std::size_t count = object.components().size();  // components added by hooks wake themselves
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (c.isDestroyed()) continue;
        if (active) {
            if (building_ == 0) wake(c);
        } else {
            stopRoutinesOf(c);
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                guarded(&c, "onDisable", [&c] { c.onDisable(); });
            }
        }
    }
}

void Scene::runStarts() {
    std::vector<Handle> queue;
    queue.swap(startQueue_);
    for (Handle h : queue) {
        auto* c = static_cast<Component*>(Registry::lookup(h));
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded(c, "onStart", [c] { c->onStart(); });
    }
}

template <class F>
void Scene::dispatch(std::uint8_t hookBit, F&& call) {
    std::vector<Component*>& list = hookLists_[hookBit == Component::kFixed ? 0 : hookBit == Component::kUpdate ? 1 : 2];
    const std::size_t count = list.size();
    bool shrink = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!(c->hooks_ & hookBit) || c->isDestroyed()) {
            shrink = true;
            continue;
        }
        if (!c->started_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::error(fmt::format("a frame hook of a component on '{}' failed: {}", c->object_->name, e.what()));
        }
        shrink |= !(c->hooks_ & hookBit);
    }
    // Components that do not override the hook (or are gone) leave the list for good.
    if (shrink) std::erase_if(list, [hookBit](Component* c) { return !(c->hooks_ & hookBit) || c->isDestroyed(); });
}

void Scene::dispatchTriggerBegin(SceneObject& a, SceneObject& b) {
    const bool aLive = !a.isDestroyed() && a.activeInHierarchy();
    const bool bLive = !b.isDestroyed() && b.activeInHierarchy();
    // Each side hears of the contact even if the other side destroyed itself in its own rule.
    auto notify = [this](SceneObject& receiver, SceneObject& other) {
        const std::size_t count = receiver.components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = receiver.components()[i].get();
            if (!c->created_ || !c->enabled_) continue;
            guarded(c, "onTriggerBegin", [c, &other] { c->onTriggerBegin(other); });
        }
    };
    if (aLive) notify(a, b);
    if (bLive) notify(b, a);
}

void Scene::runFrame(float unscaledSeconds) {
    currentScene = this;
    Time::beginFrame(unscaledSeconds);
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->pollEvents(*this);
    runStarts();
    const int steps = Time::takeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::setInFixedStep(true);
        dispatch(Component::kFixed, [](Component& c) { c.onFixedStep(); });
        for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->physicsStep(*this, Time::kFixedStep);
        Time::setInFixedStep(false);
    }
    dispatch(Component::kUpdate, [](Component& c) { c.onUpdate(); });
    for (const auto& [id, work] : std::vector<std::pair<int, std::function<void()>>>(frameServices_)) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(std::string("a per-frame service failed: ") + e.what());
        }
    }
    resumeRoutines(Phase::update);
    dispatch(Component::kLate, [](Component& c) { c.onLateUpdate(); });
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->render(*this);
    resumeRoutines(Phase::endOfFrame);
    removeDestroyed();
    if (reloadRequested_) reload();
}

// ---- routines -------------------------------------------------------------------------------

RoutineHandle Scene::startRoutine(Component& owner, Routine routine) {
    if (!routine) return {};
    if (owner.isDestroyed() || !owner.object().activeInHierarchy()) {
        Log::warning(fmt::format("a routine cannot start on inactive '{}'", owner.object().name));
        return {};
    }
    routines_.push_back(RoutineEntry{nextRoutineId_++, routine.release(), owner.handle()});
    const std::uint64_t id = routines_.back().id;
    // The first step runs within this call, up to the first wait.
    const std::size_t index = routines_.size() - 1;
    if (resume(routines_[index])) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
        if (it != routines_.end()) finishRoutine(static_cast<std::size_t>(it - routines_.begin()));
    }
    return RoutineHandle{id};
}

void Scene::stopRoutine(RoutineHandle handle) {
    for (auto& e : routines_)
        if (e.id == handle.id) e.stopped = true;
}

void Scene::stopRoutinesOf(const Component& owner) {
    for (auto& e : routines_)
        if (e.owner == owner.handle()) e.stopped = true;
}

bool Scene::routineRunning(std::uint64_t id) const {
    for (const auto& e : routines_)
        if (e.id == id) return !e.stopped;
    return false;
}

// Resumes one routine; true when it has finished (or was stopped) and must be removed.
bool Scene::resume(RoutineEntry& entry) {
    if (entry.stopped) return true;
    Routine::Handle h = entry.coroutine;
    const std::uint64_t id = entry.id;
    h.promise().wait = {};
    entry.running = true;
    h.resume();  // may start routines: `entry` may move, so find it again below
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
    it->running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            auto* owner = static_cast<Component*>(Registry::lookup(it->owner));
            Log::error(fmt::format("a routine on '{}' failed: {}", owner ? owner->object().name : "?", e.what()));
        }
        return true;
    }
    return h.done() || it->stopped;
}

void Scene::finishRoutine(std::size_t index) {
    const std::uint64_t id = routines_[index].id;
    routines_[index].coroutine.destroy();
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
    // Routines waiting for this one go on at once.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        const RoutineWait& w = e.coroutine.promise().wait;
        if (e.running || w.kind != RoutineWait::Kind::routine || w.awaited != id) continue;
        if (resume(e)) {
            const std::uint64_t doneId = e.id;
            auto it = std::find_if(routines_.begin(), routines_.end(), [doneId](const RoutineEntry& r) { return r.id == doneId; });
            finishRoutine(static_cast<std::size_t>(it - routines_.begin()));
            i = static_cast<std::size_t>(-1);  // the list changed: look again from the start
        }
    }
}

void Scene::resumeRoutines(Phase phase) {
    phase_ = phase;
    const std::uint64_t frame = Time::frameCount();
    // Only routines that existed when the pass began; those started during it wait for the next one.
    std::vector<std::uint64_t> ids;
    ids.reserve(routines_.size());
    for (const auto& e : routines_) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
        if (it == routines_.end() || it->running) continue;
        bool ready = it->stopped;
        const RoutineWait& w = it->coroutine.promise().wait;
        if (!ready) {
            switch (w.kind) {
                case RoutineWait::Kind::seconds:
                    ready = phase == Phase::update && w.frame < frame && Time::time() + 1e-6 >= w.until;
                    break;
                case RoutineWait::Kind::unscaledSeconds:
                    ready = phase == Phase::update && w.frame < frame && Time::unscaledTime() + 1e-6 >= w.until;
                    break;
                case RoutineWait::Kind::nextFrame: ready = phase == Phase::update && w.frame < frame; break;
                case RoutineWait::Kind::endOfFrame: ready = phase == Phase::endOfFrame && frame >= w.frame; break;
                case RoutineWait::Kind::routine: ready = !routineRunning(w.awaited); break;
                case RoutineWait::Kind::none: ready = true; break;
            }
        }
        if (!ready) continue;
        if (resume(*it)) {
            auto again = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
            finishRoutine(static_cast<std::size_t>(again - routines_.begin()));
        }
    }
    // Stopped routines that were not due this pass are cleared now.
    for (std::size_t i = 0; i < routines_.size();) {
        if (routines_[i].stopped && !routines_[i].running)
            finishRoutine(i);
        else
            ++i;
    }
    phase_ = Phase::idle;
}

bool RoutineHandle::running() const {
    Scene* s = Scene::current();
    return s && s->routineRunning(id);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::seconds, Time::time() + seconds, Time::frameCount(), 0};
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::unscaledSeconds, Time::unscaledTime() + seconds, Time::frameCount(), 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::nextFrame, 0.0, Time::frameCount(), 0};
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    Scene* s = Scene::current();
    const std::uint64_t frame = Time::frameCount() + (s && s->inEndOfFrame() ? 1 : 0);
    h.promise().wait = {RoutineWait::Kind::endOfFrame, 0.0, frame, 0};
}

// ---- destruction and reload -------------------------------------------------------------------

void Scene::removeDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<Handle> roots;
        roots.swap(pendingDestroy_);
        for (Handle h : roots) {
            auto* root = static_cast<SceneObject*>(Registry::lookup(h));
            if (!root) continue;
            std::vector<SceneObject*> subtree;
            collectSubtree(*root, subtree);
            for (SceneObject* o : subtree)
                for (const auto& c : o->components()) {
                    if (c->enableCalled_) {
                        c->enableCalled_ = false;
                        guarded(c.get(), "onDisable", [&c] { c->onDisable(); });
                    }
                    if (c->created_) guarded(c.get(), "onDestroy", [&c] { c->onDestroy(); });
                    if (!routines_.empty()) stopRoutinesOf(*c);
                }
            if (Transform* parent = root->transform().parent()) {
                auto& siblings = parent->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform_), siblings.end());
                root->transform_.parent_ = nullptr;
            }
        }
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    // Routines of destroyed owners must go before their frames' memory does.
    for (std::size_t i = 0; i < routines_.size();) {
        if (routines_[i].stopped && !routines_[i].running)
            finishRoutine(i);
        else
            ++i;
    }
    std::erase_if(components_, [](Component* c) { return c->isDestroyed(); });
    for (auto& list : hookLists_) std::erase_if(list, [](Component* c) { return c->isDestroyed(); });
    for (auto& [type, list] : byType_) std::erase_if(list, [](Component* c) { return c->isDestroyed(); });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->isDestroyed(); });
}

void Scene::reload() {
    reloadRequested_ = false;
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->beforeReload(*this);
    for (SceneObject* root : roots())
        if (!root->keptAcrossReloads()) destroy(*root);
    removeDestroyed();
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Handle h) { return Registry::lookup(h) == nullptr; }),
                      startQueue_.end());
    load();
}

}  // namespace engine
