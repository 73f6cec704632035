#include "engine/base/BlockPool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PETAL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PETAL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PETAL_POISON(p, n) ((void)(p), (void)(n))
#define PETAL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace petal {

namespace {

constexpr size_t kStep = alignof(std::max_align_t);  // block sizes go up in these steps
constexpr size_t kClasses = 16;                      // pooled sizes: up to 16 steps (256 bytes)
constexpr size_t kChunk = 16 * 1024;                 // bytes carved into blocks at a time

// In front of every block: where it came from (null: the heap) and its size class.
struct alignas(kStep) Header {
    void* room;  // its BlockPool::Room
    size_t sizeClass;
};

}  // namespace

struct BlockPool::Room {
    std::array<Header*, kClasses + 1> free{};  // given-back blocks, linked through their first word
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    size_t chunkUsed = kChunk;
    size_t live = 0;
    bool open = true;  // false once the pool is gone: blocks still out free it when all are back

    ~Room() {
        for (auto& chunk : chunks) PETAL_UNPOISON(chunk.get(), kChunk);
    }
};

BlockPool::BlockPool() : room_(new Room) {}

BlockPool::~BlockPool() {
    room_->open = false;
    if (room_->live == 0) delete room_;
}

size_t BlockPool::blocksOut() const { return room_->live; }

void* BlockPool::take(size_t bytes) {
    const size_t sizeClass = bytes == 0 ? 1 : (bytes + kStep - 1) / kStep;
    if (sizeClass > kClasses) return takeAlone(bytes);
    Room& r = *room_;
    const size_t blockBytes = sizeof(Header) + sizeClass * kStep;
    Header* h = r.free[sizeClass];
    if (h) {
        PETAL_UNPOISON(h, blockBytes);
        r.free[sizeClass] = *reinterpret_cast<Header**>(h + 1);
    } else {
        if (r.chunkUsed + blockBytes > kChunk) {
            r.chunks.push_back(std::make_unique<std::byte[]>(kChunk));
            r.chunkUsed = 0;
        }
        h = reinterpret_cast<Header*>(r.chunks.back().get() + r.chunkUsed);
        r.chunkUsed += blockBytes;
    }
    h->room = room_;
    h->sizeClass = sizeClass;
    ++r.live;
    return h + 1;
}

void* BlockPool::takeAlone(size_t bytes) {
    auto* h = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
    h->room = nullptr;
    h->sizeClass = 0;
    return h + 1;
}

void BlockPool::give(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    Room* r = static_cast<Room*>(h->room);
    if (!r) {
        ::operator delete(h);
        return;
    }
    --r->live;
    if (!r->open) {
        if (r->live == 0) delete r;
        return;
    }
    *reinterpret_cast<Header**>(block) = r->free[h->sizeClass];
    r->free[h->sizeClass] = h;
    // What stays readable of a given-back block: its header and the link.
    PETAL_POISON(static_cast<std::byte*>(block) + sizeof(Header*), h->sizeClass * kStep - sizeof(Header*));
}

}  // namespace petal
