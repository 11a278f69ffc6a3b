#include "platform/core/ComponentList.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"

namespace engine {

// In the order they were added, as a vector would.
ComponentList::~ComponentList() {
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].reset();
    if (data_ != &first_) delete[] data_;
}

void ComponentList::reserve(std::size_t count) {
    if (count <= capacity_) return;
    auto* grown = new Owned[count];
    std::move(data_, data_ + size_, grown);
    if (data_ != &first_) delete[] data_;
    data_ = grown;
    capacity_ = static_cast<std::uint32_t>(count);
}

void ComponentList::push_back(Owned component) {
    if (size_ == capacity_) reserve(std::size_t{capacity_} * 2);
    data_[size_++] = std::move(component);
}

}  // namespace engine
