// CPU cost of the own flight model: one simulated second (50 physics steps of 0.02 s, 60 frames) of F16C_V1s
// cruising on their autopilot in the flight-test scene, one alone and 32 spread over the field. Each iteration
// starts the aircraft again from the same cruise state (outside the timing), so every measured second is the same
// flight. A second measure runs the same airframes with the flight model switched off: the engine's share.
// In a build without the address sanitizer the suite also counts the heap allocations of the surfaces' frames.
// The figures are the process's CPU time, not the wall clock: on a loaded machine the wall clock also counts the
// time the benchmark waited for a core.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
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
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "game/flightkit/VantoSkyra_Input.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORTIE_COUNT_ALLOCATIONS 0
#else
#define SORTIE_COUNT_ALLOCATIONS 1
#endif

#if SORTIE_COUNT_ALLOCATIONS
namespace {
std::atomic<long long> allocations{0};
}  // namespace
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeight = 2000.0f;  // m
constexpr float kSpeed = 200.0f;    // m/s
constexpr float kCruiseRPM = 4950.0f;
constexpr float kSpacing = 2500.0f;  // m between aircraft, inside the 20 km field

using bench::ContentFolder;

struct Flight {
    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    SimTurbineEngine* engine = nullptr;
    Vector3 start;
};

// A world with the flight-test scene and `count` F16C_V1s cruising on their autopilot.
class Field {
public:
    explicit Field(int count) {
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        if (!world.LoadScene("FlightTest")) throw std::runtime_error("no FlightTest scene");
        world.Step(kFrame);
        GameObject* prefab = engine::Resources::Load("F16C_V1");
        if (prefab == nullptr) throw std::runtime_error("no F16C_V1 prefab");
        const int side = 6;
        for (int i = 0; i < count; ++i) {
            Flight f;
            const float x = (static_cast<float>(i % side) - 2.5f) * kSpacing;
            const float z = (static_cast<float>(i / side) - 2.5f) * kSpacing;
            f.start = {x, kHeight, z};
            f.root = world.Instantiate(prefab, f.start, Quaternion::identity());
            if (engine::Component* snap = f.root->GetComponent("SnapOnTerrain")) world.DestroyImmediate(snap);
            f.body = f.root->GetComponent<engine::Rigidbody>();
            f.engine = f.root->GetComponentInChildren<SimTurbineEngine>();
            if (f.body == nullptr || f.engine == nullptr) throw std::runtime_error("F16C_V1 without its body");
            flights.push_back(f);
        }
        VantoSkyra_Input::throttleControl = 0.8f;
        VantoSkyra_Input::elevatorControl = VantoSkyra_Input::aileronControl = VantoSkyra_Input::rudderControl = 0;
        Restart();
        for (int i = 0; i < 6; ++i)  // past the first slow tick, which finds the sea level
            world.Step(kFrame);
        for (Flight& f : flights)
            if (auto* pilot = f.root->GetComponentInChildren<SimPlaneAutoPilot>()) pilot->StartAutoPilot();
        Restart();
        SimulatedSecond();  // settle the timers and the autopilot once
    }

    void Restart() {
        for (Flight& f : flights) {
            f.body->SetPosition(f.start);
            f.body->SetRotation(Quaternion::identity());
            f.body->SetVelocity({0, 0, kSpeed});
            f.body->SetAngularVelocity(Vector3::zero());
            f.engine->engineRPM = kCruiseRPM;
        }
    }

    void SimulatedSecond() {
        for (int i = 0; i < 60; ++i)
            world.Step(kFrame);
    }

    engine::World world;
    std::vector<Flight> flights;
};

// model: the own flight model's components work; without them the same bodies, colliders and wheels only fall.
void Measure(benchmark::State& state, bool model) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Field> field;
    try {
        field = std::make_unique<Field>(count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!model)
        for (Flight& f : field->flights)
            for (const auto& c : f.root->GetComponentsInChildren<engine::Component>())
                if (c->typeName().rfind("Sim", 0) == 0) c->SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        field->Restart();
        state.ResumeTiming();
        field->SimulatedSecond();
    }
    state.counters["per_aircraft_sim_s"] = bench::PerUnitPerSimulatedSecond(count);
#if SORTIE_COUNT_ALLOCATIONS
    // The surfaces' frames alone, sixty of them per aircraft: they allocate nothing.
    std::vector<SimAirfoil*> surfaces;
    for (Flight& f : field->flights)
        for (SimAirfoil* s : f.root->GetComponentsInChildren<SimAirfoil>())
            surfaces.push_back(s);
    const long long before = allocations.load();
    for (int i = 0; i < 60; ++i)
        for (SimAirfoil* s : surfaces)
            s->Update();
    state.counters["surface_allocs_per_sim_s"] = static_cast<double>(allocations.load() - before) / count;
#endif
    VantoSkyra_Input::throttleControl = 0.0f;
}

void BM_F16CV1(benchmark::State& state) {
    Measure(state, true);
}
void BM_F16CV1AirframeWithoutModel(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_F16CV1)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F16CV1AirframeWithoutModel)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sortie
