#include "platform/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

const Registry::RemapTable* Registry::copyRemap = nullptr;
std::vector<Handle>* Registry::reservedQueue = nullptr;
std::size_t Registry::reservedNext = 0;

Handle Registry::allocate(Object* object) {
    if (reservedQueue && reservedNext < reservedQueue->size()) {
        const Handle h = (*reservedQueue)[reservedNext++];
        table().slots[h.index].object = object;
        return h;
    }
    const Handle h = reserve();
    table().slots[h.index].object = object;
    return h;
}

Handle Registry::reserve() {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    ++t.live;
    return Handle{index, t.slots[index].generation};
}

void Registry::release(Handle handle) {
    Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& s = t.slots[handle.index];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(handle.index);
    --t.live;
}

Object* Registry::lookup(Handle handle) {
    const Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
}

std::size_t Registry::liveCount() { return table().live; }

Handle Registry::remap(Handle handle) {
    if (!copyRemap) return handle;
    const std::uint64_t key = handle.key();
    auto it = std::lower_bound(copyRemap->begin(), copyRemap->end(), key,
                               [](const std::pair<std::uint64_t, Handle>& e, std::uint64_t k) { return e.first < k; });
    return it != copyRemap->end() && it->first == key ? it->second : handle;
}

Object::Object() : handle_(Registry::allocate(this)) {}
Object::Object(const Object&) : handle_(Registry::allocate(this)) {}
Object::~Object() { Registry::release(handle_); }

}  // namespace engine
