#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string objectName, bool isTemplate)
    : activeInHierarchy_(!isTemplate), isTemplate_(isTemplate), name(std::move(objectName)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

namespace {

// The block of an object with room for its components: the general heap where the pool is not used.
void* takeBlock(std::size_t bytes) {
#if defined(VERDAX_ADDRESS_SANITIZER)
    return ::operator new(bytes);
#else
    return BlockPool::allocate(bytes);
#endif
}

void giveBlock(void* block, std::size_t bytes) noexcept {
#if defined(VERDAX_ADDRESS_SANITIZER)
    (void)bytes;
    ::operator delete(block);  // unsized: clang builds without sized deallocation
#else
    BlockPool::release(block, bytes);
#endif
}

}  // namespace

SceneObject* SceneObject::make(std::size_t room, Scene& scene, std::string name, bool isTemplate) {
    const std::size_t bytes = roomFor(sizeof(SceneObject)) + roomFor(room);
    void* block = takeBlock(bytes);
    SceneObject* o = nullptr;
    try {
        o = ::new (block) SceneObject(scene, std::move(name), isTemplate);
    } catch (...) {
        giveBlock(block, bytes);
        throw;
    }
    o->roomGrains_ = static_cast<std::uint16_t>(roomFor(room) / BlockPool::kGrain);
    return o;
}

void SceneObject::operator delete(SceneObject* o, std::destroying_delete_t) {
    const std::size_t bytes = roomFor(sizeof(SceneObject)) + std::size_t{o->roomGrains_} * BlockPool::kGrain;
    o->~SceneObject();
    giveBlock(o, bytes);
}

const SharedName& SceneObject::untagged() {
    static const SharedName name = "Untagged";
    return name;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(true);
}

void SceneObject::keepAcrossReloads() {
    transform_.root().object().kept_ = true;
    kept_ = true;
}

void SceneObject::parentChanged() { refreshActive(true); }

void SceneObject::refreshActive(bool notify) {
    // The whole hierarchy takes its new state before any hook runs, so that a parent's hooks see their
    // children as they now are (a screen that collects its elements when it is first shown).
    {
        const Transform* parent = transform_.parent();
        const bool parentActive = parent ? parent->object().activeInHierarchy_ : true;
        if ((activeSelf_ && parentActive && !isTemplate_) == activeInHierarchy_) return;  // nothing below changes
    }
    std::vector<Handle> changed;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const Transform* parent = o->transform_.parent();
        const bool parentActive = parent ? parent->object().activeInHierarchy_ : true;
        const bool now = o->activeSelf_ && parentActive && !o->isTemplate_;
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        changed.push_back(o->handle());
        const auto& children = o->transform_.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
    }
    if (!notify) return;
    for (Handle h : changed) {  // depth first, a parent before its children; hooks may change the hierarchy
        auto* o = static_cast<SceneObject*>(Registry::find(h));
        if (!o || o->isDestroyed()) continue;
        scene_->activationChanged(*o, o->activeInHierarchy_);
    }
}

Component& SceneObject::attach(ComponentList::Owned c, const ComponentClass& kind) {
    c->object_ = this;
    c->class_ = &kind;
    c->hooks_ = kind.frameHooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!isTemplate_) scene_->registerComponent(ref);
    return ref;
}

}  // namespace engine
