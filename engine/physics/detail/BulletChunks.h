#pragma once

// Private to engine/physics: where Bullet's own objects live. Never include from outside this folder.

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "engine/physics/detail/RecordPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SORTIE_CHUNK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SORTIE_CHUNK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SORTIE_CHUNK_POISON(p, n) ((void)(p), (void)(n))
#define SORTIE_CHUNK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sortie::engine::detail {

// Bullet's objects (bodies, shapes, broadphase proxies and tree nodes, manifolds, the arrays inside them) made in
// the large-page chunks the records use (RecordChunks), one after the other as they are made, in place of the heap
// where the step of a world of many bodies reached them through one address-cache entry per 4 KiB page. Sizes up to
// kLargest go by classes, each with a list of freed blocks given out again first; larger ones and those asking for
// more than 16-byte alignment go to the heap in Bullet's own layout (the heap block's address just before the
// aligned one), as does anything made before Install, so that a free tells the two apart by the chunk it is in.
// Freed blocks are poisoned for the address sanitizer. Chunks, like the records', go back only with the process.
class BulletChunks {
public:
    static constexpr std::size_t kHeader = 16;  // before each block: its class; keeps the 16-byte alignment
    static constexpr std::size_t kLargest = std::size_t{64} << 10;

    // Once per process, before any world makes a Bullet object; later calls do nothing.
    static void Install() {
        static std::once_flag once;
        std::call_once(once, [] { btAlignedAllocSetCustomAligned(&Allocate, &Free); });
    }

    static void* Allocate(std::size_t size, int alignment) {
        if (size > kLargest || alignment > 16) return HeapAllocate(size, alignment);
        const int cls = ClassOf(size);
        Instance& in = Get();
        std::lock_guard<std::mutex> lock(in.mutex);
        std::byte* block;
        if (!in.freed[cls].empty()) {
            block = in.freed[cls].back();
            in.freed[cls].pop_back();
        } else {
            const std::size_t stride = kHeader + ClassSize(cls);
            if (stride > in.left) {
                in.next = RecordChunks::NewChunk(kHeader);
                in.left = RecordChunks::kChunk;
                SORTIE_CHUNK_POISON(in.next, in.left);
                in.chunks.insert(std::upper_bound(in.chunks.begin(), in.chunks.end(), in.next), in.next);
            }
            block = in.next + kHeader;
            in.next += stride;
            in.left -= stride;
            SORTIE_CHUNK_UNPOISON(block - kHeader, kHeader);
            *reinterpret_cast<std::uint32_t*>(block - kHeader) = static_cast<std::uint32_t>(cls);
        }
        SORTIE_CHUNK_UNPOISON(block, ClassSize(cls));
        return block;
    }

    static void Free(void* p) {
        if (p == nullptr) return;
        auto* block = static_cast<std::byte*>(p);
        Instance& in = Get();
        {
            std::lock_guard<std::mutex> lock(in.mutex);
            if (InChunk(in, block)) {
                const auto cls = *reinterpret_cast<const std::uint32_t*>(block - kHeader);
                SORTIE_CHUNK_POISON(block, ClassSize(static_cast<int>(cls)));
                in.freed[cls].push_back(block);
                return;
            }
        }
        std::free(static_cast<void**>(p)[-1]);
    }

private:
    // 16-byte steps up to 1 KiB, then powers of two up to kLargest.
    static constexpr int kFineClasses = 64;
    static constexpr int kClasses = kFineClasses + 6;

    static int ClassOf(std::size_t size) {
        if (size <= 1024) return size == 0 ? 0 : static_cast<int>((size - 1) / 16);
        int cls = kFineClasses;
        for (std::size_t s = 2048; s < size; s *= 2)
            ++cls;
        return cls;
    }
    static std::size_t ClassSize(int cls) {
        return cls < kFineClasses ? static_cast<std::size_t>(cls + 1) * 16 : std::size_t{2048} << (cls - kFineClasses);
    }

    struct Instance {
        std::mutex mutex;
        std::byte* next = nullptr;
        std::size_t left = 0;
        std::vector<std::byte*> freed[kClasses];
        std::vector<const std::byte*> chunks;  // sorted
    };
    // Kept for the life of the process: Bullet objects may be freed during exit.
    static Instance& Get() {
        static Instance* in = new Instance;
        return *in;
    }

    static bool InChunk(const Instance& in, const std::byte* p) {
        auto it = std::upper_bound(in.chunks.begin(), in.chunks.end(), p);
        if (it == in.chunks.begin()) return false;
        --it;
        return p < *it + RecordChunks::kChunk;
    }

    // As Bullet's own aligned allocation does it.
    static void* HeapAllocate(std::size_t size, int alignment) {
        const auto align = static_cast<std::size_t>(std::max(alignment, 1));
        auto* real = static_cast<std::byte*>(std::malloc(size + sizeof(void*) + align - 1));
        if (real == nullptr) return nullptr;
        const auto at = (reinterpret_cast<std::uintptr_t>(real) + sizeof(void*) + align - 1) & ~(align - 1);
        void* block = reinterpret_cast<void*>(at);
        static_cast<void**>(block)[-1] = real;
        return block;
    }
};

}  // namespace sortie::engine::detail

#undef SORTIE_CHUNK_POISON
#undef SORTIE_CHUNK_UNPOISON
