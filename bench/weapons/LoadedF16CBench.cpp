// CPU cost of the stores an F-16C carries: one simulated second (60 frames) of kit F-16Cs flying level at 5 000 m in
// the flight-test scene, loaded as their content spawns them (the gun, the dispensers, AIM-9M on the tips, AIM-7M on
// 2 and 8, four Mk-82 on jointed bodies) and clean (their weapons object removed before the hard points load). The
// loaded aircraft's share over the clean one's is the stores' cost; the budget is 0.05 ms per aircraft and simulated
// second. The aircraft fly on from one iteration to the next: a store on its joint cannot be moved back with its
// carrier.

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
#include "game/weapons/stores/WeaponHanger.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeight = 5000.0f;   // m
constexpr float kSpeed = 230.0f;     // m/s
constexpr float kSpacing = 2500.0f;  // m between aircraft

using bench::ContentFolder;

class Formation {
public:
    Formation(int count, bool loaded) {
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        if (!world.LoadScene("FlightTest")) throw std::runtime_error("no FlightTest scene");
        world.Step(kFrame);
        GameObject* prefab = engine::Resources::Load("F16C");
        if (prefab == nullptr) throw std::runtime_error("no F16C prefab");
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        std::vector<FixedController*> jets;
        for (int i = 0; i < count; ++i) {
            const Vector3 at{static_cast<float>(i % side) * kSpacing, kHeight, static_cast<float>(i / side) * kSpacing};
            GameObject* root = world.Instantiate(prefab, at, Quaternion::identity());
            if (engine::Component* hold = root->GetComponent("VantoSkyra_SnapOnTerrain")) world.DestroyImmediate(hold);
            if (!loaded)
                if (engine::Transform* weapons = root->transform()->Find("Weapons"))
                    world.DestroyImmediate(weapons->gameObject());
            auto* jet = root->GetComponent<FixedController>();
            auto* body = root->GetComponent<engine::Rigidbody>();
            if (jet == nullptr || body == nullptr) throw std::runtime_error("F16C without its kit root");
            body->SetVelocity({0, 0, kSpeed});
            jets.push_back(jet);
            roots.push_back(root);
        }
        world.Step(kFrame);
        bench::StartInCruise(jets, [](FixedController* jet) { return jet; });
        SimulatedSecond();  // the hard points load, the engines and filters settle
        int hanging = 0;
        for (GameObject* root : roots)
            for (WeaponHanger* hp : root->GetComponentsInChildren<WeaponHanger>())
                if (hp->ordnance() != nullptr) ++hanging;
        if (loaded && hanging != 8 * count) throw std::runtime_error("not every store hangs on its hard point");
    }

    void SimulatedSecond() {
        for (int i = 0; i < 60; ++i)
            world.Step(kFrame);
    }

    engine::World world;
    std::vector<GameObject*> roots;
};

void Measure(benchmark::State& state, bool loaded) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Formation> formation;
    try {
        formation = std::make_unique<Formation>(count, loaded);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state)
        formation->SimulatedSecond();
    state.counters["per_aircraft_sim_s"] = bench::PerUnitPerSimulatedSecond(count);
    VantoSkyra_Input::throttleControl = 0.0f;
}

void BM_LoadedF16C(benchmark::State& state) {
    Measure(state, true);
}
void BM_CleanF16C(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_LoadedF16C)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CleanF16C)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sortie
