// Cost of named calls: scheduling many with spread delays, then stepping until all have fired.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCalls = 100000;
constexpr int kDelaySlots = 60;  // delays spread evenly over one second of frames

class BenchFuse : public Component {
public:
    int fired = 0;

    void Detonate() { ++fired; }
};

// kCalls named calls spread over range(0) components: the fewer components, the more calls wait on each one.
void BM_Invoke_ScheduleAndFire(benchmark::State& state) {
    const int componentCount = static_cast<int>(state.range(0));
    World world;
    std::vector<BenchFuse*> fuses;
    fuses.reserve(componentCount);
    for (int i = 0; i < componentCount; ++i)
        fuses.push_back(world.CreateGameObject("Fuse")->AddComponent<BenchFuse>());
    world.Step(kFrame);
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            // Neighbouring calls on one component get different delays, so they fire out of scheduling order.
            const float delay = static_cast<float>((i * 7) % kDelaySlots) * kFrame;
            fuses[i % componentCount]->Invoke("Detonate", delay);
        }
        while (world.pendingInvokeCount() > 0) {
            world.Step(kFrame);
            ++frames;
        }
    }
    long fired = 0;
    for (BenchFuse* f : fuses)
        fired += f->fired;
    if (fired != static_cast<long>(state.iterations()) * kCalls) state.SkipWithError("not every named call fired");
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Invoke_ScheduleAndFire)->Arg(1000)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond);

// Scheduling alone (the calls are cancelled outside the measurement).
void BM_Invoke_Schedule(benchmark::State& state) {
    World world;
    constexpr int kComponents = 1000;
    std::vector<BenchFuse*> fuses;
    for (int i = 0; i < kComponents; ++i)
        fuses.push_back(world.CreateGameObject("Fuse")->AddComponent<BenchFuse>());
    world.Step(kFrame);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            fuses[i % kComponents]->Invoke("Detonate", static_cast<float>((i * 7) % kDelaySlots) * kFrame);
        state.PauseTiming();
        for (BenchFuse* f : fuses)
            f->CancelInvoke();
        // Cancelled calls leave the queue only when they fall due.
        while (world.pendingInvokeCount() > 0)
            world.Step(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Invoke_Schedule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sortie::engine

using sortie::engine::BenchFuse;

SORTIE_REGISTER(BenchFuse) {
    c.Method("Detonate", &BenchFuse::Detonate);
}
