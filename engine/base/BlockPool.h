#pragma once
// Small blocks of memory kept for reuse once given back, for objects made and dropped by the
// thousand (each drop of the spa's shower makes a dozen actions). A block remembers where it
// came from, so it may be given back after its pool is gone: the pool's memory is freed with
// the last of its blocks.
#include <cstddef>

namespace petal {

class BlockPool {
public:
    BlockPool();
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of at least `bytes`, aligned for any object; a large one comes from the heap.
    void* take(size_t bytes);
    // Heap memory that give() takes back, for when no pool is at hand.
    static void* takeAlone(size_t bytes);
    // Gives back a block from take() of any pool, or from takeAlone().
    static void give(void* block);

    size_t blocksOut() const;  // blocks taken and not given back yet

private:
    struct Room;
    Room* room_;
};

}  // namespace petal
