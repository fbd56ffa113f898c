// CPU cost of kit aircraft: one simulated second (50 physics steps of 0.02 s, 60 frames) of F-16Cs flying level
// in the flight-test scene, one alone, 32 and 64 spread over the field. Each iteration starts the aircraft again from
// the same air-start state (outside the timing), so every measured second is the same flight.

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeight = 5000.0f;     // m
constexpr float kSpeed = 230.0f;       // m/s
constexpr float kSpacing = 2500.0f;    // m between aircraft
constexpr float kGridSpan = 17000.0f;  // m: the grid stays 1.5 km inside the 20 km field, flights included

using bench::ContentFolder;

struct Flight {
    GameObject* root = nullptr;
    FixedController* jet = nullptr;
    engine::Rigidbody* body = nullptr;
    Vector3 start;
};

// A world with the flight-test scene and `count` F-16Cs past their spawn hold: gear up, engine running.
class Field {
public:
    explicit Field(int count) {
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        if (!world.LoadScene("FlightTest")) throw std::runtime_error("no FlightTest scene");
        world.Step(kFrame);
        GameObject* prefab = engine::Resources::Load("F16C");
        if (prefab == nullptr) throw std::runtime_error("no F16C prefab");
        // A square grid centred on the field, closer than kSpacing where that would leave the terrain.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const float spacing = std::min(kSpacing, kGridSpan / static_cast<float>(side));
        const float centre = 0.5f * static_cast<float>(side - 1);
        for (int i = 0; i < count; ++i) {
            Flight f;
            const float x = (static_cast<float>(i % side) - centre) * spacing;
            const float z = (static_cast<float>(i / side) - centre) * spacing;
            f.start = {x, kHeight, z};
            f.root = world.Instantiate(prefab, f.start, Quaternion::identity());
            if (engine::Component* hold = f.root->GetComponent("VantoSkyra_SnapOnTerrain"))
                world.DestroyImmediate(hold);
            f.jet = f.root->GetComponent<FixedController>();
            f.body = f.root->GetComponent<engine::Rigidbody>();
            if (f.jet == nullptr || f.body == nullptr) throw std::runtime_error("F16C without its kit root");
            flights.push_back(f);
        }
        world.Step(kFrame);
        bench::StartInCruise(flights, [](const Flight& f) { return f.jet; });
        Restart();
        SimulatedSecond();  // settle the engines and the filters once
    }

    void Restart() {
        for (Flight& f : flights) {
            f.body->SetPosition(f.start);
            f.body->SetRotation(Quaternion::identity());
            f.body->SetVelocity({0, 0, kSpeed});
            f.body->SetAngularVelocity(Vector3::zero());
        }
    }

    // Kept out of line: instruction counts are collected over this call.
    [[gnu::noinline]] void SimulatedSecond() {
        for (int i = 0; i < 60; ++i)
            world.Step(kFrame);
    }

    engine::World world;
    std::vector<Flight> flights;
};

// kit: the kit's root steps the aircraft; without it the same bodies, colliders and wheels only fall, which is
// the engine's share of the cost.
void Measure(benchmark::State& state, bool kit) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Field> field;
    try {
        field = std::make_unique<Field>(count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!kit)
        for (Flight& f : field->flights)
            f.jet->SetEnabled(false);
    const std::uint64_t steps0 = field->world.fixedStepCount();
    for (auto _ : state) {
        state.PauseTiming();
        field->Restart();
        state.ResumeTiming();
        field->SimulatedSecond();
    }
    const auto steps = static_cast<double>(field->world.fixedStepCount() - steps0);
    state.counters["steps_per_sim_s"] = steps / static_cast<double>(state.iterations());
    state.counters["per_aircraft_sim_s"] = bench::PerUnitPerSimulatedSecond(count);
    VantoSkyra_Input::throttleControl = 0.0f;
}

void BM_KitF16C(benchmark::State& state) {
    Measure(state, true);
}
void BM_F16CAirframeWithoutKit(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_KitF16C)->Arg(1)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_F16CAirframeWithoutKit)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sortie
