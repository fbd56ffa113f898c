// CPU cost of AI aircraft on their simplified flight model: one step of the model itself; 32 AI aircraft
// patrolling their routes in eight formations of four (flight only: the waypoint follower and the slot pull); and
// 16 against 16 with their guns and missiles, fighting. All as CPU per simulated second (50 physics steps of
// 0.02 s, 60 frames).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchContent.h"
#include "bench/support/PerSimulatedSecond.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/flight/Plane.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimBullet.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeight = 5000.0f;  // m
constexpr float kSpeed = 230.0f;    // m/s

using bench::ContentFolder;

const char* const kTypes[] = {"F15C", "F16C", "F18C", "MIG29A", "MIG23MLD", "MIG25PD"};

// A 40 km square of flat ground with sea level at y 0 and the AI content installed.
class Sky {
public:
    Sky() {
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        world.CreateGameObject("SeaLevel")->tag = "SeaLevel";
        GameObject* ground = world.CreateGameObject("Ground");
        ground->SetLayer(8);
        ground->transform()->SetPosition(Vector3(-20000, 0, -20000));
        auto* terrain = ground->AddComponent<engine::TerrainCollider>();
        terrain->size = Vector3(40000, 100, 40000);
        terrain->resolution = 2;
        terrain->heights = {0, 0, 0, 0};
        terrain->MarkChanged();
    }

    GameObject* Spawn(const std::string& type, const Vector3& at) {
        GameObject* prefab = engine::Resources::Load(type + "_AI");
        if (prefab == nullptr) throw std::runtime_error("no " + type + "_AI content");
        GameObject* root = world.Instantiate(prefab, at, Quaternion::identity());
        root->GetComponent<Plane>()->airStartSpeed = kSpeed;
        return root;
    }

    engine::World world;
};

// Eight groups of four, each flying its own 12 km square at 5000 m.
class Patrol : public Sky {
public:
    explicit Patrol(int groups) {
        for (int g = 0; g < groups; ++g) {
            const float x = -15000.0f + 10000.0f * static_cast<float>(g % 4);
            const float z = -12000.0f + 14000.0f * static_cast<float>(g / 4);
            const std::string team = "Group" + std::to_string(g);
            auto* manager = world.CreateGameObject(team)->AddComponent<AIFormationManager>();
            manager->teamID = team;
            for (const Vector3& corner :
                 {Vector3(0, 0, 12000), Vector3(12000, 0, 12000), Vector3(12000, 0, 0), Vector3(0, 0, 0)}) {
                GameObject* marker = world.CreateGameObject(team + "_Marker");
                marker->transform()->SetPosition(Vector3(x, kHeight, z) + corner);
                auto* m = marker->AddComponent<AIWayPoint>();
                m->targetSpeed = kSpeed;
                manager->AIWayPoints.emplace_back(m);
            }
            for (int i = 0; i < 4; ++i) {
                GameObject* root = Spawn(kTypes[(g + i) % 6], Vector3(x + 25.0f * i, kHeight, z - 25.0f * i));
                root->GetComponent<AIFormationFollower>()->SetTeamID(team);
            }
        }
        SimulatedSecond();  // settled into their first leg
    }

    void SimulatedSecond() {
        for (int i = 0; i < 60; ++i)
            world.Step(kFrame);
    }
};

void BM_PlaneStep(benchmark::State& state) {
    std::unique_ptr<Sky> sky;
    Plane* plane = nullptr;
    try {
        sky = std::make_unique<Sky>();
        plane = sky->Spawn("F16C", Vector3(0, kHeight, 0))->GetComponent<Plane>();
        sky->world.Step(kFrame);
        plane->SetControlInput(Vector3(-0.3f, 0.1f, 0.2f));  // every term of the step at work
        plane->SetThrottleInput(0.8f);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The model's own step: state, forces, steering, limiter and drag handed to the body; the engine's physics
    // step that integrates them is not counted.
    for (auto _ : state)
        plane->FixedUpdate();
}
BENCHMARK(BM_PlaneStep)->Unit(benchmark::kNanosecond);

void BM_PatrollingAI(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    std::unique_ptr<Patrol> patrol;
    try {
        patrol = std::make_unique<Patrol>(groups);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state)
        patrol->SimulatedSecond();
    // CPU per aircraft per simulated second (shown with a unit prefix: 40u is 0.04 ms).
    state.counters["aircraft"] = 4.0 * groups;
    state.counters["per_aircraft_sim_s"] = bench::PerUnitPerSimulatedSecond(4.0 * groups);
}
BENCHMARK(BM_PatrollingAI)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four groups of four a side, 18 km apart head-on at 5000 m, each patrolling a leg of its own side's half: the
// leaders' eyes find the other side within the first half minute and the groups fight it out with guns and
// missiles, every aircraft fitted with its template's stores by the spawner's empty loadout. With `guns` false
// every gun is emptied, so the aircraft fight with missiles only and fire no rounds.
class Battle : public Sky {
public:
    static constexpr float kWarmUp = 30.0f;  // s: the groups have met and the first missiles are away

    explicit Battle(bool guns) {
        const char* const blue[] = {"F16C", "F15C", "F18C", "F16C"};
        const char* const red[] = {"MIG29A", "MIG23MLD", "MIG29A", "MIG25PD"};
        for (int g = 0; g < 4; ++g) {
            const float x = -12000.0f + 8000.0f * static_cast<float>(g);
            Group("Blue" + std::to_string(g), 1, blue[g], x, -9000.0f, 0.0f, guns);
            Group("Red" + std::to_string(g), 2, red[g], x, 9000.0f, 180.0f, guns);
        }
        for (int i = 0; i < static_cast<int>(kWarmUp); ++i)
            SimulatedSecond();
    }

    void SimulatedSecond() {
        for (int i = 0; i < 60; ++i)
            world.Step(kFrame);
    }

    // Gun rounds only: the flares and chaff the dispensers fire are rounds of their own guns too.
    int RoundsInFlight() const {
        int n = 0;
        for (const SimBullet* b : world.FindObjectsOfType<SimBullet>())
            n += b->gameObject()->name.find("_Round") != std::string::npos;
        return n;
    }

private:
    void Group(const std::string& team, int side, const char* type, float x, float z, float heading, bool guns) {
        auto* manager = world.CreateGameObject(team)->AddComponent<AIFormationManager>();
        manager->teamID = team;
        const float ahead = side == 1 ? 1.0f : -1.0f;
        for (float leg : {8000.0f, 0.0f}) {
            GameObject* marker = world.CreateGameObject(team + "_Marker");
            marker->transform()->SetPosition(Vector3(x, kHeight, z + ahead * leg));
            auto* m = marker->AddComponent<AIWayPoint>();
            m->targetSpeed = kSpeed;
            manager->AIWayPoints.emplace_back(m);
        }
        const Quaternion rotation = Quaternion::Euler(0, heading, 0);
        for (int i = 0; i < 4; ++i) {
            GameObject* root = Spawn(type, Vector3(x + 25.0f * i, kHeight, z - ahead * 25.0f * i));
            root->transform()->SetRotation(rotation);
            root->GetComponent<engine::Rigidbody>()->SetVelocity(rotation * Vector3(0, 0, kSpeed));
            root->BroadcastMessage("SetSide", side);
            root->BroadcastMessage("SetAIWeapon", std::string());
            if (!guns)
                if (auto* gun = root->GetComponentInChildren<MultipleGunShootManager>(true))
                    gun->fullLoad = gun->count = 0;
            root->GetComponent<AIFormationFollower>()->SetTeamID(team);
        }
    }
};

void BM_BattleWithWeapons(benchmark::State& state) {
    std::unique_ptr<Battle> battle;
    try {
        battle = std::make_unique<Battle>(state.range(0) != 0);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    double rounds = 0.0;
    for (auto _ : state) {
        battle->SimulatedSecond();
        state.PauseTiming();
        rounds += battle->RoundsInFlight();
        state.ResumeTiming();
    }
    // An iteration is a simulated second of the whole battle; besides its CPU, the gun rounds in flight at the end
    // of each second, on average.
    state.counters["rounds"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
}
// 1: guns and missiles; 0: every gun empty, missiles only. The difference is the rounds' share.
BENCHMARK(BM_BattleWithWeapons)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sortie
