#pragma once
#include <cstddef>

namespace engine {

/// Memory for the scene's many small objects and components: blocks of a few sizes, carved out of large
/// chunks and put on a free list of their size when released, so that a cloud field of 35,000 copies
/// costs a handful of chunk allocations and a reload or a swarm that comes and goes reuses the same
/// memory instead of fragmenting the heap. Each thread keeps its own free lists; chunks are never given
/// back while the program runs. Blocks larger than the largest size come from the general heap.
class BlockPool {
public:
    static constexpr std::size_t kGrain = 16;       ///< block sizes are multiples of this, and so aligned
    static constexpr std::size_t kLargest = 1024;   ///< larger requests go to the general heap
    static constexpr std::size_t kChunk = 1 << 21;  ///< bytes carved into blocks at a time: one large page

    /// At least `bytes` of memory aligned to `kGrain`; never null (throws std::bad_alloc).
    static void* allocate(std::size_t bytes);
    /// Gives back a block from `allocate` of the same size.
    static void release(void* block, std::size_t bytes) noexcept;
    /// Blocks handed out on this thread so far (a bench counts what a copy costs with it).
    static std::size_t taken() noexcept;
};

// Set in builds with the address sanitizer, by GCC's macro or clang's feature test.
#if defined(__SANITIZE_ADDRESS__)
#define VERDAX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDAX_ADDRESS_SANITIZER 1
#endif
#endif

/// Class-level allocation through the pool, for a base class whose objects come by the thousand. Builds
/// with the address sanitizer keep the general heap, whose quarantine catches a use after free even
/// once the memory has been taken again.
#if defined(VERDAX_ADDRESS_SANITIZER)
#define VERDAX_POOLED_ALLOCATION
#else
#define VERDAX_POOLED_ALLOCATION                                                                  \
    static void* operator new(std::size_t bytes) { return ::engine::BlockPool::allocate(bytes); } \
    static void operator delete(void* block, std::size_t bytes) noexcept { ::engine::BlockPool::release(block, bytes); }
#endif

}  // namespace engine
