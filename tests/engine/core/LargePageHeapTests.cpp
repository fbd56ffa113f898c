/*
 * Checks the engine's block heap from outside, by the addresses and usable sizes it returns. A
 * request is rounded up to a size class and cut from a chunk, while one too large, aligned too
 * strictly or made once the chunks are used up falls back to the ordinary heap; Owns tells the two
 * apart and Free takes both. Blocks are filled with a byte pattern that is read back later, so
 * overlaps show as damage. Most tests build a heap of their own, and the last looks at the
 * process-wide one behind new and delete.
 */
#include "engine/core/LargePageHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace sortie::engine::test {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// An address as a number, so that alignment can be taken with % and blocks from separate
// allocations can be ordered, which comparing the raw pointers does not guarantee.
std::uintptr_t At(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Fills a block with a pattern of its own and tells whether it is still there: a block handed out twice, or one
// overlapping another, loses it.
void Fill(void* p, std::size_t n, std::uint8_t seed) {
    auto* b = static_cast<std::uint8_t*>(p);
    // The bytes step by 7 from the seed and wrap at 256: seed 250 gives 250, 1, 8. As 7 is odd,
    // the pattern repeats only every 256 bytes, so a neighbour's write at a shifted offset shows
    // up too. With n of 0 nothing is written, and Holds is then true.
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7);
}
bool Holds(const void* p, std::size_t n, std::uint8_t seed) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<std::uint8_t>(seed + i * 7)) return false;
    return true;
}

// Walks every size a chunk can serve. The class found must hold the size while the class below
// must not, which together make it the smallest fit; the running maximum in last shows that
// classes never go down as sizes grow.
TEST(LargePageHeapClasses, EverySizeGoesToTheSmallestClassHoldingIt) {
    int last = 0;
    for (std::size_t size = 1; size <= LargePageHeap::kLargest; ++size) {
        const int cls = LargePageHeap::ClassOf(size);
        ASSERT_GE(cls, 0) << size;
        ASSERT_LT(cls, LargePageHeap::kClasses) << size;
        ASSERT_GE(LargePageHeap::ClassSize(cls), size) << size;
        if (cls > 0) {
            ASSERT_LT(LargePageHeap::ClassSize(cls - 1), size) << size;
        }
        ASSERT_EQ(LargePageHeap::ClassSize(cls) % LargePageHeap::kAlignment, 0u) << size;
        ASSERT_GE(cls, last) << size;
        last = cls;
    }
    // The walk ended at kLargest, so the top class is in use and no class lies beyond the reach of
    // a request.
    EXPECT_EQ(last, LargePageHeap::kClasses - 1);
    // No class wastes more than a quarter of its blocks on the largest size it takes after its neighbour below.
    for (int cls = 1; cls < LargePageHeap::kClasses; ++cls) {
        // The smallest size that lands in this class, and so its worst case. For the class of 1280
        // after 1024 that is 1025: 255 bytes are wasted and 1025 / 4 = 256 are allowed. Small
        // classes need the floor of 15: 17 bytes in a block of 32 waste 15, though 17 / 4 is only
        // 4.
        const std::size_t below = LargePageHeap::ClassSize(cls - 1) + 1;
        EXPECT_LE(LargePageHeap::ClassSize(cls) - below, std::max<std::size_t>(below / 4, 15)) << cls;
    }
}

TEST(LargePageHeap, BlocksComeFromTheChunksByClassOnTheirBoundary) {
    LargePageHeap heap(16 * kMiB);
    ASSERT_TRUE(heap.reserved());
    struct Case {
        std::size_t size;
        std::size_t usable;
    };
    // Sizes on both sides of class edges: 16 fits its class exactly and 17 moves on to 32, 1024
    // stays and 1025 takes 1280. A request for 0 bytes still gets a real block of 16. All usable
    // sizes add up to 406480 bytes, few enough for one chunk.
    const Case cases[] = {{0, 16},      {1, 16},        {15, 16},        {16, 16},     {17, 32},
                          {100, 112},   {1024, 1024},   {1025, 1280},    {1300, 1536}, {4096, 4096},
                          {4097, 5120}, {65536, 65536}, {300000, 327680}};
    std::vector<std::pair<void*, std::size_t>> live;
    for (const Case& c : cases) {
        void* p = heap.Allocate(c.size);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_TRUE(heap.Owns(p)) << c.size;
        EXPECT_EQ(At(p) % LargePageHeap::kAlignment, 0u) << c.size;
        EXPECT_EQ(heap.UsableSize(p), c.usable) << c.size;
        // Writes the whole usable size rather than the requested one, since a caller may use all
        // that UsableSize reports.
        Fill(p, c.usable, static_cast<std::uint8_t>(c.size));
        live.emplace_back(p, c.usable);
    }
    // Read back only after all blocks have been written, so that a later block running into an
    // earlier one is noticed.
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_TRUE(Holds(live[i].first, live[i].second, static_cast<std::uint8_t>(cases[i].size))) << cases[i].size;
    // Made one after the other, in one chunk.
    for (std::size_t i = 1; i < live.size(); ++i)
        EXPECT_GT(At(live[i].first), At(live[i - 1].first) + live[i - 1].second - 1) << cases[i].size;
    EXPECT_EQ(heap.chunks(), 1u);
    for (auto& [p, n] : live)
        heap.Free(p);
}

TEST(LargePageHeap, AFreedBlockIsHandedOutAgainToItsClassOnly) {
    LargePageHeap heap(16 * kMiB);
    // 33, 40 and 48 bytes share a class, so the later requests for 33 and 48 can take these two
    // blocks although they ask for other sizes.
    void* a = heap.Allocate(40);
    void* b = heap.Allocate(40);
    void* other = heap.Allocate(200);
    heap.Free(a);
    heap.Free(b);
    void* bigger = heap.Allocate(100);  // another class: a new block
    EXPECT_NE(bigger, a);
    EXPECT_NE(bigger, b);
    EXPECT_EQ(heap.Allocate(33), b);  // the same class, last freed first
    EXPECT_EQ(heap.Allocate(48), a);
    // Both freed blocks are in use again by now, so this request has to get a new one.
    void* fresh = heap.Allocate(40);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    for (void* p : {a, b, other, bigger, fresh})
        heap.Free(p);
}

TEST(LargePageHeap, WhatAChunkHasLeftIsHandedOutToTheClassesItHolds) {
    LargePageHeap heap(16 * kMiB);
    // Two blocks of the largest class do not fit in one chunk: the second starts the next, and what the first left
    // (a little under 1 MiB) goes to smaller blocks.
    void* first = heap.Allocate(LargePageHeap::kLargest);
    void* second = heap.Allocate(LargePageHeap::kLargest);
    ASSERT_TRUE(heap.Owns(first));
    ASSERT_TRUE(heap.Owns(second));
    EXPECT_EQ(heap.chunks(), 2u);
    // Clearing the low bits of an address gives the start of its chunk. This relies on kChunk
    // being a power of two and on chunks starting at multiples of it.
    const std::uintptr_t firstChunk = At(first) & ~(std::uintptr_t{LargePageHeap::kChunk} - 1);
    EXPECT_NE(At(second) & ~(std::uintptr_t{LargePageHeap::kChunk} - 1), firstChunk);
    struct Case {
        std::size_t size;
        bool inFirstChunk;
    };
    // The tail's largest piece is of the class just under 1 MiB; then the rest goes to pieces of ever smaller ones.
    const Case cases[] = {{LargePageHeap::ClassSize(LargePageHeap::kClasses - 2), true},
                          {LargePageHeap::ClassSize(LargePageHeap::kClasses - 2), false}};
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        void* p = heap.Allocate(c.size);
        ASSERT_TRUE(heap.Owns(p));
        // The first request takes the large piece left in the first chunk. The second is of the
        // same class, finds no such piece there any more and is cut from the second chunk, which
        // is why the count below stays at 2.
        EXPECT_EQ((At(p) & ~(std::uintptr_t{LargePageHeap::kChunk} - 1)) == firstChunk, c.inFirstChunk) << c.size;
        Fill(p, c.size, 1);
        blocks.push_back(p);
    }
    EXPECT_EQ(heap.chunks(), 2u);
    for (void* p : blocks)
        heap.Free(p);
    heap.Free(first);
    heap.Free(second);
}

TEST(LargePageHeap, BlocksOnALineAreNeverFreedBlocksOffOne) {
    LargePageHeap heap(16 * kMiB);
    struct Case {
        std::size_t size;
        std::size_t alignment;
        std::size_t usable;
    };
    // An alignment of 32 is served as a full line, so 1 byte takes 64. The usable size is a
    // multiple of 64 in each case: 65 becomes 128 and 1000 becomes 1024.
    const Case cases[] = {{1, 32, 64}, {64, 64, 64}, {65, 64, 128}, {448, 64, 448}, {1000, 64, 1024}, {3584, 64, 3584}};
    for (const Case& c : cases) {
        // Blocks of the same class off a line, freed: none of them may serve the line's blocks.
        std::vector<void*> loose;
        for (int i = 0; i < 8; ++i)
            loose.push_back(heap.Allocate(c.usable));
        for (void* p : loose)
            heap.Free(p);
        std::vector<void*> onLine;
        for (int i = 0; i < 8; ++i) {
            void* p = heap.Allocate(c.size, c.alignment);
            ASSERT_TRUE(heap.Owns(p)) << c.size;
            EXPECT_EQ(At(p) % LargePageHeap::kLineAlignment, 0u) << c.size;
            EXPECT_EQ(heap.UsableSize(p), c.usable) << c.size;
            Fill(p, c.usable, static_cast<std::uint8_t>(i));
            onLine.push_back(p);
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(Holds(onLine[i], c.usable, static_cast<std::uint8_t>(i))) << c.size;
        // Freed, they go to the line's requests again, and the loose blocks to the loose ones.
        for (void* p : onLine)
            heap.Free(p);
        void* again = heap.Allocate(c.size, c.alignment);
        // The line block freed last comes back first. The loose request below gets the loose block
        // freed last in the same way, which shows that the line's requests left the loose free
        // list untouched.
        EXPECT_EQ(again, onLine.back()) << c.size;
        void* looseAgain = heap.Allocate(c.usable);
        EXPECT_EQ(looseAgain, loose.back()) << c.size;
        heap.Free(again);
        heap.Free(looseAgain);
    }
}

TEST(LargePageHeap, LargeBlocksAndThoseAlignedPastALineComeFromTheOrdinaryHeap) {
    LargePageHeap heap(16 * kMiB);
    struct Case {
        std::size_t size;
        std::size_t alignment;
        bool inChunks;
    };
    // Pairs on both sides of the two limits: kLargest against one byte more, with and without a
    // line alignment, and alignments up to 64 against 4096 and 65536. The last case is a single
    // byte, so there the alignment alone decides.
    const Case cases[] = {{LargePageHeap::kLargest, 16, true},
                          {LargePageHeap::kLargest + 1, 16, false},
                          {3 * kMiB, 16, false},
                          {24, 8, true},
                          {24, 32, true},
                          {100, 64, true},
                          {LargePageHeap::kLargest, 64, true},
                          {LargePageHeap::kLargest + 1, 64, false},
                          {5000, 4096, false},
                          {1, 1 << 16, false}};
    for (const Case& c : cases) {
        void* p = heap.Allocate(c.size, c.alignment);
        ASSERT_NE(p, nullptr) << c.size << " " << c.alignment;
        EXPECT_EQ(heap.Owns(p), c.inChunks) << c.size << " " << c.alignment;
        // A request for less than kAlignment, such as 8, still gets kAlignment, hence the larger
        // of the two.
        EXPECT_EQ(At(p) % std::max(c.alignment, LargePageHeap::kAlignment), 0u) << c.size << " " << c.alignment;
        Fill(p, c.size, 3);
        EXPECT_TRUE(Holds(p, c.size, 3));
        heap.Free(p);
    }
}

TEST(LargePageHeap, WithoutChunksEveryBlockComesFromTheOrdinaryHeap) {
    // A heap of 0 bytes reserves nothing, yet it must still serve and free blocks, the request for
    // 0 bytes included.
    LargePageHeap none(0);
    EXPECT_FALSE(none.reserved());
    EXPECT_EQ(none.chunks(), 0u);
    for (std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{1000}, LargePageHeap::kLargest}) {
        void* p = none.Allocate(size);
        ASSERT_NE(p, nullptr) << size;
        EXPECT_FALSE(none.Owns(p)) << size;
        EXPECT_EQ(At(p) % LargePageHeap::kAlignment, 0u) << size;
        Fill(p, size, 9);
        none.Free(p);
    }
}

TEST(LargePageHeap, OnceTheChunksAreUsedUpBlocksComeFromTheOrdinaryHeap) {
    // One byte is rounded up to a whole chunk.
    LargePageHeap heap(1);  // one chunk
    constexpr std::size_t kBlock = 1000;
    std::vector<void*> blocks;
    std::size_t inChunks = 0;
    for (int i = 0; i < 3000; ++i) {  // about 3 MiB
        void* p = heap.Allocate(kBlock);
        ASSERT_NE(p, nullptr);
        Fill(p, kBlock, static_cast<std::uint8_t>(i));
        // Counts the blocks cut from the chunk; the others have come from the ordinary heap
        // without the caller noticing.
        inChunks += heap.Owns(p) ? 1 : 0;
        blocks.push_back(p);
    }
    EXPECT_EQ(heap.chunks(), 1u);
    // Blocks side by side, each after a header of kAlignment bytes, as many as the chunk holds.
    EXPECT_EQ(inChunks, LargePageHeap::kChunk / (heap.UsableSize(blocks[0]) + LargePageHeap::kAlignment));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(Holds(blocks[i], kBlock, static_cast<std::uint8_t>(i))) << i;
    for (void* p : blocks)
        heap.Free(p);
    // What was freed in the chunk is handed out again.
    void* again = heap.Allocate(kBlock);
    // Chunk blocks that were freed are used before the ordinary heap is asked again, even after
    // the heap has once run out of chunk space.
    EXPECT_TRUE(heap.Owns(again));
    heap.Free(again);
}

TEST(LargePageHeap, ThreadsAllocatingAndFreeingAtOnceNeverShareABlock) {
    LargePageHeap heap(256 * kMiB);
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    // One counter for each thread, written by that thread alone and read only after the joins, so
    // no lock is needed.
    std::vector<int> broken(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&heap, &broken, t] {
            // A fixed seed for each thread gives it the same random numbers in every run; only the
            // interleaving of the threads varies.
            std::mt19937 random(static_cast<unsigned>(t + 1));
            std::uniform_int_distribution<std::size_t> sizes(1, 3000);
            struct Live {
                void* p;
                std::size_t n;
                std::uint8_t seed;
            };
            std::vector<Live> live;
            for (int i = 0; i < kRounds; ++i) {
                // Each thread holds at most 64 blocks. Below that it allocates about two times in
                // three, and with none held it has to allocate, which also keeps the modulo by
                // live.size() below from dividing by zero.
                if (live.size() < 64 && (live.empty() || random() % 3 != 0)) {
                    const std::size_t n = sizes(random) * (random() % 50 == 0 ? 400 : 1);  // now and then a large one
                    void* p = heap.Allocate(n);
                    const auto seed = static_cast<std::uint8_t>(random());
                    Fill(p, n, seed);
                    live.push_back({p, n, seed});
                } else {
                    const std::size_t k = random() % live.size();
                    if (!Holds(live[k].p, live[k].n, live[k].seed)) ++broken[t];
                    heap.Free(live[k].p);
                    // The last entry fills the gap, so removal needs no shifting; the order of the
                    // list does not matter.
                    live[k] = live.back();
                    live.pop_back();
                }
            }
            for (const Live& l : live) {
                if (!Holds(l.p, l.n, l.seed)) ++broken[t];
                heap.Free(l.p);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(broken[t], 0) << "thread " << t;
    EXPECT_GE(heap.chunks(), 1u);
}

// The programs' `new` and `delete` go through the process's heap, but in the sanitizer build.
TEST(LargePageHeap, TheProgramsNewTakesItsBlocksFromTheProcessHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers bring their own new and delete, so in their builds no block of the program is
    // expected in the chunks.
    constexpr bool kInChunks = false;
#else
    constexpr bool kInChunks = true;
#endif
    LargePageHeap& heap = LargePageHeap::Process();
    auto small = std::make_unique<int>(5);
    std::vector<double> array(1000, 1.0);
    auto large = std::make_unique<char[]>(LargePageHeap::kLargest + 1);
    // Where the process heap could not reserve its chunks, blocks are expected outside them, so
    // the test holds on such machines too.
    EXPECT_EQ(heap.Owns(small.get()), kInChunks && heap.reserved());
    EXPECT_EQ(heap.Owns(array.data()), kInChunks && heap.reserved());
    EXPECT_FALSE(heap.Owns(large.get()));
    if (heap.Owns(small.get())) {
        int* at = small.get();
        small.reset();
        // Nothing may allocate between the reset and this line, or it could take the freed block
        // first. The old address is only compared, never read through.
        EXPECT_EQ(std::make_unique<int>(6).get(), at);  // freed, and taken again
    }
}

}  // namespace
}  // namespace sortie::engine::test
