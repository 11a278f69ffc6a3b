#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Component;

/// The components of one scene object, in the order they were added. The first is held in place, so an
/// object with one component (a cloud, an explosion) costs no list of its own on the heap.
class ComponentList {
public:
    /// Deletes a component, or only destroys one placed in its object's own block.
    struct Release {
        void operator()(Component* c) const;
    };
    using Owned = std::unique_ptr<Component, Release>;

    ComponentList() = default;
    ~ComponentList();
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Owned& operator[](std::size_t i) const { return data_[i]; }
    const Owned* begin() const { return data_; }
    const Owned* end() const { return data_ + size_; }

    void push_back(Owned component);
    void reserve(std::size_t count);

private:
    static Owned* allocate(std::uint32_t count);
    static void release(Owned* list, std::uint32_t count);

    Owned* data_ = &first_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
    Owned first_;
};

}  // namespace engine
