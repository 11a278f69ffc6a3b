#include "platform/core/Ref.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Assert.h"
#include "platform/core/Context.h"

namespace engine {
namespace {

/// Generations shared by every registry of the process: no two slots, in any context, ever hand out
/// the same (index, generation) pair until the count wraps after four billion objects. Each thread takes
/// them from the shared count a block at a time: a cloud field needs seventy thousand at once.
std::uint32_t nextGeneration() {
    constexpr std::uint32_t kBlock = 1024;
    static std::atomic<std::uint32_t> count{0};
    thread_local std::uint32_t next = 0, left = 0;
    if (left == 0) {
        next = count.fetch_add(kBlock, std::memory_order_relaxed);
        left = kBlock;
    }
    --left;
    const std::uint32_t g = ++next;
    return g != 0 ? g : nextGeneration();  // 0 is never a live generation
}

}  // namespace

thread_local const CopyRemap::Table* CopyRemap::active_ = nullptr;

Handle CopyRemap::lookup(const Table& table, Handle handle) {
    const std::uint64_t key = handle.key();
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const std::pair<std::uint64_t, Handle>& e, std::uint64_t k) { return e.first < k; });
    return it != table.end() && it->first == key ? it->second : handle;
}

Registry& Registry::current() { return Context::current().registry(); }

Object* Registry::find(Handle handle) {
    Object* object = Context::current().registry().lookup(handle);
    VERDAX_ASSERT(object || !Context::heldElsewhere(handle),
                  "a reference was used while another engine context than its own was current");
    return object;
}

Handle Registry::allocate(Object* object) {
    const Handle h = reserved_ && reservedNext_ < reserved_->size() ? (*reserved_)[reservedNext_++] : reserve();
    slots_[h.index].object = object;
    return h;
}

void Registry::reserveRoom(std::size_t more) {
    if (more > free_.size()) slots_.reserve(slots_.size() + (more - free_.size()));
}

Handle Registry::reserve() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    ++live_;
    slots_[index].generation = nextGeneration();
    return Handle{index, slots_[index].generation};
}

void Registry::takeReserved(const std::vector<Handle>* queue) {
    reserved_ = queue;
    reservedNext_ = 0;
}

void Registry::release(Handle handle) {
    if (handle.index == 0 || handle.index >= slots_.size()) return;
    Slot& s = slots_[handle.index];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    s.generation = 0;
    free_.push_back(handle.index);
    --live_;
}

Object::Object() : registry_(&Registry::current()), handle_(registry_->allocate(this)) {}
Object::Object(const Object&) : registry_(&Registry::current()), handle_(registry_->allocate(this)) {}
Object::~Object() { registry_->release(handle_); }

}  // namespace engine
