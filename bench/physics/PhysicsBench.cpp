/*
 * Times the physics step and two kinds of query on generated scenes. The terrain cases start from
 * TerrainWorld and then place bodies with the help of downward rays, so the ground must exist
 * before any body is added; StepBodies wraps that sequence, with its settling steps, for the
 * stepping benchmarks on terrain. The overlap and bullet cases fill a world of their own without
 * terrain. Set-up comes before each state loop and is not timed, but the re-aiming of the bullets
 * lies inside the loop and is.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"

namespace sortie::engine {
namespace {

constexpr float kDt = 0.02f;

// A 4 km x 4 km rolling heightfield centred on the origin, 257 samples a side (about 16 m cells).
std::unique_ptr<World> TerrainWorld() {
    auto world = std::make_unique<World>();
    world->AddLogSink([](const LogRecord&) {});
    GameObject* t = world->CreateGameObject("Terrain");
    t->transform()->SetPosition({-2000, 0, -2000});
    auto* terrain = t->AddComponent<TerrainCollider>();
    terrain->size = {4000, 300, 4000};
    terrain->Generate(257, [](float u, float v) {
        // The waves add at most 0.25 either way, so the sample stays between 0.25 and 0.75 and the
        // hills are not cut flat at 0 or 1.
        return 0.5f + 0.2f * std::sin(u * 9.0f) * std::cos(v * 7.0f) + 0.05f * std::sin(u * 41.0f + v * 37.0f);
    });
    return world;
}

// Height of the first surface under (x, z), found by a ray from y = 1000 down to y = -1000. The
// point must lie over the terrain, which reaches 2000 m either way from the origin, because the
// hit is read without asking whether there was one.
float GroundAt(World& w, float x, float z) {
    RaycastHit hit;
    PhysicsWorld::Of(w).Raycast({x, 1000, z}, Vector3::down(), hit, 2000.0f);
    return hit.point.y;
}

void AddFreeBodies(World& w, int count) {
    for (int i = 0; i < count; ++i) {
        // Twenty columns and, for 200 bodies, ten rows; dividing by 19 and 9 puts the last ones
        // exactly on the far edge, so body 199 (column 19, row 9) stands at (1500, 1500). Row 10
        // would still fit at z = 1833, but row 11 would be off the terrain at 2167, so count must
        // not pass 220.
        const float x = -1500.0f + 3000.0f * static_cast<float>(i % 20) / 19.0f;
        const float z = -1500.0f + 3000.0f * static_cast<float>(i / 20) / 9.0f;
        GameObject* go = w.CreateGameObject("Free");
        // On level ground the box starts with 1.5 m of air beneath it and the sphere with 1 m, so
        // both drop onto the terrain instead of starting inside it.
        go->transform()->SetPosition({x, GroundAt(w, x, z) + 2.0f, z});
        if (i % 2 == 0)
            go->AddComponent<BoxCollider>()->size = {2, 1, 3};
        else
            go->AddComponent<SphereCollider>()->radius = 1.0f;
        go->AddComponent<Rigidbody>()->mass = 500.0f;
    }
}

void AddWheeledBodies(World& w, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = -1200.0f + 2400.0f * static_cast<float>(i % 10) / 9.0f;
        // Rows of ten run back from z = 1700 in 200 m steps; 50 bodies fill five rows, down to z =
        // 900.
        const float z = 1700.0f - 200.0f * static_cast<float>(i / 10);
        GameObject* go = w.CreateGameObject("Wheeled");
        // The wheels' centres sit 0.5 m below the body's, so 1 m above level ground, while radius
        // plus suspension travel is 0.9 m: the body starts just clear and drops onto its wheels.
        go->transform()->SetPosition({x, GroundAt(w, x, z) + 1.5f, z});
        go->AddComponent<BoxCollider>()->size = {2, 1, 6};
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 3000.0f;
        for (Vector3 at : {Vector3(0, -0.5f, 2), Vector3(-1.5f, -0.5f, -1), Vector3(1.5f, -0.5f, -1)}) {
            GameObject* wheel = w.CreateGameObject("Wheel", go->transform());
            wheel->transform()->SetLocalPosition(at);
            auto* wc = wheel->AddComponent<WheelCollider>();
            wc->radius = 0.4f;
            wc->suspensionDistance = 0.5f;
            wc->suspensionSpring = {35000.0f, 6000.0f, 0.2f};
            wc->motorTorque = 200.0f;
        }
    }
}

int Asleep(World& w) {
    int n = 0;
    // Objects without a Rigidbody, such as the terrain and the wheels, are passed over.
    for (GameObject* go : w.objects())
        if (auto* rb = go->GetComponent<Rigidbody>(); rb != nullptr && rb->IsSleeping()) ++n;
    return n;
}

// Steps 200 free bodies (and `wheeled` three-wheeled ones) on the terrain, timed after `settleSteps` steps.
void StepBodies(benchmark::State& state, int wheeled, int settleSteps, bool sleeping = true) {
    auto world = TerrainWorld();
    // With the threshold at zero, slow motion no longer sends a body to sleep. It is set ahead of
    // the settling steps, so none has dozed off by the time the timing starts.
    if (!sleeping) PhysicsWorld::Of(*world).sleepThreshold = 0.0f;
    AddFreeBodies(*world, 200);
    AddWheeledBodies(*world, wheeled);
    // At 0.02 s a step, 25 steps are 0.5 s, about when the drop ends, and 1000 steps are 20 s.
    for (int i = 0; i < settleSteps; ++i)
        world->Step(kDt);
    // The world is not reset between iterations, so the bodies go on settling while they are
    // timed, and the asleep counter below shows the state after the last step.
    for (auto _ : state)
        world->Step(kDt);
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::Of(*world).bodyCount());
    state.counters["asleep"] = Asleep(*world);
}

void BM_Step200FreeBodies(benchmark::State& state) {
    StepBodies(state, 0, 25);
}
BENCHMARK(BM_Step200FreeBodies)->Unit(benchmark::kMicrosecond);

// The same bodies kept awake (no sleeping): what each awake body costs.
void BM_Step200FreeBodiesAwake(benchmark::State& state) {
    StepBodies(state, 0, 25, false);
}
BENCHMARK(BM_Step200FreeBodiesAwake)->Unit(benchmark::kMicrosecond);

// The same bodies after 20 s on the ground: those at rest sleep, spheres on a slope still roll.
void BM_Step200FreeBodiesSettled(benchmark::State& state) {
    StepBodies(state, 0, 1000);
}
BENCHMARK(BM_Step200FreeBodiesSettled)->Unit(benchmark::kMicrosecond);

void BM_Step200FreeAnd50WheeledBodies(benchmark::State& state) {
    StepBodies(state, 50, 25);
}
BENCHMARK(BM_Step200FreeAnd50WheeledBodies)->Unit(benchmark::kMicrosecond);

// 10 000 rays of 50 km straight down onto the terrain, from spread-out points; time per batch.
void BM_Raycast50kmDown10000(benchmark::State& state) {
    auto world = TerrainWorld();
    AddFreeBodies(*world, 200);
    world->Step(kDt);
    PhysicsWorld& p = PhysicsWorld::Of(*world);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // 7919 and 104729 share no factor with 10 000, so the remainders visit each of the 10
            // 000 values once per axis in scattered order. For i = 1 they are 7919 and 4729,
            // giving x = 1161.8 and z = -107.9. All points stay at least 10 m inside the terrain's
            // edge, and the products fit an int.
            const float x = -1990.0f + 3980.0f * static_cast<float>((i * 7919) % 10000) / 10000.0f;
            const float z = -1990.0f + 3980.0f * static_cast<float>((i * 104729) % 10000) / 10000.0f;
            RaycastHit hit;
            hits += p.Raycast({x, 50000.0f, z}, Vector3::down(), hit, 50000.0f) ? 1 : 0;
        }
    }
    // Keeps the compiler from discarding the rays because their result is otherwise unused.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 10000);  // rays per second
}
BENCHMARK(BM_Raycast50kmDown10000)->Unit(benchmark::kMillisecond);

// 1 000 overlaps of 10 km radius among 500 colliders spread over 8 km (the terrain left out by the mask).
void BM_OverlapSphere10km1000(benchmark::State& state) {
    World world;
    world.AddLogSink([](const LogRecord&) {});
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = world.CreateGameObject("Target");
        go->transform()->SetPosition(
            {Random::Range(-4000.0f, 4000.0f), Random::Range(0.0f, 3000.0f), Random::Range(-4000.0f, 4000.0f)});
        if (i % 2 == 0)
            go->AddComponent<SphereCollider>()->radius = 5.0f;
        else
            go->AddComponent<BoxCollider>()->size = {10, 4, 15};
        // One target in five has a body, 100 in all; the other 400 are colliders without one.
        if (i % 5 == 0) go->AddComponent<Rigidbody>()->useGravity = false;
    }
    world.Step(kDt);
    PhysicsWorld& p = PhysicsWorld::Of(world);
    std::size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Centres stay within 4000 m of the middle on both axes, e.g. (-3963, -3909) for i =
            // 1. Opposite corners of the field are 11.3 km apart, so a 10 km query takes in most
            // targets but not always all.
            const Vector3 c(static_cast<float>((i * 37) % 8000) - 4000.0f, 1000.0f,
                            static_cast<float>((i * 91) % 8000) - 4000.0f);
            found += p.OverlapSphere(c, 10000.0f).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 1000);  // queries per second
}
BENCHMARK(BM_OverlapSphere10km1000)->Unit(benchmark::kMillisecond);

// Gun fights: volleys of ten trigger bullets from each of ten muzzles (overlapping at the start) at 900 m/s
// among 20 aircraft at 250 m/s; every bullet is swept each step.
void BM_Step100BulletsAmong20Aircraft(benchmark::State& state) {
    World world;
    world.AddLogSink([](const LogRecord&) {});
    std::vector<Rigidbody*> bullets;
    for (int i = 0; i < 20; ++i) {
        GameObject* plane = world.CreateGameObject("Aircraft");
        plane->transform()->SetPosition(
            {static_cast<float>(i % 5) * 60.0f, 1000.0f, static_cast<float>(i / 5) * 80.0f});
        plane->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 15};
        GameObject* wing = world.CreateGameObject("Wing", plane->transform());
        wing->AddComponent<BoxCollider>()->size = {12, 0.3f, 3};
        auto* rb = plane->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({0, 0, 250});
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* b = world.CreateGameObject("Bullet");
        auto* c = b->AddComponent<SphereCollider>();
        // At 900 m/s a bullet covers 18 m in a step, more than the 15 m length of an aircraft, so
        // testing only its end positions could jump over one.
        c->radius = 0.01f;
        c->isTrigger = true;
        auto* rb = b->AddComponent<Rigidbody>();
        rb->mass = 0.02f;
        rb->useGravity = false;
        bullets.push_back(rb);
    }
    int step = 0;
    for (auto _ : state) {
        // Re-aim every 20 steps so the bullets keep crossing the formation.
        if (step++ % 20 == 0) {
            // This also runs on the first iteration, which the bullets need: set-up gives them
            // neither position nor speed. Bullets whose indices differ by a multiple of ten share
            // a muzzle.
            for (std::size_t i = 0; i < bullets.size(); ++i) {
                bullets[i]->SetPosition({static_cast<float>(i % 10) * 30.0f, 1000.0f, -300.0f});
                bullets[i]->SetVelocity({0, 0, 900});
            }
        }
        world.Step(kDt);
    }
}
BENCHMARK(BM_Step100BulletsAmong20Aircraft)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sortie::engine
