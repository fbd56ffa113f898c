// CPU cost of a battle: one world over the flight-test terrain with every unit of it flying or driving, reported
// per unit and simulated second. Today the units are kit F-16Cs in pairs on crossing headings; AI aircraft and
// ground units join the same world as they come. Each iteration starts every unit again from the same state
// (outside the timing), so every measured stretch is the same battle.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchContent.h"
#include "bench/support/KitJets.h"
#include "bench/support/PerSimulatedSecond.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/VantoSkyra_Input.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerIteration = 120;  // two simulated seconds
constexpr float kHalfField = 10000.0f;    // m: the terrain spans -10 km..10 km in x and z
constexpr float kMargin = 1000.0f;        // m kept between a unit and the terrain's edge

using bench::ContentFolder;

// A unit of the battle and the state it starts each iteration from.
struct Unit {
    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};

class Battle {
public:
    Battle() {
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        if (!world.LoadScene("FlightTest")) throw std::runtime_error("no FlightTest scene");
        world.Step(kFrame);
    }

    // Kit F-16Cs on a grid at 3 000 to 6 000 m, gear up and engines running; neighbours fly crossing headings.
    void AddKitJets(int count) {
        GameObject* prefab = engine::Resources::Load("F16C");
        if (prefab == nullptr) throw std::runtime_error("no F16C prefab");
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const float spacing = 2.0f * (kHalfField - kMargin) / static_cast<float>(side);
        std::vector<FixedController*> jets;
        for (int i = 0; i < count; ++i) {
            Unit u;
            u.position = {(static_cast<float>(i % side) + 0.5f) * spacing - (kHalfField - kMargin),
                          3000.0f + 1000.0f * static_cast<float>(i % 4),
                          (static_cast<float>(i / side) + 0.5f) * spacing - (kHalfField - kMargin)};
            const float heading = 90.0f * static_cast<float>(i % 4);
            u.rotation = Quaternion::Euler(0, heading, 0);
            u.velocity = u.rotation * Vector3(0, 0, 230.0f);
            u.root = world.Instantiate(prefab, u.position, u.rotation);
            if (engine::Component* hold = u.root->GetComponent("VantoSkyra_SnapOnTerrain"))
                world.DestroyImmediate(hold);
            auto* jet = u.root->GetComponent<FixedController>();
            u.body = u.root->GetComponent<engine::Rigidbody>();
            if (jet == nullptr || u.body == nullptr) throw std::runtime_error("F16C without its kit root");
            jets.push_back(jet);
            units.push_back(u);
        }
        world.Step(kFrame);
        bench::StartInCruise(jets, [](FixedController* jet) { return jet; });
        Restart();
        Run();  // settle the engines and the filters once
    }

    void Restart() {
        for (Unit& u : units) {
            u.body->SetPosition(u.position);
            u.body->SetRotation(u.rotation);
            u.body->SetVelocity(u.velocity);
            u.body->SetAngularVelocity(Vector3::zero());
        }
    }

    void Run() {
        for (int i = 0; i < kFramesPerIteration; ++i)
            world.Step(kFrame);
    }

    // Every unit still over the terrain, so that none is measured flying over nothing.
    bool AllOverTerrain() const {
        for (const Unit& u : units) {
            const Vector3 p = u.root->transform()->position();
            if (std::fabs(p.x) > kHalfField || std::fabs(p.z) > kHalfField) return false;
        }
        return true;
    }

    engine::World world;
    std::vector<Unit> units;
};

void BM_Battle(benchmark::State& state) {
    std::unique_ptr<Battle> battle;
    try {
        battle = std::make_unique<Battle>();
        battle->AddKitJets(static_cast<int>(state.range(0)));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        battle->Restart();
        state.ResumeTiming();
        battle->Run();
    }
    if (!battle->AllOverTerrain()) state.SkipWithError("a unit left the terrain");
    const auto units = static_cast<double>(battle->units.size());
    const double simulated = kFramesPerIteration * static_cast<double>(kFrame);
    state.counters["units"] = units;
    state.counters["per_unit_sim_s"] = bench::PerUnitPerSimulatedSecond(units, simulated);
    VantoSkyra_Input::throttleControl = 0.0f;
}
BENCHMARK(BM_Battle)->ArgName("kit_jets")->Arg(32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace sortie
