// CPU cost of a missile salvo: one physics step (0.02 s) with 50 AIM-9Ms (the content's, with motor, fuses and
// seeker) in flight at 700 m/s, each tracking its own drone, the seekers reaching the content's 18 km and searching
// every 0.1 s. Locked on drones 12 km ahead, a search ends at the drone's sphere (about 40 queries); in an empty sky
// it runs all 60 spheres and finds nothing. The budget is 1 ms a step in a release build. Every 100 steps (outside
// the timing) the missiles and drones are put back where they started.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kMissiles = 50;
constexpr float kHeight = 5000.0f;
constexpr float kDroneRange = 12000.0f;

using bench::ContentFolder;

Vector3 Slot(int i) {
    return {static_cast<float>(i % 10) * 300.0f, kHeight + static_cast<float>(i / 10) * 300.0f, 0.0f};
}

class Salvo {
public:
    explicit Salvo(bool drones) {
        world.SetFixedDeltaTime(kStep);
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        world.CreateGameObject("SeaLevel")->tag = "SeaLevel";
        GameObject* ground = world.CreateGameObject("Ground", nullptr, false);
        ground->SetLayer(8);
        ground->transform()->SetPosition({0, -50, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200000, 100, 200000};
        ground->SetActive(true);
        GameObject* prefab = engine::Resources::Load("AIM9M");
        if (prefab == nullptr) throw std::runtime_error("no AIM9M prefab");
        for (int i = 0; i < kMissiles; ++i) {
            if (drones) {
                GameObject* drone = world.CreateGameObject("Drone", nullptr, false);
                drone->AddComponent<engine::BoxCollider>()->size = {1.6f, 1.7f, 15};
                auto* body = drone->AddComponent<engine::Rigidbody>();
                body->mass = 12000.0f;
                body->useGravity = false;
                GameObject* heat = world.CreateGameObject("Heat", drone->transform(), false);
                heat->SetLayer(HeatSeekMissileController::kHeatSourceLayer);
                heat->transform()->SetLocalPosition({0, 0, -8});
                auto* sphere = heat->AddComponent<engine::SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = 9;
                heat->SetActive(true);
                drone->SetActive(true);
                drones_.push_back(body);
            }
            GameObject* missile = world.Instantiate(prefab, Slot(i), engine::Quaternion::identity());
            missiles_.push_back(missile->GetComponent<HeatSeekMissileController>());
        }
        world.Step(kStep);
        for (HeatSeekMissileController* m : missiles_) {
            m->isAct = true;
            m->guidanceDuration = 1e6f;  // however long the run, they all keep guiding
            m->SendMessage("Fire");
        }
        Reset();
    }

    void Reset() {
        for (int i = 0; i < kMissiles; ++i) {
            HeatSeekMissileController* m = missiles_[static_cast<std::size_t>(i)];
            engine::Rigidbody* body = m->rigMissile.get();
            body->SetPosition(Slot(i));
            body->SetRotation(engine::Quaternion::identity());
            body->SetVelocity({0, 0, 700});
            body->SetAngularVelocity({});
            if (drones_.empty()) continue;
            engine::Rigidbody* drone = drones_[static_cast<std::size_t>(i)];
            drone->SetPosition(Slot(i) + Vector3{0, 0, kDroneRange});
            drone->SetVelocity({0, 0, 200});
            m->tTarget = drone->transform()->Find("Heat");
            m->isLocked = true;
        }
        world.Step(kStep);
    }

    // Missiles still guiding: none may have gone off or stopped.
    int Guiding() const {
        int n = 0;
        for (const auto& m : missiles_)
            n += m && m->isAct && m->isTrack;
        return n;
    }

    engine::World world;

private:
    std::vector<engine::Ref<HeatSeekMissileController>> missiles_;
    std::vector<engine::Rigidbody*> drones_;
};

void Run(benchmark::State& state, bool drones) {
    Salvo salvo(drones);
    // Tracking starts 2 s after launch.
    for (int i = 0; i < 110; ++i)
        salvo.world.Step(kStep);
    salvo.Reset();
    int step = 0;
    for (auto _ : state) {
        if (++step % 100 == 0) {
            state.PauseTiming();
            salvo.Reset();
            state.ResumeTiming();
        }
        salvo.world.Step(kStep);
    }
    state.counters["guiding"] = salvo.Guiding();
}

void BM_Step50AIM9MsTrackingDrones12kmAhead(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_Step50AIM9MsTrackingDrones12kmAhead)->Unit(benchmark::kMicrosecond);

void BM_Step50AIM9MsSearchingAnEmptySky(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_Step50AIM9MsSearchingAnEmptySky)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sortie
