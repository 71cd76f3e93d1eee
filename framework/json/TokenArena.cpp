#include "framework/json/TokenArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace framework::jdetail::arena {

struct Block {
    std::atomic<std::uint32_t> live;
    Block* next;  // in the thread's cache, once empty
};

namespace {

constexpr std::size_t kHeader = 64;  // the count sits alone in its cache line
// More than a block can ever hand out: the owner holds the unused rest of this as its reference.
constexpr std::uint32_t kFullCount = kBlockSize / kAlign + 1;
// Emptied blocks a thread keeps for its next carves (4 MiB): dropping a tree and parsing the next
// one reuses warm memory instead of handing it back to the heap, which returns it to the system.
constexpr std::uint32_t kCachedBlocks = 256;

Block* BlockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
}

void Drop(ThreadArena& a, Block* b, std::uint32_t count) {
    if (b->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    if (a.closed || a.cachedCount >= kCachedBlocks) {
        std::free(b);
        return;
    }
    b->next = a.cached;
    a.cached = b;
    ++a.cachedCount;
}

void Retire(ThreadArena& a) {
    if (a.block) Drop(a, a.block, kFullCount - a.handed);
    a.block = nullptr;
    a.used = kBlockSize;
}

void Flush(ThreadArena& a) {
    if (a.pendingBlock) Drop(a, a.pendingBlock, a.pendingCount);
    a.pendingBlock = nullptr;
    a.pendingCount = 0;
}

// Closes the thread's arena when the thread ends; touched whenever the arena comes to hold a block.
struct ThreadArenaCleanup {
    bool armed = false;
    ~ThreadArenaCleanup() {
        ThreadArena& a = t_arena;
        Flush(a);
        Retire(a);
        a.closed = true;
        while (a.cached) {
            Block* b = a.cached;
            a.cached = b->next;
            std::free(b);
        }
        a.cachedCount = 0;
    }
};
thread_local ThreadArenaCleanup t_cleanup;

void Register() {
    t_cleanup.armed = true;  // the first touch on a thread schedules the cleanup
}

}  // namespace

constinit thread_local ThreadArena t_arena{nullptr, kBlockSize, 0, nullptr, 0, nullptr, 0, false};

void* AllocateSlow(std::size_t bytes) {
    if (bytes > kBlockSize - kHeader) throw std::bad_alloc();
    ThreadArena& a = t_arena;
    if (a.used + bytes > kBlockSize) {
        Retire(a);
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
    if (a.closed) Retire(a);  // nothing would retire it later
    return p;
}

void ReleaseSlow(void* p) noexcept {
    ThreadArena& a = t_arena;
    Block* b = BlockOf(p);
    if (a.pendingBlock != b) {
        Flush(a);
        a.pendingBlock = b;
        Register();
    }
    ++a.pendingCount;
    if (a.closed) Flush(a);
}

}  // namespace framework::jdetail::arena
