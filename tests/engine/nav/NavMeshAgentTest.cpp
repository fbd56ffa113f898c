/*
 * Checks that a navigation mesh made from colliders can be sampled, saved and reloaded, and that
 * agents moving on it respect a wall, stops, warps and origin shifts. The fixture sets up a
 * terrain and a wall for each test, and the mesh is reached through that world's NavMeshSystem.
 * The first two tests call Build() themselves; the agent tests go straight to SetDestination(),
 * then advance the world with Step() and read the agent's transform back. Ground() supplies the
 * terrain height that resulting positions are compared with.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// A 200 m gently rolling terrain with a wall across part of it.
class NavMeshAgentTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* t = Make("Terrain");
        // The terrain extends from its position towards +x and +z, so with a size of 200 this
        // offset centres it on the origin: x and z run from -100 to 100.
        t->transform()->SetPosition({-100, 0, -100});
        terrain_ = t->AddComponent<TerrainCollider>();
        terrain_->size = {200, 10, 200};
        // For u and v in 0..1 the angles stay below pi, so neither sine is negative and the
        // heights run from 0.2 to 0.3.
        terrain_->Generate(65, [](float u, float v) { return 0.2f + 0.1f * std::sin(u * 3.0f) * std::sin(v * 2.0f); });
        GameObject* wall = Make("Wall");
        wall->transform()->SetPosition({0, 5, 0});
        wall->AddComponent<BoxCollider>()->size = {60, 10, 2};
        // Has to be set before a mesh is built. The 0.6 m tolerances in the tests are a little
        // more than one such cell.
        nav().settings.cellSize = 0.5f;
    }
    NavMeshSystem& nav() { return NavMeshSystem::Of(world); }
    NavMeshAgent* Agent(const Vector3& at) {
        GameObject* go = Make("Tank");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 8.0f;
        a->acceleration = 4.0f;
        return a;
    }
    float Ground(float x, float z) const { return terrain_->SampleHeight({x, 0, z}); }
    TerrainCollider* terrain_ = nullptr;
};

TEST_F(NavMeshAgentTest, BuildsFromTheTerrainAndSamplesPositions) {
    ASSERT_TRUE(nav().Build());
    EXPECT_GT(nav().polygonCount(), 10);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({20, 50, 30}, hit, 100.0f));
    EXPECT_NEAR(hit.position.x, 20.0f, 0.6f);
    EXPECT_NEAR(hit.position.y, Ground(20, 30), 0.6f);
    EXPECT_FALSE(NavMesh::SamplePosition({20, 50, 30}, hit, 5.0f));  // too far above
    // The same hit was filled by the successful query above, so a failed query has to clear the
    // flag.
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::SamplePosition({500, 0, 500}, hit, 10.0f));  // off the mesh
}

TEST_F(NavMeshAgentTest, BakedMeshLoadsIntoAnotherWorld) {
    ASSERT_TRUE(nav().Build());
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("sortie-nav-" + std::to_string(::getpid()) + ".bin");
    ASSERT_TRUE(nav().Save(file));
    NavMeshHit expected;
    ASSERT_TRUE(nav().SamplePosition({20, 50, 30}, expected, 100.0f));
    {
        World other;  // no colliders at all: the mesh comes from the file
        LogCapture otherLog(other);
        NavMeshSystem& baked = NavMeshSystem::Of(other);
        ASSERT_TRUE(baked.Load(file)) << otherLog.Dump();
        NavMeshHit hit;
        ASSERT_TRUE(baked.SamplePosition({20, 50, 30}, hit, 100.0f));
        EXPECT_TRUE(VectorNear(hit.position, expected.position, 1e-4f));
        EXPECT_EQ(baked.polygonCount(), nav().polygonCount());
    }
    // A damaged file is refused and the mesh stays.
    {
        // Opening with in and out together does not truncate the file, so its length stays the
        // same. The inner scope closes the stream, which flushes the byte before Load() reads the
        // file.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        f.put('\x55');
    }
    EXPECT_FALSE(nav().Load(file));
    EXPECT_TRUE(log.Contains("is damaged")) << log.Dump();
    EXPECT_TRUE(nav().SamplePosition({20, 50, 30}, expected, 100.0f));
    std::filesystem::remove(file);
    EXPECT_FALSE(nav().Load(file));
    EXPECT_TRUE(log.Contains("is not a baked navigation mesh"));
}

TEST_F(NavMeshAgentTest, AgentReachesItsDestinationAroundTheWallAndStops) {
    NavMeshAgent* agent = Agent({0, 3, -20});
    agent->stoppingDistance = 2.0f;
    ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    // The straight line is 40 m. Round a wall end at (30, 0) the route is about 2 * sqrt(30^2 +
    // 20^2) = 72 m, so more than 40 shows a detour.
    EXPECT_GT(agent->remainingDistance(), 40.0f);  // around the 60 m wall, not through it
    float topSpeed = 0.0f;
    for (int i = 0; i < 60 * 40; ++i) {
        Step();
        topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        // Never through the wall: it spans x -30..30 at z -1..1.
        const Vector3 p = agent->transform()->position();
        ASSERT_FALSE(std::fabs(p.x) < 30.0f && std::fabs(p.z) < 1.0f) << Show(p);
    }
    const Vector3 p = agent->transform()->position();
    const float left = Vector3::Distance({p.x, 0, p.z}, {0, 0, 20});
    EXPECT_LE(left, 2.0f + 0.2f) << Show(p);
    EXPECT_GE(left, 1.5f) << Show(p);
    // The distance runs to the destination itself, not to the edge of the stopping circle, so it
    // ends near 2 and not at 0.
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.3f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_NEAR(topSpeed, 8.0f, 0.1f);
    EXPECT_NEAR(p.y, Ground(p.x, p.z), 0.6f);  // on the ground
    EXPECT_GT(Vector3::Dot(agent->transform()->forward(), Vector3::forward()), 0.0f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsAndWarpJumps) {
    NavMeshAgent* agent = Agent({-50, 3, -50});
    ASSERT_TRUE(agent->SetDestination({-50, 0, 50}));
    Step(60);
    const Vector3 before = agent->transform()->position();
    agent->SetIsStopped(true);
    Step(120);  // brakes at its acceleration, then holds
    const Vector3 held = agent->transform()->position();
    Step(30);
    EXPECT_TRUE(VectorNear(agent->transform()->position(), held, 1e-4f));
    EXPECT_GT(held.z, before.z);
    ASSERT_TRUE(agent->Warp({60, 0, 60}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().x, 60.0f, 0.6f);
    EXPECT_NEAR(agent->transform()->position().y, Ground(60, 60), 0.6f);
}

TEST_F(NavMeshAgentTest, FollowsAFloatingOriginShift) {
    NavMeshAgent* agent = Agent({-50, 3, -50});
    ASSERT_TRUE(agent->SetDestination({-50, 0, 50}));
    Step(60);
    const Vector3 offset(1000, 0, -2000);
    const Vector3 before = agent->transform()->position();
    PhysicsWorld::Of(world).ShiftOrigin(offset);
    EXPECT_TRUE(VectorNear(agent->transform()->position(), before + offset, 1e-2f));
    // The destination has to shift too, here to (950, 0, -1950); otherwise the agent would head
    // for the old coordinates.
    EXPECT_TRUE(VectorNear(agent->destination(), Vector3(-50, 0, 50) + offset, 1e-3f));
    Step(60 * 30);
    const Vector3 p = agent->transform()->position() - offset;
    EXPECT_NEAR(p.x, -50.0f, 0.5f);
    EXPECT_NEAR(p.z, 50.0f, 0.5f);
}

}  // namespace
}  // namespace sortie::engine::test
