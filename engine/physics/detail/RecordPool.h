#pragma once

// Private to engine/physics: where the records behind the components live. Never include from outside this folder.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define SORTIE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SORTIE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
// The leak checker looks for pointers to heap blocks in the heap, the stacks and the globals, not in mapped memory:
// the chunks are shown to it, or what only records point to would be taken for leaks.
#define SORTIE_POOL_SCANNED(p, n) __lsan_register_root_region(p, n)
#else
#define SORTIE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define SORTIE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#define SORTIE_POOL_SCANNED(p, n) ((void)(p), (void)(n))
#endif

namespace sortie::engine::detail {

// Where the pools' blocks come from: chunks of 2 MiB on a boundary of their own, each of which the system is asked to
// back with one large page. A world of many bodies walks its records in every pass of every step; in small pages
// they would take an entry of the processor's address cache for each 4 KiB, many more than it holds. The blocks of
// every record type share the chunks, one after the other; a chunk goes back only with the process.
class RecordChunks {
public:
    static constexpr std::size_t kChunk = std::size_t{2} << 20;

    // A block of `bytes` (a multiple of `line`) on a `line` boundary, after the one taken before it.
    static void* Take(std::size_t bytes, std::size_t line) {
        if (bytes > kChunk) return ::operator new[](bytes, std::align_val_t{line});
        static std::mutex mutex;
        static std::byte* next = nullptr;
        static std::size_t left = 0;
        std::lock_guard<std::mutex> lock(mutex);
        if (bytes > left) {
            next = NewChunk(line);
            left = kChunk;
        }
        void* p = next;
        next += bytes;
        left -= bytes;
        return p;
    }

    // A chunk of kChunk bytes of its own, on a line boundary.
    static std::byte* NewChunk(std::size_t line) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Twice the size, then the ends cut off, for a chunk on a boundary of its size (a large page's).
        void* raw = ::mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            const auto start = reinterpret_cast<std::uintptr_t>(raw);
            const std::uintptr_t aligned = (start + kChunk - 1) & ~(std::uintptr_t{kChunk} - 1);
            if (aligned > start) ::munmap(raw, aligned - start);
            if (const std::uintptr_t tail = start + 2 * kChunk - (aligned + kChunk); tail > 0)
                ::munmap(reinterpret_cast<void*>(aligned + kChunk), tail);
            auto* chunk = reinterpret_cast<std::byte*>(aligned);
            ::madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint: small pages where it is not taken
            SORTIE_POOL_SCANNED(chunk, kChunk);
            return chunk;
        }
#endif
        return static_cast<std::byte*>(::operator new[](kChunk, std::align_val_t{line}));
    }
};

// Slots of one size, handed out side by side in blocks of kSlotsPerBlock: records made one after the other (a
// jet's bodies as its objects wake) sit next to each other in the order they were made, which is the order the
// step walks them in, and each starts on a cache line of its own. A freed slot is handed out again before a new
// one; memory goes back only with the process (see RecordChunks). Free slots are poisoned for the address
// sanitizer, so a record read after it was freed is caught as it would be on the heap.
class RecordPool {
public:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kSlotsPerBlock = 32;

    explicit RecordPool(std::size_t size) : stride_((size + kLine - 1) / kLine * kLine) {}
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    std::size_t stride() const { return stride_; }

    void* Take(std::size_t size) {
        if (size > stride_) throw std::bad_alloc();
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty()) Grow();
        void* slot = free_.back();
        free_.pop_back();
        SORTIE_POOL_UNPOISON(slot, stride_);
        return slot;
    }

    void Give(void* slot) {
        if (slot == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex_);
        SORTIE_POOL_POISON(slot, stride_);
        free_.push_back(slot);
    }

    // One pool per record type, made on first use and kept for the life of the process: records may be freed by
    // a world destroyed during exit.
    template <class T>
    static RecordPool& Of() {
        static RecordPool* pool = new RecordPool(sizeof(T));
        return *pool;
    }

private:
    void Grow() {
        auto* block = static_cast<std::byte*>(RecordChunks::Take(stride_ * kSlotsPerBlock, kLine));
        SORTIE_POOL_POISON(block, stride_ * kSlotsPerBlock);
        // Taken from the back: the lowest address goes first.
        for (std::size_t i = kSlotsPerBlock; i-- > 0;)
            free_.push_back(block + i * stride_);
    }

    const std::size_t stride_;
    std::mutex mutex_;
    std::vector<void*> free_;
};

// Gives a record type its pool: `new` and `delete` of it take and give back its slots.
template <class T>
struct Pooled {
    static void* operator new(std::size_t size) { return RecordPool::Of<T>().Take(size); }
    static void operator delete(void* p) { RecordPool::Of<T>().Give(p); }
};

}  // namespace sortie::engine::detail

#undef SORTIE_POOL_POISON
#undef SORTIE_POOL_UNPOISON
#undef SORTIE_POOL_SCANNED
