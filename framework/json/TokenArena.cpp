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
// Emptied blocks a thread keeps for its next carves (4 MiB): dropping a tree and parsing the next
// one reuses warm memory instead of handing it back to the heap, which returns it to the system.
constexpr std::uint32_t kCachedBlocks = 256;

struct Block {
    std::atomic<std::uint32_t> live;
    Block* next;  // in the thread's cache, once empty
};

Block* BlockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
}

// A thread's arena state. Trivially destructible, so releases that come during or after the
// thread's exit cleanup (from other thread-local destructors) still find it; past the cleanup
// nothing is held back or cached.
struct ThreadArena {
    // The block being carved. Allocation touches no atomic: a new block's count starts at
    // kFullCount, each allocation silently uses one unit of it, and retiring the block returns the
    // units that were not used.
    Block* block;
    std::size_t used;
    std::uint32_t handed;
    // Releases are counted here and handed to their block's count in one step once a release lands
    // in another block: a tree goes in about the order it was carved, so dropping one costs about
    // one atomic operation per block rather than per token.
    Block* pendingBlock;
    std::uint32_t pendingCount;
    Block* cached;
    std::uint32_t cachedCount;
    bool closed;

    void Drop(Block* b, std::uint32_t count) {
        if (b->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
        if (closed || cachedCount >= kCachedBlocks) {
            std::free(b);
            return;
        }
        b->next = cached;
        cached = b;
        ++cachedCount;
    }
    void Retire() {
        if (block) Drop(block, kFullCount - handed);
        block = nullptr;
        used = kBlockSize;
    }
    void Flush() {
        if (pendingBlock) Drop(pendingBlock, pendingCount);
        pendingBlock = nullptr;
        pendingCount = 0;
    }
    void Close() {
        Flush();
        Retire();
        closed = true;
        while (cached) {
            Block* b = cached;
            cached = b->next;
            std::free(b);
        }
        cachedCount = 0;
    }
};

constinit thread_local ThreadArena t_arena{nullptr, kBlockSize, 0, nullptr, 0, nullptr, 0, false};

// Closes the thread's arena when the thread ends; touched whenever the arena comes to hold a block.
struct ThreadArenaCleanup {
    bool armed = false;
    ~ThreadArenaCleanup() { t_arena.Close(); }
};
thread_local ThreadArenaCleanup t_cleanup;

void Register() {
    t_cleanup.armed = true;  // the first touch on a thread schedules the cleanup
}

}  // namespace

void* ArenaAllocate(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes > kBlockSize - kHeader) throw std::bad_alloc();
    ThreadArena& a = t_arena;
    if (a.used + bytes > kBlockSize) {
        a.Retire();
        void* raw;
        if (a.cached) {
            raw = a.cached;
            a.cached = a.cached->next;
            --a.cachedCount;
        } else {
            raw = std::aligned_alloc(kBlockSize, kBlockSize);
            if (!raw) throw std::bad_alloc();
        }
        a.block = new (raw) Block{kFullCount, nullptr};
        a.used = kHeader;
        a.handed = 0;
        Register();
    }
    void* p = reinterpret_cast<char*>(a.block) + a.used;
    a.used += bytes;
    ++a.handed;
    if (a.closed) a.Retire();  // nothing would retire it later
    return p;
}

void ArenaRelease(void* p) noexcept {
    Block* b = BlockOf(p);
    ThreadArena& a = t_arena;
    if (a.pendingBlock != b) {
        a.Flush();
        a.pendingBlock = b;
        Register();
    }
    ++a.pendingCount;
    if (a.closed) a.Flush();
}

}  // namespace framework::jdetail
