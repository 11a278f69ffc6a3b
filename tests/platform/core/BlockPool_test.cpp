/*
 * Checks the block pool's promises on one thread and then on four: aligned blocks, none handed out
 * twice while in use, and freed ones reused for their own size. Blocks are kept in vectors until
 * the checks are done, because only blocks live at the same time must differ. Each release passes
 * the size given to allocate.
 */
#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

using namespace engine;

namespace {

bool aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % BlockPool::kGrain == 0; }

TEST(BlockPool, BlocksAreDistinctAlignedAndReusedOnlyForTheirOwnSize) {
    // Sizes on both sides of a grain, the largest pooled one, and one for the general heap.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{184},
                                    BlockPool::kLargest, BlockPool::kLargest + 1}) {
        SCOPED_TRACE(bytes);
        std::vector<void*> blocks;
        // More than a chunk's worth, so that blocks come from two chunks.
        const std::size_t count = BlockPool::kChunk / std::max(bytes, BlockPool::kGrain) + 100;
        for (std::size_t i = 0; i < count; ++i) {
            void* b = BlockPool::allocate(bytes);
            ASSERT_TRUE(aligned(b));
            std::memset(b, 0xA5, bytes);  // the whole block is usable
            blocks.push_back(b);
        }
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size()) << "no block handed out twice";
        void* freed = blocks.back();
        blocks.pop_back();
        BlockPool::release(freed, bytes);
        if (bytes <= BlockPool::kLargest) {  // the general heap decides for itself
            // One grain more is always another size. For kLargest it even goes past the pooled
            // sizes, and the freed block must still not come back.
            void* other = BlockPool::allocate(bytes + BlockPool::kGrain);
            EXPECT_NE(other, freed) << "a freed block serves its own size only";
            // Put back into the vector, so the loop at the end releases it with the others.
            blocks.push_back(BlockPool::allocate(bytes));
            EXPECT_EQ(blocks.back(), freed) << "and is taken again before new memory";
            BlockPool::release(other, bytes + BlockPool::kGrain);
        }
        for (void* b : blocks) BlockPool::release(b, bytes);
    }
}

TEST(ThreadsBlockPool, TakeAndGiveBackBlocksWithoutSharingAFreeList) {
    // Sized before the threads start, so the references they capture stay valid, and each thread
    // fills only its own vector.
    std::vector<std::vector<void*>> taken(4);
    std::vector<std::thread> threads;
    for (auto& mine : taken)
        threads.emplace_back([&mine] {
            for (int round = 0; round < 50; ++round) {
                for (int i = 0; i < 200; ++i) mine.push_back(BlockPool::allocate(48));
                for (void* b : mine) BlockPool::release(b, 48);
                mine.clear();
            }
            // These 200 stay live after the thread has ended, which lets the set below compare the
            // blocks of all four threads.
            for (int i = 0; i < 200; ++i) mine.push_back(BlockPool::allocate(48));
        });
    for (auto& t : threads) t.join();
    std::set<void*> all;
    for (const auto& mine : taken) all.insert(mine.begin(), mine.end());
    EXPECT_EQ(all.size(), 4u * 200u) << "no block is live in two threads at once";
    for (const auto& mine : taken)
        for (void* b : mine) BlockPool::release(b, 48);  // a block may go back on another thread
}

}  // namespace
