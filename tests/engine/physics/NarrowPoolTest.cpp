#include <functional>
#include <string>
#include <vector>

#include "engine/physics/NarrowPools.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// A physics world keeps its narrow phase's manifolds and pair algorithms in pools of NarrowPools()'s sizes, and
// takes those of the pairs beyond them from the heap. Each scene is run in worlds with pools of one, of the default
// sizes and of Bullet's own (4096 of each), and must give the same contact and trigger events and every body's pose
// and velocity to the bit, step by step: where a pair's records live changes nothing.
class NarrowPoolTest : public PhysicsTest {};

struct PoolScene {
    const char* name;
    std::function<void(PairScene&)> build;
    std::function<void(PairScene&, int)> beforeStep;  // may be empty
    int steps;
};

struct PoolRun {
    std::vector<std::string> events;               // "step: object.Hook(other)"
    std::vector<std::vector<std::string>> bodies;  // per step, every body's state
    std::vector<std::vector<float>> poses;         // per step, every object's pose
};

PoolRun RunWithPools(const PoolScene& c, NarrowPoolSizes sizes, Journal& journal) {
    const NarrowPoolSizes kept = NarrowPools();
    NarrowPools() = sizes;
    PoolRun out;
    {
        World w;
        LogCapture l(w);
        PhysicsWorld::Of(w);  // made now, with these pools
        NarrowPools() = kept;
        FlyPairScene(w, c, journal, out.events, [&](const PairScene& s, int) {
            out.bodies.push_back(BodyStates(w));
            out.poses.push_back(ScenePoses(s));
        });
    }
    NarrowPools() = kept;
    return out;
}

// A heap of n free boxes and balls in a column over the ground, each a little turned, falling onto each other.
void Heap(PairScene& s, int n) {
    s.Ground();
    for (int i = 0; i < n; ++i) {
        const float x = 0.35f * static_cast<float>(i % 3) - 0.35f;
        const float z = 0.3f * static_cast<float>((i / 3) % 3) - 0.3f;
        GameObject* go = s.Object("Piece" + std::to_string(i), {x, 0.6f + 0.55f * static_cast<float>(i), z});
        go->transform()->SetEulerAngles({7.0f * static_cast<float>(i % 5), 11.0f * static_cast<float>(i % 7), 3.0f});
        if (i % 2 == 0)
            s.Box(go, {0.5f, 0.4f, 0.6f});
        else
            s.Sphere(go, 0.28f);
        s.Body(go)->mass = 1.0f + 0.25f * static_cast<float>(i % 4);
    }
}

TEST_F(NarrowPoolTest, PairsWhoseRecordsComeFromTheHeapGiveWhatPooledOnesGive) {
    const std::vector<PoolScene> cases = {
        {"a heap of forty boxes and balls falls and settles", [](PairScene& s) { Heap(s, 40); }, {}, 150},
        {"a crate, a ball and a lid fall together and the ball rolls off",
         [](PairScene& s) { CrateBallLid(s); },
         {},
         120},
        {"a trigger hand sweeps through a row of static triggers and solids while boxes land around it",
         [](PairScene& s) {
             Heap(s, 9);
             for (int i = 0; i < 8; ++i) {
                 GameObject* post =
                     s.Object("Post" + std::to_string(i), {-3.0f + 0.8f * static_cast<float>(i), 0.5f, 2});
                 if (i % 2 == 0)
                     s.Box(post, {0.3f, 1, 0.3f}, i % 4 == 0);
                 else
                     s.Sphere(post, 0.3f, true);
             }
             s.Sphere(Hand(s, {-4, 0.5f, 2}), 0.35f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({-4, 0.5f, 2}, {0.05f, 0, 0}, 140, 10, i));
         },
         300},
        {"pieces removed while their pairs hold records, and a new heap dropped into the old",
         [](PairScene& s) { Heap(s, 24); },
         [](PairScene& s, int i) {
             if (i == 60)
                 for (const char* name : {"Piece1", "Piece4", "Piece9", "Piece16"})
                     s.Remove(name);
             if (i == 80)
                 for (int k = 0; k < 12; ++k) {
                     GameObject* go = s.Object("Late" + std::to_string(k), {0.1f * static_cast<float>(k % 3),
                                                                            6.0f + 0.6f * static_cast<float>(k), 0});
                     s.Sphere(go, 0.25f);
                     s.Body(go);
                 }
         },
         200},
    };
    const NarrowPoolSizes kOne{1, 1};
    const NarrowPoolSizes kBullets{4096, 4096};
    for (const PoolScene& c : cases) {
        SCOPED_TRACE(c.name);
        const PoolRun pooled = RunWithPools(c, kBullets, journal);
        ASSERT_FALSE(pooled.events.empty());  // the scene makes pairs that touch
        for (const NarrowPoolSizes& sizes : {kOne, NarrowPoolSizes{}}) {
            SCOPED_TRACE(sizes.manifolds);
            const PoolRun run = RunWithPools(c, sizes, journal);
            EXPECT_EQ(run.events, pooled.events);
            ASSERT_EQ(run.bodies.size(), pooled.bodies.size());
            for (std::size_t i = 0; i < run.bodies.size(); ++i) {
                EXPECT_EQ(run.bodies[i], pooled.bodies[i]) << "step " << i;
                EXPECT_EQ(run.poses[i], pooled.poses[i]) << "step " << i;
            }
        }
    }
}

}  // namespace
}  // namespace sortie::engine::test
