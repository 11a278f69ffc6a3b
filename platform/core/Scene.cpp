#include "platform/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

Scene::Scene(Builder builder) : Scene(*new Context, std::move(builder)) { ownContext_.reset(context_); }

Scene::Scene(Context& context, Builder builder)
    : context_(&context), builder_(std::move(builder)), serial_(nextSerial()) {
    context_->setScene(this);
}

// Components and objects then go without hooks (the program or the test is ending): the routines' frames
// first, then the objects, while the context they live in is still there.
Scene::~Scene() {
    if (context_->scene() == this) context_->setScene(nullptr);
}

std::uint64_t Scene::nextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Scene* Scene::current() { return Context::exists() ? Context::current().scene() : nullptr; }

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
    builtObjects_.swap(spareBuilt_);
    for (Handle h : built) {
        auto* o = static_cast<SceneObject*>(Registry::find(h));
        if (o && !o->isDestroyed() && o->activeInHierarchy()) activationChanged(*o, true);
    }
    built.clear();
    spareBuilt_.swap(built);
}

SceneObject& Scene::makeObject(const std::string& name, SceneObject* parent, bool isTemplate, std::size_t room) {
    // The new object takes its handle from the current context, and this scene's references look there.
    VERDAX_ASSERT(&Context::current() == context_, "an object was made while another scene's context was current");
    VERDAX_ASSERT(!parent || &parent->scene() == this, "an object was made under a parent of another scene");
    SceneObject& o = store_.make(*this, name, parent, isTemplate, room);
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

Ref<SceneObject> Scene::copy(const Ref<SceneObject>& original, const Vec3& position) {
    SceneObject* o = original.get();
    return copy(original, position, o ? o->transform().localRotation : identityRotation());
}

Ref<SceneObject> Scene::copy(const Ref<SceneObject>& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent) {
    SceneObject* source = original.get();
    VERDAX_ASSERT(source, "a template that does not exist or was destroyed was copied");
    if (!source) {
        Log::warning("a missing template was asked to be copied; nothing was created");
        return {};
    }
    VERDAX_ASSERT(&source->scene() == this, "a template of another scene was copied");
    return copier_.copy(*source, position, rotation, parent).ref();
}

void Scene::copyFlat(std::span<SceneObject* const> sources, SceneObject& parent, const SceneCopier::PoseOf& poseOf,
                     std::vector<Ref<SceneObject>>& out) {
    VERDAX_ASSERT(&parent.scene() == this, "copies were asked for under a parent of another scene");
    for (SceneObject* source : sources)
        VERDAX_ASSERT(!source || &source->scene() == this, "a template of another scene was copied");
    copier_.copyFlat(sources, parent, poseOf, out);
}

void Scene::destroy(SceneObject& object) {
    VERDAX_ASSERT(&object.scene() == this, "an object of another scene was destroyed");
    std::vector<SceneObject*> subtree;
    subtree.swap(subtree_);
    subtree.clear();
    if (store_.markDestroyed(object, subtree) && !routines_.empty())
        for (SceneObject* o : subtree)
            for (const auto& c : o->components()) routines_.stopAllOf(*c);
    subtree_.swap(subtree);
}

void Scene::registerComponent(Component& c) {
    store_.add(c);
    if (building_ == 0 && c.object().activeInHierarchy())
        hooks_.wake(c);
    else if (building_ > 0 && !c.object().isTemplate() &&
             (builtObjects_.empty() || builtObjects_.back() != c.object().handle()))
        builtObjects_.push_back(c.object().handle());  // an object from before the build wakes with it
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

// ---- the frame ----------------------------------------------------------------------------------

void Scene::runFrame(float unscaledSeconds) {
    VERDAX_ASSERT(&Context::current() == context_, "a scene's frame ran while another engine context was current");
    context_->setScene(this);
    Time::beginFrame(unscaledSeconds);
    for (FrameSystem* s : systemsNow()) s->pollEvents(*this);
    hooks_.runStarts();
    runFixedSteps();
    hooks_.dispatch<ObjectStore::Hook::update>();
    runFrameServices();
    routines_.resume(RoutineScheduler::Pass::update, Time::frameCount());
    hooks_.dispatch<ObjectStore::Hook::lateUpdate>();
    for (FrameSystem* s : systemsNow()) s->render(*this);
    routines_.resume(RoutineScheduler::Pass::endOfFrame, Time::frameCount());
    removeDestroyed();
    if (reloadRequested_) reload();
}

void Scene::runFixedSteps() {
    const int steps = Time::takeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::setInFixedStep(true);
        for (FrameSystem* s : systemsNow()) s->fixedStepBegins(*this);
        hooks_.dispatch<ObjectStore::Hook::fixedStep>();
        for (FrameSystem* s : systemsNow()) s->physicsStep(*this, Time::kFixedStep);
        for (FrameSystem* s : systemsNow()) s->fixedStepEnded(*this);
        Time::setInFixedStep(false);
    }
}

void Scene::runFrameServices() {
    for (const auto& [id, work] : std::vector<std::pair<int, std::function<void()>>>(frameServices_)) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(std::string("a per-frame service failed: ") + e.what());
        }
    }
}

// ---- destruction and reload ---------------------------------------------------------------------

void Scene::removeDestroyed() {
    std::vector<Handle> roots;
    roots.swap(pendingRoots_);
    std::vector<SceneObject*> subtree;
    while (store_.anyPending()) {
        store_.takePending(roots);
        for (Handle h : roots) {
            auto* root = static_cast<SceneObject*>(Registry::find(h));
            if (!root) continue;
            subtree.swap(subtree_);
            subtree.clear();
            ObjectStore::collectSubtree(*root, subtree, walk_);
            for (SceneObject* o : subtree) hooks_.retire(*o);
            root->transform().unlinkFromParent();
            subtree_.swap(subtree);
        }
    }
    pendingRoots_.swap(roots);
    if (!store_.anyDestroyed()) return;
    // Routines of destroyed owners must go before their frames' memory does.
    routines_.clearStopped();
    store_.sweep();
}

void Scene::reload() {
    reloadRequested_ = false;
    for (FrameSystem* s : systemsNow()) s->beforeReload(*this);
    // The whole scene goes: the lists of what goes are made big enough once, instead of doubling their way
    // up to a cloud field's size and leaving each smaller room behind in the heap.
    const std::size_t everything = store_.objects().size();
    going_.reserve(everything);
    store_.reserveDestruction(everything);
    Registry::current().reserveFree(everything + store_.components().size());
    // Each root is marked and its routines stopped as `destroy` does, in one walk of its hierarchy; the last
    // hooks then run over the list made while marking, in the order the removal of each root would run
    // them, without walking the hierarchies (a cloud field of 35,000) again. What those hooks destroy in
    // turn goes the usual way.
    going_.clear();
    for (SceneObject* root : roots()) {
        if (root->keptAcrossReloads()) continue;
        withRoutines_.clear();
        if (!store_.markWholeHierarchy(*root, going_, withRoutines_)) continue;
        if (!routines_.empty())
            for (Component* c : withRoutines_) routines_.stopAllOf(*c);
    }
    withRoutines_.clear();
    store_.takePending(pendingRoots_);  // retired right here
    for (SceneObject* o : going_) hooks_.retire(*o);
    going_.clear();
    removeDestroyed();
    hooks_.forgetGoneStarts();
    load();
}

}  // namespace engine
