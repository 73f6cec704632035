#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/BlockPool.h"

using namespace petal;

namespace {

// Blocks of every size in use at once keep what was written to them; a given-back block is
// taken again for the next block of its size, and large blocks come and go through the heap.
TEST(BlockPool, BlocksHoldTheirBytesAndComeBackForTheirSize) {
    BlockPool pool;
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    const size_t sizes[] = {0, 1, 8, 16, 17, 40, 100, 255, 256, 257, 4000};
    for (size_t bytes : sizes)
        for (int copy = 0; copy < 300; ++copy) {  // past one chunk of room
            auto* p = static_cast<unsigned char*>(pool.take(bytes));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, int(bytes + copy) & 0xFF, bytes);
            blocks.emplace_back(p, bytes);
        }
    // Sizes are pooled up to 16 steps of the platform's alignment: 256 bytes on 64-bit Linux,
    // 128 on wasm32 and 32-bit ARM.
    const size_t pooledUpTo = 16 * alignof(std::max_align_t);
    size_t large = 0;
    for (size_t bytes : sizes) large += bytes > pooledUpTo;
    EXPECT_EQ(pool.blocksOut(), (11u - large) * 300);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [p, bytes] = blocks[i];
        const auto expected = static_cast<unsigned char>((bytes + i % 300) & 0xFF);
        for (size_t k = 0; k < bytes; ++k) ASSERT_EQ(p[k], expected) << bytes << " bytes, copy " << i % 300;
    }
    void* given = blocks[5 * 300].first;  // one of 40 bytes
    BlockPool::give(given);
    EXPECT_EQ(pool.take(33), given);
    for (auto [p, bytes] : blocks) BlockPool::give(p);
    EXPECT_EQ(pool.blocksOut(), 0u);
}

// Blocks still out when the pool goes may be given back later (an object kept past its
// engine); the pool's room goes with the last of them, which the leak checker sees.
TEST(BlockPool, BlocksOutlivingThePoolAreGivenBackSafely) {
    std::vector<void*> late;
    {
        BlockPool pool;
        for (int i = 0; i < 100; ++i) late.push_back(pool.take(24));
        BlockPool::give(pool.take(24));
    }
    // The gone pool's memory stays theirs: blocks written after it went keep what they hold,
    // even while a new pool hands out blocks of the same size.
    for (size_t i = 0; i < late.size(); ++i) std::memset(late[i], int(i), 24);
    BlockPool next;
    std::vector<void*> fresh;
    for (int i = 0; i < 200; ++i) {
        fresh.push_back(next.take(24));
        std::memset(fresh.back(), 0xFF, 24);
    }
    for (size_t i = 0; i < late.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(late[i]);
        EXPECT_TRUE(std::all_of(bytes, bytes + 24, [&](unsigned char b) { return b == (i & 0xFF); }))
            << "block " << i << " was handed out again while still taken";
    }
    for (void* p : late) BlockPool::give(p);
    for (void* p : fresh) BlockPool::give(p);
    EXPECT_EQ(next.blocksOut(), 0u);
    void* alone = BlockPool::takeAlone(10);
    BlockPool::give(alone);
    BlockPool::give(nullptr);
}

}  // namespace
