#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Ref.h"
#include "platform/core/SharedName.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;

/// An object of the scene: name, tag, layer, active flag, transform and components.
class SceneObject : public Object {
    // The flags and the layer first: they fit in the room the base leaves at its end (a cloud field has
    // 35,000 of us).
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_;

public:
    int layer = 0;  ///< 0..31, matched against camera culling masks

    VERDAX_POOLED_ALLOCATION
    SceneObject(Scene& scene, std::string name, bool isTemplate);
    /// A new object in a block of its own with `room` bytes after it for its components, so that a copy
    /// of a template without children is one allocation.
    static SceneObject* make(std::size_t room, Scene& scene, std::string name, bool isTemplate);
    /// The block goes whole: the object, and the components placed in its room (already destroyed).
    static void operator delete(SceneObject* o, std::destroying_delete_t);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    SharedName tag = untagged();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

    bool activeSelf() const { return activeSelf_; }
    /// Own flag and all ancestors' flags.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    bool compareTag(const std::string& t) const { return tag == t; }

    /// Marks the object to survive scene reloads (a root object; its children come along).
    void keepAcrossReloads();
    bool keptAcrossReloads() const { return kept_; }

    /// Adds a component; on an active object outside a scene load its `onCreate` and `onEnable` run at once.
    template <class T, class... Args>
    T& add(Args&&... args);
    /// First component of type T (or derived from it) on this object, or nullptr.
    template <class T>
    T* get() const;
    template <class T>
    Ref<T> getRef() const {
        return Ref<T>(get<T>());
    }
    /// First component of type T on this object or its descendants (depth first; inactive ones only if asked).
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    /// Every component of type T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    const ComponentList& components() const { return components_; }

private:
    /// The tag of an object nobody tagged, looked up once.
    static const SharedName& untagged();
    friend class Scene;
    friend class Transform;
    friend class ObjectStore;
    friend class SceneCopier;
    template <class T>
    static ComponentClass classOf();
    Component& attach(ComponentList::Owned c, const ComponentClass& kind);
    /// Bytes taken by `bytes` in a block: a whole number of the pool's grains.
    static constexpr std::size_t roomFor(std::size_t bytes) {
        return (bytes + BlockPool::kGrain - 1) / BlockPool::kGrain * BlockPool::kGrain;
    }
    /// Where the room made for its components begins.
    char* room() { return reinterpret_cast<char*>(this) + roomFor(sizeof(SceneObject)); }
    void parentChanged();
    void refreshActive(bool notify);

    Scene* scene_;
    std::uint32_t storeSlot_ = 0;  ///< place in the store's list of objects
    bool kept_ = false;
    std::uint16_t roomGrains_ = 0;  ///< the room after it for components, in the pool's grains
    Transform transform_{*this};
    ComponentList components_;
};

}  // namespace engine

#include "platform/core/Component.h"

namespace engine {

template <class T>
ComponentClass SceneObject::classOf() {
    ComponentClass kind;
    static_assert(alignof(T) <= BlockPool::kGrain, "a component fits the pool's alignment");
    if constexpr (std::is_copy_constructible_v<T>) {
        kind.cloner = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
        kind.placer = [](const Component& c, void* room) -> Component* {
            return ::new (room) T(static_cast<const T&>(c));
        };
    }
    kind.size = static_cast<std::uint32_t>(roomFor(sizeof(T)));
    kind.type = &typeid(T);
    // A hook that T leaves alone is still Component's own member; an override, or one that cannot be
    // seen from here, is taken as wanted.
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onFixedStep), void (Component::*)()>; })
        kind.frameHooks |= Component::kFixed;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>; })
        kind.frameHooks |= Component::kUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>; })
        kind.frameHooks |= Component::kLate;
    kind.wantsStart = kind.frameHooks != 0 || !requires {
        requires std::is_same_v<decltype(&T::onStart), void (Component::*)()>;
    };
    return kind;
}

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static const ComponentClass kind = classOf<T>();
    return static_cast<T&>(attach(ComponentList::Owned(new T(std::forward<Args>(args)...)), kind));
}

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->object().getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children()) {
        auto more = child->object().getAllInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace engine
