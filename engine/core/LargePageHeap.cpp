/*
 * Hands out small blocks from reserved address space and falls back on the ordinary heap for the
 * rest. Allocate turns a size into a class and calls Take, which reuses a block from that class's
 * free list or cuts a new one at next_, calling NewChunk when the current chunk is too short. Free
 * tells the two heaps apart by address and puts a chunk block back on the list named in its
 * header. The latch guards the free lists and the cutting position, while begin_ and end_ are
 * fixed after construction and read without it.
 */
#include "engine/core/LargePageHeap.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define SORTIE_HEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SORTIE_HEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define SORTIE_HEAP_SCANNED(p, n) __lsan_register_root_region(p, n)
#define SORTIE_HEAP_UNSCANNED(p, n) __lsan_unregister_root_region(p, n)
#else
#define SORTIE_HEAP_POISON(p, n) ((void)(p), (void)(n))
#define SORTIE_HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#define SORTIE_HEAP_SCANNED(p, n) ((void)(p), (void)(n))
#define SORTIE_HEAP_UNSCANNED(p, n) ((void)(p), (void)(n))
#endif

namespace sortie::engine {

// Just before each block of the chunks: its list (its class, plus kClasses for a block on a line), and while the block
// is free the next free one of its list.
struct LargePageHeap::Header {
    std::uint32_t cls;
    std::uint32_t unused;
    Header* next;
};

namespace {
// One alignment step, so a payload directly after a header on a 16-byte boundary is itself on one.
constexpr std::size_t kHeader = LargePageHeap::kAlignment;

std::byte* PayloadOf(void* header) {
    return static_cast<std::byte*>(header) + kHeader;
}
}  // namespace

void LargePageHeap::Latch::Wait(int spins) {
    // The first 64 tries stay on the processor; after that the thread yields, so that a holder
    // which has been scheduled out can run and release the latch.
    if (spins >= 64) {
        std::this_thread::yield();
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

LargePageHeap::LargePageHeap(std::size_t reserveBytes) {
    static_assert(sizeof(Header) == kAlignment);
#if defined(__linux__)
    if (reserveBytes == 0) return;
    // Rounds up to whole chunks: 3 MiB becomes 4 MiB.
    const std::size_t bytes = (reserveBytes + kChunk - 1) / kChunk * kChunk;
    // A chunk more than asked, then the ends cut off, for chunks on a boundary of their size (a large page's).
    // Nothing is committed until a chunk is cut.
    void* raw = ::mmap(nullptr, bytes + kChunk, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // The two ends cut off always add up to one chunk. If the mapping starts half a MiB past a 2
    // MiB boundary, 1.5 MiB goes from the front and 0.5 MiB from the back; if it starts on a
    // boundary, the whole spare chunk goes from the back.
    const std::uintptr_t aligned = (start + kChunk - 1) & ~(std::uintptr_t{kChunk} - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (const std::uintptr_t tail = start + kChunk - aligned; tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    begin_ = aligned;
    end_ = aligned + bytes;
    cut_ = aligned;
#else
    (void)reserveBytes;
#endif
}

LargePageHeap::~LargePageHeap() {
#if defined(__linux__)
    // Mirrors NewChunk, which registered the chunks one by one; the part of the range never cut
    // was never registered.
    for (std::uintptr_t at = begin_; at < cut_; at += kChunk)
        SORTIE_HEAP_UNSCANNED(reinterpret_cast<void*>(at), kChunk);
    if (end_ > begin_) {
        // The poison marks belong to the addresses, so they are lifted before the range goes back
        // and something else may be mapped there.
        SORTIE_HEAP_UNPOISON(reinterpret_cast<void*>(begin_), cut_ - begin_);
        ::munmap(reinterpret_cast<void*>(begin_), end_ - begin_);
    }
#endif
}

void LargePageHeap::KeepTail() {
    // Stops when there is no longer room for a header and the smallest block, 32 bytes together.
    while (left_ >= kHeader + kAlignment) {
        // ClassOf rounds up, so the class found may be one too large. With 1200 bytes left, 1184
        // remain after the header; their class holds 1280, so the one below, 1024, is taken. The
        // 160 bytes then left make a block of exactly 144.
        int cls = ClassOf(std::min(left_ - kHeader, kLargest));
        if (ClassSize(cls) > left_ - kHeader) --cls;
        auto* header = reinterpret_cast<Header*>(next_);
        SORTIE_HEAP_UNPOISON(header, kHeader);
        header->cls = static_cast<std::uint32_t>(cls);
        header->next = free_[cls];
        free_[cls] = header;
        SORTIE_HEAP_POISON(header, kHeader);
        next_ += kHeader + ClassSize(cls);
        left_ -= kHeader + ClassSize(cls);
    }
}

bool LargePageHeap::NewChunk() {
#if defined(__linux__)
    if (cut_ >= end_) return false;
    void* chunk = reinterpret_cast<void*>(cut_);
    // Made accessible before the old chunk is given up: if this fails, next_ and left_ still
    // describe the old tail and smaller blocks can go on being cut from it.
    if (::mprotect(chunk, kChunk, PROT_READ | PROT_WRITE) != 0) return false;
    KeepTail();
#if defined(MADV_HUGEPAGE)
    ::madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint: small pages where it is not taken
#endif
    cut_ += kChunk;
    next_ = static_cast<std::byte*>(chunk);
    left_ = kChunk;
    SORTIE_HEAP_POISON(chunk, kChunk);
    SORTIE_HEAP_SCANNED(chunk, kChunk);
    return true;
#else
    return false;
#endif
}

void* LargePageHeap::Allocate(std::size_t size) {
    // A request for zero bytes asks for one, so that null can only mean that there was no memory.
    if (size > kLargest || !reserved()) return std::malloc(size == 0 ? 1 : size);
    if (void* block = Take(ClassOf(size), false)) return block;
    return std::malloc(size == 0 ? 1 : size);
}

void* LargePageHeap::Allocate(std::size_t size, std::size_t alignment) {
    if (alignment <= kAlignment) return Allocate(size);
    if (alignment <= kLineAlignment && size <= kLargest && reserved()) {
        // Rounded to whole lines first: 100 bytes become 128, class 7.
        const std::size_t lines = (std::max<std::size_t>(size, 1) + kLineAlignment - 1) / kLineAlignment;
        if (void* block = Take(ClassOf(lines * kLineAlignment), true)) return block;
    }
    void* block = nullptr;
    // Memory from posix_memalign is released with std::free, so Free needs no record of which call
    // made the block.
    if (::posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return block;
}

void* LargePageHeap::Take(int cls, bool onLine) {
    const std::size_t bytes = ClassSize(cls);
    // Class 7 is list 7 for ordinary blocks and list 111 for blocks on a line, so a line request
    // never gets a block that is not on a line.
    const int list = onLine ? kClasses + cls : cls;
    Header* header;
    {
        std::lock_guard<Latch> lock(latch_);
        header = free_[list];
        if (header != nullptr) {
            SORTIE_HEAP_UNPOISON(header, kHeader);
            free_[list] = header->next;
        } else {
            // A block on a line starts the line after its header; the bytes before the header stay unused.
            const auto padding = [&] {
                // The payload, not the header, must land on the line. With next_ at the start of a
                // line, 48 bytes are skipped, the header fills the last 16 and the block begins at
                // the next line.
                return onLine
                           ? (kLineAlignment - (reinterpret_cast<std::uintptr_t>(next_) + kHeader) % kLineAlignment) %
                                 kLineAlignment
                           : 0;
            };
            if (padding() + kHeader + bytes > left_) {
                if (!NewChunk()) return nullptr;
            }
            // Worked out anew, because NewChunk may have moved next_.
            const std::size_t skip = padding();
            next_ += skip;
            left_ -= skip;
            header = reinterpret_cast<Header*>(next_);
            next_ += kHeader + bytes;
            left_ -= kHeader + bytes;
            SORTIE_HEAP_UNPOISON(header, kHeader);
            // Written once, when the block is cut, and kept through every reuse; Free and
            // UsableSize rely on it.
            header->cls = static_cast<std::uint32_t>(list);
        }
        header->next = nullptr;
        SORTIE_HEAP_POISON(header, kHeader);
    }
    std::byte* block = PayloadOf(header);
    // Opens the whole class size, not just the bytes asked for, to match UsableSize. The latch is
    // no longer needed, as the block is on no list.
    SORTIE_HEAP_UNPOISON(block, bytes);
    return block;
}

void LargePageHeap::Free(void* block) {
    if (block == nullptr) return;
    if (!Owns(block)) {
        std::free(block);
        return;
    }
    auto* header = reinterpret_cast<Header*>(static_cast<std::byte*>(block) - kHeader);
    std::lock_guard<Latch> lock(latch_);
    SORTIE_HEAP_UNPOISON(header, kHeader);
    // Taking the remainder by kClasses gives the size class back: list 111 is class 7.
    const int list = static_cast<int>(header->cls);
    SORTIE_HEAP_POISON(block, ClassSize(list % kClasses));
    header->next = free_[list];
    free_[list] = header;
    SORTIE_HEAP_POISON(header, kHeader);
}

// Only for blocks that Owns accepts, since a block of the ordinary heap has no such header before
// it.
std::size_t LargePageHeap::UsableSize(const void* block) const {
    const auto* header = reinterpret_cast<const Header*>(static_cast<const std::byte*>(block) - kHeader);
    SORTIE_HEAP_UNPOISON(const_cast<Header*>(header), sizeof(header->cls));
    const std::size_t bytes = ClassSize(static_cast<int>(header->cls) % kClasses);
    SORTIE_HEAP_POISON(const_cast<Header*>(header), sizeof(header->cls));
    return bytes;
}

std::size_t LargePageHeap::chunks() const {
    std::lock_guard<Latch> lock(latch_);
    return (cut_ - begin_) / kChunk;
}

LargePageHeap& LargePageHeap::Process() {
    // Address space only: a chunk is committed when it is cut. Never destroyed, so never freed with the process
    // still running.
    static constexpr std::size_t kReserve = std::size_t{16} << 30;
    alignas(LargePageHeap) static std::byte storage[sizeof(LargePageHeap)];
    // The static's initialisation runs once even if several threads arrive together. The heap sits
    // in static storage, so making it does not call the operator new that may itself be served
    // from here.
    static LargePageHeap* heap = new (storage) LargePageHeap(kReserve);
    return *heap;
}

}  // namespace sortie::engine

#undef SORTIE_HEAP_POISON
#undef SORTIE_HEAP_UNPOISON
#undef SORTIE_HEAP_SCANNED
#undef SORTIE_HEAP_UNSCANNED
