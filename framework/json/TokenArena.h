#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace framework::jdetail {

// Bump allocation for the tokens the reader builds: each thread carves them from 16 KiB blocks,
// and a block goes back to the heap when the last token carved from it is released, on whichever
// thread that happens. A token kept alive keeps its block (at most 16 KiB) with it.
// ArenaAllocate and ArenaRelease below are the entry points.
namespace arena {

inline constexpr std::size_t kBlockSize = 16 * 1024;
inline constexpr std::size_t kAlign = 16;

struct Block;

// A thread's arena state. Trivially destructible, so releases that come during or after the
// thread's exit cleanup (from other thread-local destructors) still find it; once `closed`,
// nothing is held back or cached.
struct ThreadArena {
    // The block being carved. Allocation touches no atomic: a new block's count starts above
    // anything it can hand out, each allocation silently uses one unit of it, and retiring the
    // block returns the units that were not used.
    Block* block;
    std::size_t used;
    std::uint32_t handed;
    // Releases are counted here and handed to their block's count in one step once a release lands
    // in another block: a tree goes in about the order it was carved, so dropping one costs about
    // one atomic operation per block rather than per token.
    Block* pendingBlock;
    std::uint32_t pendingCount;
    // Emptied blocks kept for the next carves.
    Block* cached;
    std::uint32_t cachedCount;
    bool closed;
};

extern constinit thread_local ThreadArena t_arena;

void* AllocateSlow(std::size_t bytes);
void ReleaseSlow(void* p) noexcept;

}  // namespace arena

// The common cases inline, the rest out of line: carving from the current block, and counting a
// release against the block the last one landed in.
inline void* ArenaAllocate(std::size_t bytes) {
    bytes = (bytes + arena::kAlign - 1) & ~(arena::kAlign - 1);
    arena::ThreadArena& a = arena::t_arena;
    if (a.used + bytes > arena::kBlockSize || a.closed) return arena::AllocateSlow(bytes);
    void* p = reinterpret_cast<char*>(a.block) + a.used;
    a.used += bytes;
    ++a.handed;
    return p;
}

inline void ArenaRelease(void* p) noexcept {
    arena::ThreadArena& a = arena::t_arena;
    const auto block = reinterpret_cast<std::uintptr_t>(p) & ~(arena::kBlockSize - 1);
    if (reinterpret_cast<std::uintptr_t>(a.pendingBlock) != block || a.closed) return arena::ReleaseSlow(p);
    ++a.pendingCount;
}

template <typename T>
struct ArenaAllocator {
    using value_type = T;
    ArenaAllocator() = default;
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ArenaAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ArenaRelease(p); }
    template <typename U>
    bool operator==(const ArenaAllocator<U>&) const {
        return true;
    }
};

// Selects the constructor of a collection whose storage comes from the arena.
struct ArenaStorage {};

// Storage of a collection's members or items. A collection the reader builds carves it from the
// arena; one built in code keeps the heap, so its growth never pins arena blocks. Requests above
// kArenaStorageMax go to the heap either way: the choice depends only on the flag and the size, so
// deallocate makes the same one allocate did.
template <typename T>
struct StorageAllocator {
    static constexpr std::size_t kArenaStorageMax = 2048;
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    StorageAllocator() = default;
    explicit StorageAllocator(bool inArena) : arena(inArena) {}
    template <typename U>
    StorageAllocator(const StorageAllocator<U>& other) : arena(other.arena) {}

    bool Carved(std::size_t n) const { return arena && n * sizeof(T) <= kArenaStorageMax; }
    T* allocate(std::size_t n) {
        if (Carved(n)) return static_cast<T*>(ArenaAllocate(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (Carved(n)) {
            ArenaRelease(p);
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }
    template <typename U>
    bool operator==(const StorageAllocator<U>& other) const {
        return arena == other.arena;
    }

    bool arena = false;
};

// Under AddressSanitizer the reader's tokens come from the plain heap, so it sees each one's
// lifetime; -DHM_JSON_PLAIN_HEAP=0 keeps the arena there to sanitize the arena itself.
#ifndef HM_JSON_PLAIN_HEAP
#if defined(__SANITIZE_ADDRESS__)
#define HM_JSON_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HM_JSON_PLAIN_HEAP 1
#endif
#endif
#endif
#ifndef HM_JSON_PLAIN_HEAP
#define HM_JSON_PLAIN_HEAP 0
#endif

// A new token of the reader's.
template <typename T, typename... Args>
std::shared_ptr<T> MakeParsed(Args&&... args) {
#if HM_JSON_PLAIN_HEAP
    return std::make_shared<T>(std::forward<Args>(args)...);
#else
    return std::allocate_shared<T>(ArenaAllocator<T>(), std::forward<Args>(args)...);
#endif
}

// A new object or array of the reader's, its storage from the arena too.
template <typename C>
std::shared_ptr<C> MakeParsedCollection() {
#if HM_JSON_PLAIN_HEAP
    return std::make_shared<C>();
#else
    return std::allocate_shared<C>(ArenaAllocator<C>(), ArenaStorage());
#endif
}

}  // namespace framework::jdetail
