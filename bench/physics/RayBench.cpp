// Rays as aircraft cast them: suspension probes of wheeled bodies flying high above the terrain, and the long
// height ray from the middle of an aircraft's own parts (triggers and colliders that follow its body); and sweeps
// down onto the terrain, as a fast body's or a shot's.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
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

constexpr float kStep = 0.02f;
constexpr int kGroundLayer = 8;

// A 20 km rolling heightfield centred on the origin, on the ground layer.
std::unique_ptr<World> Field() {
    auto world = std::make_unique<World>();
    world->AddLogSink([](const LogRecord&) {});
    GameObject* t = world->CreateGameObject("Terrain");
    t->SetLayer(kGroundLayer);
    t->transform()->SetPosition({-10000, 0, -10000});
    auto* terrain = t->AddComponent<TerrainCollider>();
    terrain->size = {20000, 400, 20000};
    terrain->Generate(257, [](float u, float v) { return 0.5f + 0.3f * std::sin(u * 11.0f) * std::cos(v * 13.0f); });
    return world;
}

// count jets in a grid 2 km apart at 3 km: a hull, three wheels, and a dozen small trigger parts around the
// centre of mass, none of gravity's business (they cruise).
std::vector<Rigidbody*> AddJets(World& w, int count) {
    std::vector<Rigidbody*> jets;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* go = w.CreateGameObject("Jet");
        go->transform()->SetPosition({2000.0f * static_cast<float>(i % side - side / 2), 3000.0f,
                                      2000.0f * static_cast<float>(i / side - side / 2)});
        go->AddComponent<BoxCollider>()->size = {2, 1, 12};
        for (int k = 0; k < 12; ++k) {
            GameObject* part = w.CreateGameObject("Part", go->transform());
            part->transform()->SetLocalPosition({static_cast<float>(k % 3) - 1.0f, 0.5f, static_cast<float>(k) - 6.0f});
            auto* s = part->AddComponent<SphereCollider>();
            s->radius = 0.6f;
            s->isTrigger = true;
        }
        for (Vector3 at : {Vector3(0, -0.5f, 4), Vector3(-1.5f, -0.5f, -1), Vector3(1.5f, -0.5f, -1)}) {
            GameObject* wheel = w.CreateGameObject("Wheel", go->transform());
            wheel->transform()->SetLocalPosition(at);
            auto* wc = wheel->AddComponent<WheelCollider>();
            wc->radius = 0.4f;
            wc->suspensionDistance = 0.5f;
        }
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 12000.0f;
        rb->useGravity = false;
        jets.push_back(rb);
    }
    return jets;
}

// One physics step of the jets: the wheels probe, nothing else happens near them.
void BM_StepJetsWithWheelsInTheAir(benchmark::State& state) {
    auto world = Field();
    const auto jets = AddJets(*world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i)
        world->Step(kStep);
    for (auto _ : state)
        world->Step(kStep);
    state.counters["jets"] = static_cast<double>(jets.size());
}
BENCHMARK(BM_StepJetsWithWheelsInTheAir)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

// Each jet's 50 km height ray toward the ground layer, from its own centre of mass.
void BM_HeightRaysFromAmongTheParts(benchmark::State& state) {
    auto world = Field();
    const auto jets = AddJets(*world, static_cast<int>(state.range(0)));
    world->Step(kStep);
    PhysicsWorld& p = PhysicsWorld::Of(*world);
    float sum = 0.0f;
    for (auto _ : state) {
        for (Rigidbody* rb : jets) {
            RaycastHit hit;
            if (p.Raycast(rb->position(), Vector3::down(), hit, 50000.0f, 1 << kGroundLayer)) sum += hit.distance;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(jets.size()));  // rays per second
}
BENCHMARK(BM_HeightRaysFromAmongTheParts)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

// 64 sphere casts of 1 m, 400 m long, diving at 30 degrees onto the terrain along headings around the compass;
// the argument is the world's trimSweeps (1: only the triangles near each path are cast against).
void BM_SphereCastsOntoTheTerrain(benchmark::State& state) {
    auto world = Field();
    world->Step(kStep);
    PhysicsWorld& p = PhysicsWorld::Of(*world);
    p.trimSweeps = state.range(0) != 0;
    constexpr int kCasts = 64;
    std::vector<Vector3> from, heading;
    for (int i = 0; i < kCasts; ++i) {
        const float turn = 6.2831853f * static_cast<float>(i) / kCasts;
        heading.push_back(Vector3(std::cos(turn) * 0.866f, -0.5f, std::sin(turn) * 0.866f));
        from.push_back(Vector3(300.0f * static_cast<float>(i % 8) - 1200.0f, 450.0f,
                               300.0f * static_cast<float>(i / 8) - 1200.0f));
    }
    float sum = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kCasts; ++i) {
            RaycastHit hit;
            if (p.SphereCast(from[static_cast<std::size_t>(i)], 1.0f, heading[static_cast<std::size_t>(i)], hit,
                             400.0f, 1 << kGroundLayer))
                sum += hit.distance;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCasts);  // casts per second
}
BENCHMARK(BM_SphereCastsOntoTheTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sortie::engine
