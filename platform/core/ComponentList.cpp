#include "platform/core/ComponentList.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"

namespace engine {

void ComponentList::Release::operator()(Component* c) const {
    if (c->placed())
        c->~Component();
    else
        delete c;
}

// In the order they were added, as a vector would.
ComponentList::~ComponentList() {
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].reset();
    if (data_ != &first_) release(data_, capacity_);
}

// A longer list (a missile's four components) comes from the block pool too: the swarm's copies and
// removals then never reach the general heap.
ComponentList::Owned* ComponentList::allocate(std::uint32_t count) {
    auto* list = static_cast<Owned*>(BlockPool::allocate(count * sizeof(Owned)));
    std::uninitialized_default_construct_n(list, count);
    return list;
}

void ComponentList::release(Owned* list, std::uint32_t count) {
    std::destroy_n(list, count);
    BlockPool::release(list, count * sizeof(Owned));
}

void ComponentList::reserve(std::size_t count) {
    if (count <= capacity_) return;
    Owned* grown = allocate(static_cast<std::uint32_t>(count));
    std::move(data_, data_ + size_, grown);
    if (data_ != &first_) release(data_, capacity_);
    data_ = grown;
    capacity_ = static_cast<std::uint32_t>(count);
}

void ComponentList::push_back(Owned component) {
    if (size_ == capacity_) reserve(std::size_t{capacity_} * 2);
    data_[size_++] = std::move(component);
}

}  // namespace engine
