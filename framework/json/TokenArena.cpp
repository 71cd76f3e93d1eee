#include "framework/json/TokenArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace framework::jdetail {
namespace {

constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = 64;  // the count sits alone in its cache line
// More than a block can ever hand out: the owner holds the unused rest of this as its reference.
constexpr std::uint32_t kFullCount = kBlockSize / kAlign + 1;

struct Block {
    std::atomic<std::uint32_t> live;
};

Block* BlockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
}

void Drop(Block* b, std::uint32_t count) {
    if (b->live.fetch_sub(count, std::memory_order_acq_rel) == count) std::free(b);
}

// The block a thread is carving. Allocation touches no atomic: a new block's count starts at
// kFullCount, each allocation silently uses one unit of it, and retiring the block returns the
// units that were not used.
struct Carver {
    Block* block = nullptr;
    std::size_t used = kBlockSize;
    std::uint32_t handed = 0;

    void Retire() {
        if (block) Drop(block, kFullCount - handed);
        block = nullptr;
        used = kBlockSize;
    }
    ~Carver() { Retire(); }
};

thread_local Carver t_carver;

// Releases are counted here and handed to their block's count in one step once a release lands in
// another block: a tree goes in about the order it was carved, so dropping one costs about one
// atomic operation per block rather than per token. A thread holds back at most one block so.
struct PendingRelease {
    Block* block = nullptr;
    std::uint32_t count = 0;

    void Flush() {
        if (block) Drop(block, count);
        block = nullptr;
        count = 0;
    }
    ~PendingRelease() { Flush(); }
};

thread_local PendingRelease t_pending;

}  // namespace

void* ArenaAllocate(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes > kBlockSize - kHeader) throw std::bad_alloc();
    Carver& c = t_carver;
    if (c.used + bytes > kBlockSize) {
        c.Retire();
        void* raw = std::aligned_alloc(kBlockSize, kBlockSize);
        if (!raw) throw std::bad_alloc();
        c.block = new (raw) Block{kFullCount};
        c.used = kHeader;
        c.handed = 0;
    }
    void* p = reinterpret_cast<char*>(c.block) + c.used;
    c.used += bytes;
    ++c.handed;
    return p;
}

void ArenaRelease(void* p) noexcept {
    Block* b = BlockOf(p);
    PendingRelease& r = t_pending;
    if (r.block != b) {
        r.Flush();
        r.block = b;
    }
    ++r.count;
}

}  // namespace framework::jdetail
