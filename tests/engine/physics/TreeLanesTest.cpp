#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/detail/LeafMeet.h"
#include "engine/physics/detail/LeafMove.h"
#include "engine/physics/detail/TreeRounds.h"

namespace sortie::engine::detail {
namespace {

// Two trees built alike, one moved by Bullet's update and one by LeafMove, must stay the same node for node: the
// same shape, each child in the same slot, the same leaves, and every box the same to the bit, padding included.
// Between the moves, the leaves LeafMeet finds meeting a leaf must be those Bullet's walk finds, in its order.
struct Twin {
    btDbvt bullet, lanes;
    std::vector<btDbvtNode*> bulletLeaves, lanesLeaves;
};

// The leaves (by their data) a walk of Bullet's or LeafMeet's finds meeting leaf, in their order.
std::vector<std::intptr_t> BulletMeets(btDbvt& tree, const btDbvtNode* leaf) {
    struct Found : btDbvt::ICollide {
        std::vector<std::intptr_t> data;
        void Process(const btDbvtNode* a, const btDbvtNode*) override {
            data.push_back(reinterpret_cast<std::intptr_t>(a->data));
        }
    } found;
    tree.collideTTpersistentStack(tree.m_root, leaf, found);
    return found.data;
}
std::vector<std::intptr_t> LaneMeets(const btDbvt& tree, const btDbvtNode* leaf) {
    std::vector<std::intptr_t> data;
    auto meet = [&data](const btDbvtNode* n) { data.push_back(reinterpret_cast<std::intptr_t>(n->data)); };
    LeafMeet::Walk(tree.m_root, leaf, meet);
    return data;
}

// Coarse values, so that boxes tie (equal distances, equal bounds, zeros of either sign), and a few far apart in
// size, so that sums added in another order round otherwise; with a NaN now and then.
struct Boxes {
    std::mt19937 rng;
    bool nans = false;
    float Value() {
        static const float kValues[] = {-2.0f, -1.0f, -0.0f, 0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 0.1f, 3e7f, -3e7f, 7e-4f};
        if (nans && rng() % 40 == 0) return std::numeric_limits<float>::quiet_NaN();
        return kValues[rng() % 12];
    }
    btDbvtVolume Next() {
        btVector3 lo(Value(), Value(), Value()), hi;
        for (int i = 0; i < 3; ++i)
            hi[i] = lo[i] + static_cast<float>(rng() % 3);
        lo.setW(static_cast<float>(rng() % 5));
        hi.setW(static_cast<float>(rng() % 5));
        return btDbvtVolume::FromMM(lo, hi);
    }
};

bool SameBits(const btDbvtVolume& a, const btDbvtVolume& b) {
    return std::memcmp(&a, &b, sizeof(btDbvtVolume)) == 0;
}

// Where a and b first differ ("" when they are the same), the leaves compared by their index in their own list.
std::string Differ(const btDbvtNode* a, const btDbvtNode* b, const std::string& at) {
    if ((a == nullptr) != (b == nullptr)) return at + ": a node against none";
    if (a == nullptr) return "";
    if (!SameBits(a->volume, b->volume)) return at + ": boxes differ";
    if (a->isleaf() != b->isleaf()) return at + ": a leaf against an inner node";
    if (a->isleaf()) {
        const auto ia = reinterpret_cast<std::intptr_t>(a->data), ib = reinterpret_cast<std::intptr_t>(b->data);
        return ia == ib ? "" : at + ": leaves " + std::to_string(ia) + " and " + std::to_string(ib);
    }
    for (int i = 0; i < 2; ++i) {
        if (a->childs[i]->parent != a || b->childs[i]->parent != b) return at + ": a child's parent is another";
        const std::string d = Differ(a->childs[i], b->childs[i], at + "/" + std::to_string(i));
        if (!d.empty()) return d;
    }
    return "";
}

struct MoveCase {
    const char* name;
    int leaves;
    int moves;
    bool nans;
    bool removeFirst;  // a leaf removed before the moves, so that the tree keeps a freed node
};

const MoveCase kCases[] = {
    {"two leaves", 2, 200, false, false},
    {"three leaves", 3, 300, false, false},
    {"twenty leaves", 20, 2000, false, false},
    {"sixty leaves with NaNs", 60, 3000, true, false},
    {"twenty leaves, one removed first", 21, 500, false, true},
    {"one leaf", 1, 300, false, false},
};

TEST(TreeLanesTest, TreesStayAsBulletsUpdateLeavesThemAndMeetsComeInBulletsOrder) {
    for (const MoveCase& c : kCases) {
        Twin t;
        Boxes boxes{std::mt19937(static_cast<unsigned>(c.leaves * 7919 + c.moves)), c.nans};
        for (int i = 0; i < c.leaves; ++i) {
            const btDbvtVolume v = boxes.Next();
            void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(i + 1));
            t.bulletLeaves.push_back(t.bullet.insert(v, data));
            t.lanesLeaves.push_back(t.lanes.insert(v, data));
        }
        if (c.removeFirst) {
            t.bullet.remove(t.bulletLeaves.back());
            t.lanes.remove(t.lanesLeaves.back());
            t.bulletLeaves.pop_back();
            t.lanesLeaves.pop_back();
        }
        ASSERT_EQ(Differ(t.bullet.m_root, t.lanes.m_root, "root"), "") << c.name << ": built apart";
        std::size_t meets = 0;
        for (int m = 0; m < c.moves; ++m) {
            const std::size_t k = boxes.rng() % t.bulletLeaves.size();
            btDbvtVolume v = boxes.Next();
            const btDbvtVolume same = v;
            t.bullet.update(t.bulletLeaves[k], v);
            LeafMove::Move(t.lanes, t.lanesLeaves[k], same);
            const std::string d = Differ(t.bullet.m_root, t.lanes.m_root, "root");
            ASSERT_EQ(d, "") << c.name << ", move " << m;
            ASSERT_EQ(t.bullet.m_free == nullptr, t.lanes.m_free == nullptr) << c.name << ", move " << m;
            // A leaf of the tree itself (which the walks pass over), then one of another tree.
            const std::size_t j = boxes.rng() % t.bulletLeaves.size();
            ASSERT_EQ(BulletMeets(t.bullet, t.bulletLeaves[j]), LaneMeets(t.lanes, t.lanesLeaves[j]))
                << c.name << ", move " << m;
            btDbvt other;
            const btDbvtNode* probe = other.insert(boxes.Next(), nullptr);
            ASSERT_EQ(BulletMeets(t.bullet, probe), LaneMeets(t.lanes, probe)) << c.name << ", move " << m;
            meets += BulletMeets(t.bullet, probe).size();
        }
        EXPECT_GT(meets, 0u) << c.name << ": no box met another";
    }
}

// The rounds turn a node whose parent lies after it in memory: the twins' nodes come from two arenas handing out
// their slots in one shuffled order, so that a node and its twin lie alike among their trees' nodes.
struct Arenas {
    static constexpr std::size_t kSlot = 64, kSlots = 4096;
    alignas(64) static inline unsigned char memory[2][kSlot * kSlots];
    static inline std::vector<std::size_t> order;
    static inline std::size_t used[2] = {0, 0};
    static inline int current = 0;
    static bool Owns(const void* p) {
        const auto* b = static_cast<const unsigned char*>(p);
        return b >= &memory[0][0] && b < &memory[0][0] + sizeof(memory);
    }
    static void* Alloc(std::size_t size, int alignment) {
        if (size == sizeof(btDbvtNode) && used[current] < kSlots)
            return &memory[current][kSlot * order[used[current]++]];
        return std::aligned_alloc(static_cast<std::size_t>(alignment), (size + 63) / 64 * 64);
    }
    static void Free(void* p) {
        if (p != nullptr && !Owns(p)) std::free(p);
    }
};
static_assert(sizeof(btDbvtNode) <= Arenas::kSlot);

// Whether every node of a (from the first arena) lies in the slot its twin in b (from the second) lies in. A turn
// leaves the tree's shape and boxes as they were and changes only which node stands where.
bool SameSlots(const btDbvtNode* a, const btDbvtNode* b) {
    if (a == nullptr || b == nullptr) return a == b;
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    if (pa - &Arenas::memory[0][0] != pb - &Arenas::memory[1][0]) return false;
    return a->isleaf() || (SameSlots(a->childs[0], b->childs[0]) && SameSlots(a->childs[1], b->childs[1]));
}

struct RoundCase {
    const char* name;
    int leaves;
    int dupdates;  // rounds per pass as the broadphase asks for them: 1 + leaves * dupdates / 100
    int passes;
};

const RoundCase kRoundCases[] = {
    {"one leaf", 1, 0, 50},
    {"two leaves", 2, 0, 100},
    {"five leaves", 5, 0, 400},
    {"forty leaves", 40, 0, 1500},
    {"forty leaves, many rounds", 40, 30, 300},
};

TEST(TreeLanesTest, RoundsLeaveTheTreeAsBulletsIncrementalOptimisation) {
    for (const RoundCase& c : kRoundCases) {
        Arenas::order.resize(Arenas::kSlots);
        for (std::size_t i = 0; i < Arenas::kSlots; ++i)
            Arenas::order[i] = i;
        std::mt19937 shuffle(static_cast<unsigned>(c.leaves + c.passes));
        std::shuffle(Arenas::order.begin(), Arenas::order.end(), shuffle);
        Arenas::used[0] = Arenas::used[1] = 0;
        btAlignedAllocSetCustomAligned(Arenas::Alloc, Arenas::Free);
        std::size_t turned = 0;
        {
            Twin t;
            Boxes boxes{std::mt19937(static_cast<unsigned>(c.leaves * 31 + c.passes)), false};
            for (int i = 0; i < c.leaves; ++i) {
                const btDbvtVolume v = boxes.Next();
                void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(i + 1));
                Arenas::current = 0;
                t.bulletLeaves.push_back(t.bullet.insert(v, data));
                Arenas::current = 1;
                t.lanesLeaves.push_back(t.lanes.insert(v, data));
            }
            for (int m = 0; m < c.passes; ++m) {
                const btDbvtNode* rootBefore = t.bullet.m_root;
                const int rounds = 1 + (t.bullet.m_leaves * c.dupdates) / 100;
                t.bullet.optimizeIncremental(rounds);
                TreeRounds::Run(t.lanes, rounds);
                if (t.bullet.m_root != rootBefore) ++turned;
                ASSERT_EQ(Differ(t.bullet.m_root, t.lanes.m_root, "root"), "") << c.name << ", pass " << m;
                ASSERT_EQ(t.bullet.m_opath, t.lanes.m_opath) << c.name << ", pass " << m;
                ASSERT_TRUE(SameSlots(t.bullet.m_root, t.lanes.m_root)) << c.name << ", pass " << m;
                // A leaf moved now and then, so that the rounds meet trees of other shapes.
                if (m % 3 == 0) {
                    const std::size_t k = boxes.rng() % t.bulletLeaves.size();
                    btDbvtVolume v = boxes.Next(), same = v;
                    Arenas::current = 0;
                    t.bullet.update(t.bulletLeaves[k], v);
                    Arenas::current = 1;
                    t.lanes.update(t.lanesLeaves[k], same);
                }
            }
        }
        btAlignedAllocSetCustomAligned(nullptr, nullptr);
        if (c.leaves > 2) {
            EXPECT_GT(turned, 0u) << c.name << ": the rounds never reshaped the top of the tree";
        }
    }
}

}  // namespace
}  // namespace sortie::engine::detail
