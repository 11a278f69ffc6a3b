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

/// The table of live objects and components of one engine context, reached through handles. A slot's
/// generation is drawn from a count shared by every context of the process, so that a handle kept from
/// an earlier context (a single instance left by the last scene or test) never names a later object.
class Registry {
public:
    Handle allocate(Object* object);
    void release(Handle handle);
    /// The object behind the handle, or nullptr when it is gone (even if only marked destroyed, it is returned).
    Object* lookup(Handle handle) const {
        if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    std::size_t liveCount() const { return live_; }
    /// Asks for a handle's slot to be fetched ahead of its release (a sweep of a swarm's cold objects).
    void prefetch(Handle handle) const {
        if (handle.index < slots_.size()) __builtin_prefetch(&slots_[handle.index], 1);
    }

    /// Room for this many more live objects without growing the table on the way.
    void reserveRoom(std::size_t more);
    /// Room for this many handles to be released without growing the list of free slots on the way.
    void reserveFree(std::size_t count) { free_.reserve(free_.size() + count); }
    /// A handle for an object about to be constructed by a copy (see `takeReserved`).
    Handle reserve();
    /// From now on `allocate` hands out these reserved handles in order (the copier's clones); nullptr ends it.
    void takeReserved(const std::vector<Handle>* queue);
    /// Passes over the next reserved handle (a part of the copy that was left out).
    void skipReserved() { ++reservedNext_; }

    /// The registry of the current context.
    static Registry& current();
    /// `current().lookup(handle)`.
    static Object* find(Handle handle);

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    const std::vector<Handle>* reserved_ = nullptr;
    std::size_t reservedNext_ = 0;
};

/// While the scene's copier clones a hierarchy, it installs the mapping from the originals' handles to
/// their copies' for the length of that clone; a Ref copied then (a field, a list, a listener's capture)
/// takes the copy's handle. At any other time a Ref copy is a plain copy.
class CopyRemap {
public:
    /// Pairs of (original handle key, copy's handle), sorted by key.
    using Table = std::vector<std::pair<std::uint64_t, Handle>>;
    class Scope {
    public:
        explicit Scope(const Table& table) : previous_(active_) { active_ = &table; }
        ~Scope() { active_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const Table* previous_;
    };
    static Handle apply(Handle handle) { return active_ ? lookup(*active_, handle) : handle; }

private:
    static Handle lookup(const Table& table, Handle handle);
    static thread_local const Table* active_;
};

/// Anything reachable through a Ref: scene objects and components.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;  // identity is never copied
    virtual ~Object();

    Handle handle() const { return handle_; }
    /// Marked for destruction: references read as absent from now on; memory goes at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

protected:
    void markDestroyed() { destroyed_ = true; }

private:
    friend class ObjectStore;
    Registry* registry_;  ///< of the context the object was made in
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
    Ref(const Ref& other) : handle_(CopyRemap::apply(other.handle_)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(CopyRemap::apply(other.handle())) {}
    Ref& operator=(const Ref& other) = default;

    static Ref fromHandle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    /// The target when it exists and is not destroyed; nullptr otherwise.
    T* get() const {
        Object* o = Registry::find(handle_);
        if (!o || o->isDestroyed()) return nullptr;
        return static_cast<T*>(o);
    }
    /// The target while its memory lives, even when already marked destroyed (engine use).
    T* raw() const { return static_cast<T*>(Registry::find(handle_)); }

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
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>{}(r.handle().key());
    }
};
