// CPU cost of an F-16C's airframe systems (the "Systems" tree of the content: switches, networks, gates, gear,
// flaps, brakes, steering, hook, canopy, animators and the seat) standing on the flight-test field with the engine
// at idle, on the kit (F16C) and on the own flight model (F16C_V1): one simulated second (60 frames) per iteration,
// one aircraft alone and 32 side by side. The same aircraft with their systems switched off give the rest's share;
// the difference is what the systems cost. The figures are CPU time, which a loaded machine inflates less than the
// wall clock.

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
#include "game/frontend/GamePlaySettingsController.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 40.0f;  // m between aircraft along the field's runway
constexpr float kSettle = 5.0f;    // s of networks and gates coming alive before the measure

using bench::ContentFolder;

class Field {
public:
    Field(const char* prefabName, int count) {
        GamePlaySettingsController::enableColdStart = false;
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        if (!world.LoadScene("FlightTest")) throw std::runtime_error("no FlightTest scene");
        world.Step(kFrame);
        GameObject* prefab = engine::Resources::Load(prefabName);
        if (prefab == nullptr) throw std::runtime_error(std::string("no prefab ") + prefabName);
        for (int i = 0; i < count; ++i) {
            const Vector3 at((static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kSpacing, 3.0f, -1400.0f);
            GameObject* root = world.Instantiate(prefab, at, Quaternion::identity());
            engine::Transform* systems = root->transform()->Find("Systems");
            if (systems == nullptr) throw std::runtime_error(std::string(prefabName) + " has no Systems tree");
            systemsOf.push_back(systems->gameObject());
        }
        for (int i = 0; i < static_cast<int>(kSettle / kFrame); ++i)
            world.Step(kFrame);
    }

    void SetSystemsEnabled(bool on) {
        for (GameObject* systems : systemsOf)
            for (engine::Component* c : systems->GetComponentsInChildren<engine::Component>(true))
                if (c->typeName() != "Transform") c->SetEnabled(on);
    }

    void SimulatedSecond() {
        for (int i = 0; i < 60; ++i)
            world.Step(kFrame);
    }

    engine::World world;
    std::vector<GameObject*> systemsOf;
};

void Measure(benchmark::State& state, const char* prefab, bool systems) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Field> field;
    try {
        field = std::make_unique<Field>(prefab, count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!systems) field->SetSystemsEnabled(false);
    for (auto _ : state)
        field->SimulatedSecond();
    state.counters["per_aircraft_sim_s"] = bench::PerUnitPerSimulatedSecond(count);
}

void BM_KitF16CWithSystems(benchmark::State& state) {
    Measure(state, "F16C", true);
}
void BM_KitF16CWithoutSystems(benchmark::State& state) {
    Measure(state, "F16C", false);
}
void BM_F16CV1WithSystems(benchmark::State& state) {
    Measure(state, "F16C_V1", true);
}
void BM_F16CV1WithoutSystems(benchmark::State& state) {
    Measure(state, "F16C_V1", false);
}
BENCHMARK(BM_KitF16CWithSystems)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitF16CWithoutSystems)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F16CV1WithSystems)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F16CV1WithoutSystems)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sortie
