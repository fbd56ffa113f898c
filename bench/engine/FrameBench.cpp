// Cost of one World::Step per component: the frame's fixed overhead spread over a populated scene.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 10;
constexpr int kComponents = kObjects * kComponentsPerObject;

// Trivial per-frame work of the kind a gauge or a timer does.
class BenchTicker : public Component {
public:
    float elapsed = 0.0f;  // s

    void Update() override { elapsed += kFrame; }
};

class BenchCounter : public Component {
public:
    int frames = 0;

    void Update() override { ++frames; }
};

// Physics-rate work; runs on the frames that have a fixed step.
class BenchFixedTicker : public Component {
public:
    int steps = 0;

    void FixedUpdate() override { ++steps; }
};

// Overrides no hook: the frame should never visit it.
class BenchPassive : public Component {
public:
    float setting = 1.0f;
};

void Populate(World& world, bool allUpdate) {
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = world.CreateGameObject("Unit");
        for (int k = 0; k < kComponentsPerObject; ++k) {
            if (allUpdate || k < 5) {
                if (k % 2 == 0) {
                    go->AddComponent<BenchTicker>();
                } else {
                    go->AddComponent<BenchCounter>();
                }
            } else if (k < 7) {
                go->AddComponent<BenchFixedTicker>();
            } else {
                go->AddComponent<BenchPassive>();
            }
        }
    }
    world.Step(kFrame);  // Start runs here, outside the measurement
}

void ReportPerComponent(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kComponents);
    state.counters["per_component"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 1 000 objects x 10 components: 5 Update, 2 FixedUpdate, 3 with no hook (plus the Transforms).
void BM_WorldStep_Mixed10k(benchmark::State& state) {
    World world;
    Populate(world, false);
    for (auto _ : state)
        world.Step(kFrame);
    ReportPerComponent(state);
}
BENCHMARK(BM_WorldStep_Mixed10k);

// Every one of the 10 000 components overrides Update: the cost of one visited component.
void BM_WorldStep_AllUpdate10k(benchmark::State& state) {
    World world;
    Populate(world, true);
    for (auto _ : state)
        world.Step(kFrame);
    ReportPerComponent(state);
}
BENCHMARK(BM_WorldStep_AllUpdate10k);

// The frame with nothing in it: the floor under the figures above.
void BM_WorldStep_Empty(benchmark::State& state) {
    World world;
    for (auto _ : state)
        world.Step(kFrame);
}
BENCHMARK(BM_WorldStep_Empty);

}  // namespace
}  // namespace sortie::engine

using sortie::engine::BenchCounter;
using sortie::engine::BenchFixedTicker;
using sortie::engine::BenchPassive;
using sortie::engine::BenchTicker;

SORTIE_REGISTER(BenchTicker) {
    c.Field("elapsed", &BenchTicker::elapsed);
}
SORTIE_REGISTER(BenchCounter) {
    c.Field("frames", &BenchCounter::frames);
}
SORTIE_REGISTER(BenchFixedTicker) {
    c.Field("steps", &BenchFixedTicker::steps);
}
SORTIE_REGISTER(BenchPassive) {
    c.Field("setting", &BenchPassive::setting);
}
