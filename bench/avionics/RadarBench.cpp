// CPU cost of the sensors per simulated second (60 frames an iteration): one fire-control radar searching at its
// 80 nm scale in an empty sky, 32 radars among 32 targets, and 100 AI search radars among 64 targets. The same
// worlds without the sensors give the engine's share ("Empty" runs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/sensors/SimRadar.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemyLayer = 15;

void RunSeconds(engine::World& world, int seconds) {
    for (int i = 0; i < seconds * 60; ++i)
        world.Step(kFrame);
}

GameObject* Target(engine::World& world, const Vector3& at) {
    GameObject* go = world.CreateGameObject("Target");
    go->SetLayer(kEnemyLayer);
    go->tag = "Aircraft";
    go->transform()->SetPosition(at);
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vector3(10, 3, 15);
    box->material = "metal";
    return go;
}

GenericRadarController* Radar(engine::World& world, const Vector3& at) {
    GameObject* jet = world.CreateGameObject("Jet");
    jet->transform()->SetPosition(at);
    jet->AddComponent<engine::Rigidbody>()->isKinematic = true;
    GameObject* radarObject = world.CreateGameObject("Radar", jet->transform());
    GameObject* stabilizer = world.CreateGameObject("Stabilizer", radarObject->transform());
    GameObject* disc = world.CreateGameObject("Disc", stabilizer->transform());
    auto* radar = radarObject->AddComponent<GenericRadarController>();
    radar->tStabilizer = stabilizer->transform();
    radar->tRadarDisc = disc->transform();
    radar->radarHitLayer = 1 << kEnemyLayer;
    radar->radar_max_range = 80.0f * 1852.0f;
    return radar;
}

struct Sky {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Sky() {
        engine::Random::InitState(1);
        world->CreateGameObject("SeaLevel")->tag = "SeaLevel";
    }
};

// radars fire-control radars searching at 80 nm, side by side, and targets spread 20 to 60 km ahead of them.
void FireControl(benchmark::State& state, int radars, int targets, bool withRadars) {
    Sky sky;
    for (int i = 0; i < targets; ++i)
        Target(*sky.world, Vector3(2000.0f * (i % 8) - 7000.0f, 4000.0f + 200.0f * (i % 5),
                                   20000.0f + 40000.0f * static_cast<float>(i) / static_cast<float>(targets)));
    for (int i = 0; withRadars && i < radars; ++i) {
        GenericRadarController* radar = Radar(*sky.world, Vector3(500.0f * i, 5000.0f, 0.0f));
        sky.world->Step(kFrame);
        radar->SetRadarMode(GenericRadarController::kCodeRWS);
    }
    RunSeconds(*sky.world, 1);
    for (auto _ : state)
        RunSeconds(*sky.world, 1);
}

void BM_RwsRadarEmptySky(benchmark::State& state) {
    FireControl(state, 1, 0, true);
}
void BM_RwsRadarEmptySky_Empty(benchmark::State& state) {
    FireControl(state, 1, 0, false);
}
void BM_RwsRadars32Targets32(benchmark::State& state) {
    FireControl(state, 32, 32, true);
}
void BM_RwsRadars32Targets32_Empty(benchmark::State& state) {
    FireControl(state, 32, 32, false);
}

// 100 search radars of AI units among 64 targets, all within 20 km; measured after the 30 s in which their random
// first scans are spread.
void SearchRadars(benchmark::State& state, bool withRadars) {
    Sky sky;
    for (int i = 0; i < 64; ++i) {
        const float a = 0.1f * static_cast<float>(i);
        Target(*sky.world, Vector3(8000.0f * std::cos(a), 3000.0f + 50.0f * (i % 7), 8000.0f * std::sin(a)));
    }
    // The units stand in both runs, so that the difference is the radars' own work.
    for (int i = 0; i < 100; ++i) {
        GameObject* unit = sky.world->CreateGameObject("Unit");
        unit->transform()->SetPosition(Vector3(100.0f * (i % 10), 2000.0f, 100.0f * (i / 10)));
        if (!withRadars) continue;
        auto* radar = unit->AddComponent<SimRadar>();
        radar->targetLayer = 1 << kEnemyLayer;
        if (i % 2 == 0) radar->maxYawFOV = radar->maxPitchFOV = 360.0f;  // half all round, half sectors
    }
    RunSeconds(*sky.world, 31);
    for (auto _ : state)
        RunSeconds(*sky.world, 1);
}

void BM_SimRadars100Targets64(benchmark::State& state) {
    SearchRadars(state, true);
}
void BM_SimRadars100Targets64_Empty(benchmark::State& state) {
    SearchRadars(state, false);
}

BENCHMARK(BM_RwsRadarEmptySky)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RwsRadarEmptySky_Empty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RwsRadars32Targets32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RwsRadars32Targets32_Empty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimRadars100Targets64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimRadars100Targets64_Empty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sortie
