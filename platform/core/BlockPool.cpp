#include "platform/core/BlockPool.h"

#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(VERDAX_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define VERDAX_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define VERDAX_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define VERDAX_POISON(block, bytes) ((void)(block), (void)(bytes))
#define VERDAX_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace engine {
namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / BlockPool::kGrain; }
std::size_t sizeOfClass(std::size_t c) { return (c + 1) * BlockPool::kGrain; }

/// Every chunk ever made, so that the memory stays reachable (and so not a leak) for the program's life,
/// whichever thread made it and whether or not that thread still runs.
void* newChunk() {
    static std::mutex guard;
    static auto* chunks = new std::vector<void*>;  // never destroyed: blocks may outlive static destruction
    void* chunk = std::aligned_alloc(BlockPool::kChunk, BlockPool::kChunk);
    if (!chunk) throw std::bad_alloc();
    // One fault for the whole chunk where the system allows large pages: a cloud field touches 15 MB at once.
    madvise(chunk, BlockPool::kChunk, MADV_HUGEPAGE);
    const std::lock_guard lock(guard);
    chunks->push_back(chunk);
    return chunk;
}

struct FreeBlock {
    FreeBlock* next;
};

/// One thread's free lists and the part of its last chunk not yet carved.
struct ThreadPool {
    std::array<FreeBlock*, kClasses> free{};
    char* cursor = nullptr;
    char* end = nullptr;
    std::size_t taken = 0;

    void* carve(std::size_t size) {
        if (static_cast<std::size_t>(end - cursor) < size) {
            cursor = static_cast<char*>(newChunk());
            end = cursor + BlockPool::kChunk;
        }
        void* block = cursor;
        cursor += size;
        return block;
    }
};

thread_local ThreadPool pool;

}  // namespace

void* BlockPool::allocate(std::size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    ++pool.taken;
    const std::size_t c = classOf(bytes);
    FreeBlock* block = pool.free[c];
    if (!block) return pool.carve(sizeOfClass(c));
    VERDAX_UNPOISON(block, sizeOfClass(c));
    pool.free[c] = block->next;
    // The next block of this size was freed long ago as often as not (an effect that ended): its link is
    // read by the next allocation, which then need not wait for it.
    if (pool.free[c]) __builtin_prefetch(pool.free[c]);
    return block;
}

void BlockPool::release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[c];
    pool.free[c] = freed;
    VERDAX_POISON(block, sizeOfClass(c));  // a use after release is still caught by the address sanitizer
}

std::size_t BlockPool::taken() noexcept { return pool.taken; }

}  // namespace engine
