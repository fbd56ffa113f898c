#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace sortie::engine {

// A heap of small blocks in chunks of 2 MiB, each of which the system is asked to back with one large page. A world
// of many jets walks tens of megabytes of objects, components and their arrays in every step; on the ordinary heap's
// 4 KiB pages that takes more entries of the processor's address cache than it holds, one per page touched.
//
// The chunks are cut one after the other from a range of address space reserved up front, so a block is told from
// one of the ordinary heap by its address alone. Blocks up to kLargest bytes go by size classes (16-byte steps up
// to 1 KiB, then four a doubling), each made after the one before it in the current chunk; a freed block goes on its
// class's list and is handed out again first. What a chunk has left when a block does not fit is cut into free
// blocks of the largest classes it holds. A block asking for more than 16-byte alignment, up to a cache line's (the
// objects and arrays laid out for the cache, transforms among them), is of a class of whole lines and starts a
// line, with free lists of its own. Larger blocks, those asking for more alignment than a line's, and every block
// once the range is used up or when it could not be reserved, come from the ordinary heap. Chunks go back only with
// the heap. Safe to call from any thread.
//
// For the address sanitizer, free blocks and the bytes between blocks are poisoned, and the chunks are shown to the
// leak checker as places holding pointers.
class LargePageHeap {
public:
    static constexpr std::size_t kChunk = std::size_t{2} << 20;
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kLineAlignment = 64;  // the most a block of the chunks may ask for
    static constexpr std::size_t kLargest = std::size_t{1} << 20;
    static constexpr int kFineClasses = 64;  // 16 to 1024 bytes
    static constexpr int kClasses = kFineClasses + 40;

    // Reserves `reserveBytes` of address space (rounded up to whole chunks); none with 0, or when the system
    // refuses, in which case every block comes from the ordinary heap.
    explicit LargePageHeap(std::size_t reserveBytes);
    ~LargePageHeap();
    LargePageHeap(const LargePageHeap&) = delete;
    LargePageHeap& operator=(const LargePageHeap&) = delete;

    // A block of at least `size` bytes on a kAlignment boundary (or `alignment`, a power of two); null when neither
    // the chunks nor the ordinary heap have room.
    void* Allocate(std::size_t size);
    void* Allocate(std::size_t size, std::size_t alignment);
    // Takes back a block from either Allocate, or null.
    void Free(void* block);

    // Whether the block is in the chunks (as against the ordinary heap).
    bool Owns(const void* block) const {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        return at - begin_ < end_ - begin_;
    }
    // The bytes usable in a block of the chunks.
    std::size_t UsableSize(const void* block) const;
    bool reserved() const { return end_ > begin_; }
    // Chunks cut from the range so far.
    std::size_t chunks() const;

    // The class of a block of `size` bytes (1 to kLargest) and the size of a class's blocks.
    static int ClassOf(std::size_t size) {
        if (size <= 1024) return size == 0 ? 0 : static_cast<int>((size - 1) / 16);
        // (2^k, 2^(k+1)] in four classes of 2^(k-2) each.
        const std::size_t s = size - 1;
        const int k = std::bit_width(s) - 1;
        return kFineClasses + (k - 10) * 4 + static_cast<int>((s >> (k - 2)) & 3);
    }
    static std::size_t ClassSize(int cls) {
        if (cls < kFineClasses) return static_cast<std::size_t>(cls + 1) * 16;
        const int c = cls - kFineClasses;
        return static_cast<std::size_t>(5 + c % 4) << (10 + c / 4 - 2);
    }

    // The heap of the whole process, made on first use and kept to the end (blocks are freed during exit).
    static LargePageHeap& Process();

private:
    struct Header;
    void* Take(int cls, bool onLine);  // null when the range is used up
    bool NewChunk();                   // with latch_ held
    void KeepTail();                   // with latch_ held

    // Held for a few dozen instructions at a time (a chunk's system calls aside): a waiting thread spins, then
    // gives up its turn.
    struct Latch {
        std::atomic_flag taken;
        void lock() {
            for (int spins = 0; taken.test_and_set(std::memory_order_acquire); ++spins)
                Wait(spins);
        }
        void unlock() { taken.clear(std::memory_order_release); }
        static void Wait(int spins);
    };

    std::uintptr_t begin_ = 0;
    std::uintptr_t end_ = 0;
    mutable Latch latch_;
    std::byte* next_ = nullptr;  // in the current chunk
    std::size_t left_ = 0;
    std::uintptr_t cut_ = 0;           // the end of the last chunk cut
    Header* free_[2 * kClasses] = {};  // by class, then by class on a line
};

}  // namespace sortie::engine
