#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/ApartCuts.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// A pair of a body's shapes (or a trigger) and the static ground, mesh or terrain, found apart is passed over
// (ApartCuts::skipGroundPairsApart), and so is a pair of two compounds whose first's children all lie outside the
// second's box (ApartCuts::skipCompoundPairsApart). Each scene is stepped with the cut and without it, and must give
// the same contact and trigger events and the same poses of every object to the bit, step by step. The scenes land
// bodies of several solids on rough ground, creep triggers onto it, skim over it fast, move and turn the ground
// under them, shift the origin, and drift bodies into each other.
class ApartCutsTest : public PhysicsTest {};

// A cut of ApartCuts: its switch and its count.
struct StaticCut {
    bool* on;
    std::uint64_t* count;
};

struct CutRun {
    std::vector<std::string> events;        // "step: object.Hook(other)"
    std::vector<std::vector<float>> poses;  // per step
    std::uint64_t leftOut = 0;
};

CutRun RunCut(const PairCutScene& c, const StaticCut& cut, bool on, Journal& journal) {
    CutRun out;
    const bool was = *cut.on;
    *cut.on = on;
    const std::uint64_t before = *cut.count;
    {
        World w;
        LogCapture l(w);
        FlyPairScene(w, c, journal, out.events, [&](const PairScene& s, int) { out.poses.push_back(ScenePoses(s)); });
    }
    out.leftOut = *cut.count - before;
    *cut.on = was;
    return out;
}

void ExpectCutChangesNothing(const std::vector<PairCutScene>& scenes, const StaticCut& cut, Journal& journal) {
    for (const PairCutScene& c : scenes) {
        SCOPED_TRACE(c.name);
        const CutRun on = RunCut(c, cut, true, journal);
        const CutRun off = RunCut(c, cut, false, journal);
        EXPECT_EQ(on.events, off.events);
        ASSERT_EQ(on.poses.size(), off.poses.size());
        for (std::size_t i = 0; i < on.poses.size(); ++i)
            EXPECT_EQ(on.poses[i], off.poses[i]) << "step " << i;
        EXPECT_EQ(on.leftOut > 0, c.cuts) << on.leftOut;
        EXPECT_EQ(off.leftOut, 0u);
        ExpectSceneEvents(c, on.events);
    }
}

// Rough ground of 2 m cells over 10 m: a terrain with its corner at the origin and a mesh of the same triangles
// 20 m along x.
float Rough(float u, float v) {
    return 0.5f + 0.25f * std::sin(u * 7.0f + v * 3.0f);
}
constexpr float kMeshX = 20.0f;
void TerrainAndMesh(PairScene& s) {
    constexpr int kSamples = 6;
    constexpr float kCell = 2.0f, kHeight = 2.0f;
    auto* terrain = s.Object("Terrain", {0, 0, 0})->AddComponent<TerrainCollider>();
    terrain->size = {kCell * (kSamples - 1), kHeight, kCell * (kSamples - 1)};
    terrain->Generate(kSamples, Rough);
    FillGridMesh(*s.Object("Mesh", {kMeshX, 0, 0})->AddComponent<MeshCollider>(), kSamples, kCell, kHeight, Rough);
}

// A free jet of a fuselage and a wing (its compound), turned, with a trigger of its own at the tail.
GameObject* Jet(PairScene& s, const char* name, const Vector3& at, const Vector3& euler) {
    GameObject* jet = s.Object(name, at);
    jet->transform()->SetEulerAngles(euler);
    s.Body(jet)->mass = 1000.0f;
    s.Box(s.Object(std::string(name) + "Fuselage", at, jet), {0.6f, 0.6f, 3});
    s.Box(s.Object(std::string(name) + "Wing", at + Vector3(0, -0.1f, 0.3f), jet), {3, 0.2f, 0.8f});
    s.Sphere(s.Object(std::string(name) + "Heat", at + Vector3(0, 0, -1.8f), jet), 0.3f, true);
    return jet;
}
Rigidbody* BodyOf(PairScene& s, const char* name) {
    return s.Named(name)->GetComponent<Rigidbody>();
}

TEST_F(ApartCutsTest, PairsWithTheGroundPassedOverAreTheSameAsTestedEachStep) {
    const std::vector<PairCutScene> cases = {
        {"a jet falls onto the rough terrain, bounces and settles",
         [](PairScene& s) {
             TerrainAndMesh(s);
             Jet(s, "Jet", {5, 2.5f, 5}, {4, 30, 6});
         },
         {},
         150,
         true,
         {"JetFuselage.OnCollisionEnter(Terrain)"},
         {}},
        {"a jet falls onto the rough mesh, bounces and settles",
         [](PairScene& s) {
             TerrainAndMesh(s);
             Jet(s, "Jet", {kMeshX + 5, 2.5f, 5}, {-5, 60, 3});
         },
         {},
         150,
         true,
         {"JetWing.OnCollisionEnter(Mesh)"},
         {}},
        {"a jet without gravity sinks slowly onto the terrain from above its box, touches and floats back up",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             TerrainAndMesh(s);
             Jet(s, "Jet", {4, 3.5f, 6}, {0, 10, 0});
             BodyOf(s, "Jet")->SetVelocity({0, -1.0f, 0});
         },
         [](PairScene& s, int i) {
             if (i == 180) BodyOf(s, "Jet")->SetVelocity({0, 0.5f, 0});
         },
         240,
         true,
         {"JetFuselage.OnCollisionEnter(Terrain)"},
         {}},
        {"a jet skims fast along the mesh just above it and dips into it",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             TerrainAndMesh(s);
             Jet(s, "Jet", {kMeshX - 4, 1.6f, 5}, {0, 90, 0});
             BodyOf(s, "Jet")->SetVelocity({4, 0, 0});
         },
         [](PairScene& s, int i) {
             if (i == 60) BodyOf(s, "Jet")->SetVelocity({4, -1.5f, 0});
         },
         120,
         true,
         {"JetFuselage.OnCollisionEnter(Mesh)"},
         {}},
        {"trigger spheres creep down onto the terrain and the mesh, rest in them and lift off",
         [](PairScene& s) {
             TerrainAndMesh(s);
             s.Sphere(Hand(s, {3, 1.6f, 3}), 0.3f, true);
             GameObject* other = s.Object("Other", {kMeshX + 3, 1.6f, 7});
             s.Body(other, true);
             s.Sphere(s.Object("Drop", {kMeshX + 3, 1.6f, 7}, other), 0.3f, true);
         },
         [](PairScene& s, int i) {
             const Vector3 down = Creep({0, 0, 0}, {0, -0.01f, 0}, 90, 10, i);
             MoveHand(s, Vector3(3, 1.6f, 3) + down);
             s.Named("Other")->transform()->SetPosition(Vector3(kMeshX + 3, 1.6f, 7) + down);
         },
         200,
         true,
         {"Palm.OnTriggerEnter(Terrain)", "Palm.OnTriggerExit(Terrain)", "Drop.OnTriggerEnter(Mesh)",
          "Drop.OnTriggerExit(Mesh)"},
         {}},
        {"the mesh turns and rises under a trigger held above it",
         [](PairScene& s) {
             TerrainAndMesh(s);
             s.Box(Hand(s, {kMeshX + 8, 2.2f, 5}), {0.4f, 0.4f, 0.4f}, true);
         },
         [](PairScene& s, int i) {
             if (i == 20) s.Named("Mesh")->transform()->SetEulerAngles({0, 0, 6});
             if (i == 50) s.Named("Mesh")->transform()->SetEulerAngles({0, 0, 0});
             if (i == 80) s.Named("Mesh")->transform()->SetPosition({kMeshX, 0.9f, 0});
         },
         110,
         true,
         {"Palm.OnTriggerEnter(Mesh)", "Palm.OnTriggerExit(Mesh)"},
         {}},
        {"the origin shifts while a jet falls onto the terrain",
         [](PairScene& s) {
             TerrainAndMesh(s);
             Jet(s, "Jet", {5, 2.2f, 5}, {3, 0, 2});
         },
         [](PairScene& s, int i) {
             if (i == 15) PhysicsWorld::Of(s.w).ShiftOrigin({100, 0, -40});
         },
         80,
         true,
         {"JetFuselage.OnCollisionEnter(Terrain)"},
         {}},
    };
    ExpectCutChangesNothing(cases, {&ApartCuts::skipGroundPairsApart, &ApartCuts::groundPairsSkipped}, journal);
}

TEST_F(ApartCutsTest, PairsOfCompoundsPassedOverAreTheSameAsTestedEachStep) {
    const std::vector<PairCutScene> cases = {
        {"two jets drift together wing first, strike and part",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             Jet(s, "Lead", {0, 0, 0}, {0, 0, 10});
             Jet(s, "Wingman", {4.5f, 0.3f, 0.5f}, {5, 0, -8});
             BodyOf(s, "Wingman")->SetVelocity({-0.8f, 0, 0});
         },
         {},
         150,
         true,
         {"WingmanWing.OnCollisionEnter(LeadWing)"},
         {}},
        {"a jet passes close beside another, turning, then a third spins into it",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             Jet(s, "Lead", {0, 0, 0}, {0, 0, 0});
             Jet(s, "Pass", {2.3f, 0.8f, -8}, {0, 0, 0});
             BodyOf(s, "Pass")->SetVelocity({0, 0, 6});
             BodyOf(s, "Pass")->SetAngularVelocity({0, 0, 1});
             Jet(s, "Spin", {0, 2.2f, 0.3f}, {0, 40, 0});
             BodyOf(s, "Spin")->SetAngularVelocity({2.5f, 0, 0});
             BodyOf(s, "Spin")->SetVelocity({0, -0.4f, 0});
         },
         {},
         160,
         true,
         {"SpinFuselage.OnCollisionEnter(LeadWing)"},
         {}},
    };
    ExpectCutChangesNothing(cases, {&ApartCuts::skipCompoundPairsApart, &ApartCuts::compoundPairsSkipped}, journal);
}

// A pair of two resting objects (asleep, or static solids) is passed over before it is measured
// (PhysicsWorld::skipRestingPairs). The scenes put bodies to sleep on the ground and beside each other after being
// found apart, then wake them by a body falling on them, a push, a teleport and the ground moved from under them.
TEST_F(ApartCutsTest, PairsAtRestPassedOverAreTheSameAsTestedEachStep) {
    const std::vector<PairCutScene> cases = {
        {"a crate and a jet fall asleep on the terrain and the mesh, and a ball falling from high up wakes the crate",
         [](PairScene& s) {
             TerrainAndMesh(s);
             GameObject* crate = s.Object("Crate", {5, 2.5f, 5});
             s.Box(crate, {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             Jet(s, "Jet", {kMeshX + 5, 2.5f, 5}, {0, 30, 0});
             GameObject* ball = s.Object("Ball", {5.2f, 90, 5});
             s.Sphere(ball, 0.4f);
             s.Body(ball)->mass = 20.0f;
         },
         {},
         300,
         true,
         {"Crate.OnCollisionEnter(Terrain)", "Ball.OnCollisionEnter(Crate)"},
         {}},
        {"two crates asleep side by side, found apart before, one pushed into the other",
         [](PairScene& s) {
             s.Ground();
             GameObject* left = s.Object("Left", {0, 0.6f, 0});
             s.Box(left, {1, 1, 1});
             s.Body(left)->mass = 10.0f;
             GameObject* right = s.Object("Right", {1.3f, 0.6f, 0});
             s.Box(right, {1, 1, 1});
             s.Body(right)->mass = 10.0f;
         },
         [](PairScene& s, int i) {
             if (i >= 200 && i < 215) BodyOf(s, "Left")->AddForce({400, 0, 0});
         },
         300,
         true,
         {"Left.OnCollisionEnter(Right)"},
         {}},
        {"a jet asleep on the mesh is teleported onto the terrain and woken, its tail trigger in a zone",
         [](PairScene& s) {
             TerrainAndMesh(s);
             Jet(s, "Jet", {kMeshX + 5, 2.5f, 5}, {0, 0, 0});
             s.Sphere(s.Object("Zone", {5, 1.5f, 3.2f}), 1.0f, true);
         },
         [](PairScene& s, int i) {
             if (i != 200) return;
             s.Named("Jet")->transform()->SetPosition({5, 2.2f, 5});
             BodyOf(s, "Jet")->WakeUp();
         },
         300,
         true,
         {"JetWing.OnCollisionEnter(Mesh)", "JetHeat.OnTriggerEnter(Zone)"},
         {}},
        {"the ground box is moved up under crates asleep on it",
         [](PairScene& s) {
             s.Ground();
             for (int k = 0; k < 3; ++k) {
                 GameObject* crate = s.Object("Crate" + std::to_string(k), {2.0f * k, 0.6f, 0});
                 s.Box(crate, {1, 1, 1});
                 s.Body(crate)->mass = 10.0f;
             }
         },
         [](PairScene& s, int i) {
             if (i == 200) s.Named("Ground")->transform()->SetPosition({0, -0.3f, 0});
             if (i == 230) BodyOf(s, "Crate1")->WakeUp();
         },
         300,
         true,
         {"Crate0.OnCollisionEnter(Ground)"},
         {}},
    };
    const PairCut cut{&PhysicsWorld::skipRestingPairs, &PhysicsWorld::restingPairsSkipped, "resting pairs passed over"};
    for (const PairCutScene& c : cases) {
        // The bodies the scene is there to wake were asleep first: the pass had resting pairs to pass over.
        bool slept = false;
        RunPairCutScene(c, cut, true, journal, [&](const PairScene& s) {
            for (GameObject* go : s.objects)
                if (auto* rb = go->GetComponent<Rigidbody>(); rb != nullptr && rb->IsSleeping()) slept = true;
        });
        EXPECT_TRUE(slept) << c.name;
    }
    ExpectCutChangesNothing(cases, cut, journal);
}

}  // namespace
}  // namespace sortie::engine::test
