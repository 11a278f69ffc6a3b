#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object;

/// A generational handle: a slot index and the generation the slot had when the handle was made.
struct Handle {
    std::uint32_t index = 0;  ///< 0 is the null handle
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    std::uint64_t key() const { return (std::uint64_t{index} << 32) | generation; }
};

/// The engine's table of live objects and components, reached through handles.
class Registry {
public:
    static Handle allocate(Object* object);
    static void release(Handle handle);
    /// The object behind the handle, or nullptr when it is gone (even if only marked destroyed, it is returned).
    static Object* lookup(Handle handle);
    static std::size_t liveCount();

    /// While a copy is being made, handles into the copied hierarchy are remapped to their copies.
    /// Pairs of (original handle key, copy's handle), sorted by key.
    using RemapTable = std::vector<std::pair<std::uint64_t, Handle>>;
    static const RemapTable* copyRemap;
    static Handle remap(Handle handle);
    /// Handles reserved for objects that are about to be constructed by a copy, consumed in order.
    static std::vector<Handle>* reservedQueue;
    static std::size_t reservedNext;
    static Handle reserve();
};

/// Anything reachable through a Ref: scene objects and components.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }  // identity is never copied
    virtual ~Object();

    Handle handle() const { return handle_; }
    /// Marked for destruction: references read as absent from now on; memory goes at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

protected:
    void markDestroyed() { destroyed_ = true; }

private:
    friend class Scene;
    Handle handle_;
    bool destroyed_ = false;
};

/// A reference to an object or component that never dangles: a destroyed target reads as absent.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : handle_(static_cast<const Object&>(target).handle()) {}
    Ref(const Ref& other) : handle_(Registry::remap(other.handle_)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(Registry::remap(other.handle())) {}
    Ref& operator=(const Ref& other) = default;

    static Ref fromHandle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    /// The target when it exists and is not destroyed; nullptr otherwise.
    T* get() const {
        Object* o = Registry::lookup(handle_);
        if (!o || o->isDestroyed()) return nullptr;
        return static_cast<T*>(o);
    }
    /// The target while its memory lives, even when already marked destroyed (engine use).
    T* raw() const { return static_cast<T*>(Registry::lookup(handle_)); }

    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    /// The same target seen as a subclass, absent when it is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    Handle handle() const { return handle_; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* checked() const {
        T* t = get();
        if (!t) throw std::runtime_error("a missing or destroyed object was used");
        return t;
    }
    Handle handle_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<std::uint64_t>{}(r.handle().key()); }
};
