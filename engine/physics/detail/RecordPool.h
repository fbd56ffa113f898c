#pragma once

// Private to engine/physics: where the records behind the components live. Never include from outside this folder.

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SORTIE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SORTIE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SORTIE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define SORTIE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sortie::engine::detail {

// Slots of one size, handed out side by side in blocks of kSlotsPerBlock: records made one after the other (a
// jet's bodies as its objects wake) sit next to each other in the order they were made, which is the order the
// step walks them in, and each starts on a cache line of its own. A freed slot is handed out again before a new
// one; memory goes back only with the process. Free slots are poisoned for the address sanitizer, so a record
// read after it was freed is caught as it would be on the heap.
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
    struct BlockFree {
        void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{kLine}); }
    };

    void Grow() {
        std::unique_ptr<std::byte[], BlockFree> block(
            static_cast<std::byte*>(::operator new[](stride_* kSlotsPerBlock, std::align_val_t{kLine})));
        SORTIE_POOL_POISON(block.get(), stride_ * kSlotsPerBlock);
        // Taken from the back: the lowest address goes first.
        for (std::size_t i = kSlotsPerBlock; i-- > 0;)
            free_.push_back(block.get() + i * stride_);
        blocks_.push_back(std::move(block));
    }

    const std::size_t stride_;
    std::mutex mutex_;
    std::vector<void*> free_;
    std::vector<std::unique_ptr<std::byte[], BlockFree>> blocks_;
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
