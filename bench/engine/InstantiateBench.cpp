// Cost of copying a 500-object template into the scene, and of destroying the copy again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTemplateObjects = 500;
constexpr int kBranching = 8;  // node i hangs under node (i - 1) / 8: a bushy tree four levels deep

// On every node: a few plain content fields.
class BenchPanel : public Component {
public:
    std::string label = "panel";
    float mass = 1.0f;  // kg
    int serial = 0;
    Vector3 offset = Vector3::zero();  // m
};

// On some nodes: a reference to another node of the same tree, which the copy must re-aim at its own node.
class BenchLinkage : public Component {
public:
    Ref<GameObject> target;
    Ref<Transform> pivot;
    float ratio = 1.0f;
};

// On some nodes: per-frame work, so the copy joins the Update list.
class BenchActuator : public Component {
public:
    float travel = 0.0f;  // m
    float speed = 0.5f;   // m/s

    void Update() override { travel += speed * kFrame; }
};

GameObject* MakeTemplate(World& world) {
    std::vector<GameObject*> nodes;
    nodes.reserve(kTemplateObjects);
    for (int i = 0; i < kTemplateObjects; ++i) {
        GameObject* go = world.CreateAsset("Node" + std::to_string(i));
        if (i > 0) go->transform()->SetParent(nodes[(i - 1) / kBranching]->transform(), false);
        go->transform()->SetLocalPosition(Vector3(static_cast<float>(i % 7), 0.0f, static_cast<float>(i % 5)));
        auto* panel = go->AddComponent<BenchPanel>();
        panel->serial = i;
        panel->mass = 0.5f * static_cast<float>(i);
        panel->offset = Vector3(1.0f, 2.0f, 3.0f);
        if (i % 5 == 0) {
            auto* link = go->AddComponent<BenchLinkage>();
            link->target = nodes.empty() ? go : nodes[i / 2];
            link->pivot = go->transform();
        }
        if (i % 10 == 3) go->AddComponent<BenchActuator>();
        nodes.push_back(go);
    }
    return nodes.front();
}

void ReportPerObject(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kTemplateObjects);
    state.counters["per_object"] = benchmark::Counter(
        kTemplateObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Timed: Instantiate alone. The copy is destroyed and the frame stepped outside the measurement.
void BM_Instantiate_Tree500(benchmark::State& state) {
    World world;
    GameObject* original = MakeTemplate(world);
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(original);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        world.Step(kFrame);
        state.ResumeTiming();
    }
    // The copy's references point into the copy, not back into the template.
    GameObject* copy = world.Instantiate(original);
    auto* link = copy->GetComponent<BenchLinkage>();
    if (link == nullptr || link->target.get() != copy || link->pivot.get() != copy->transform())
        state.SkipWithError("a reference inside the copy still points at the template");
    ReportPerObject(state);
}
BENCHMARK(BM_Instantiate_Tree500)->Unit(benchmark::kMicrosecond);

// Timed: the whole round trip, Instantiate, a first frame (Start runs), DestroyImmediate and the frame that
// frees the objects.
void BM_InstantiateStepDestroy_Tree500(benchmark::State& state) {
    World world;
    GameObject* original = MakeTemplate(world);
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(original);
        world.Step(kFrame);
        world.DestroyImmediate(copy);
        world.Step(kFrame);
    }
    ReportPerObject(state);
}
BENCHMARK(BM_InstantiateStepDestroy_Tree500)->Unit(benchmark::kMicrosecond);

// Timed: DestroyImmediate of a copy that has not had its first frame yet (its Starts are still pending).
void BM_DestroyImmediate_Unstarted500(benchmark::State& state) {
    World world;
    GameObject* original = MakeTemplate(world);
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* copy = world.Instantiate(original);
        state.ResumeTiming();
        world.DestroyImmediate(copy);
        state.PauseTiming();
        world.Step(kFrame);
        state.ResumeTiming();
    }
    ReportPerObject(state);
}
BENCHMARK(BM_DestroyImmediate_Unstarted500)->Unit(benchmark::kMicrosecond);

// Elsewhere in the scene: one long-running routine per component, so the world has routines to search.
class BenchLoiter : public Component {
public:
    void Start() override { StartCoroutine(Loiter()); }

    Routine Loiter() {
        while (true)
            co_await Seconds(1000.0f);
    }
};

// Timed: DestroyImmediate of a copy that has run its first frame; range(0) routines run elsewhere meanwhile.
void BM_DestroyImmediate_Started500(benchmark::State& state) {
    World world;
    GameObject* original = MakeTemplate(world);
    for (int i = 0; i < state.range(0); ++i)
        world.CreateGameObject("Loiterer")->AddComponent<BenchLoiter>();
    world.Step(kFrame);
    if (world.routineCount() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("routines not running");
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* copy = world.Instantiate(original);
        world.Step(kFrame);
        state.ResumeTiming();
        world.DestroyImmediate(copy);
        state.PauseTiming();
        world.Step(kFrame);
        state.ResumeTiming();
    }
    ReportPerObject(state);
}
BENCHMARK(BM_DestroyImmediate_Started500)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sortie::engine

using sortie::engine::BenchActuator;
using sortie::engine::BenchLinkage;
using sortie::engine::BenchLoiter;
using sortie::engine::BenchPanel;

SORTIE_REGISTER(BenchPanel) {
    c.Field("label", &BenchPanel::label);
    c.Field("mass", &BenchPanel::mass);
    c.Field("serial", &BenchPanel::serial);
    c.Field("offset", &BenchPanel::offset);
}

SORTIE_REGISTER(BenchLinkage) {
    c.Field("target", &BenchLinkage::target);
    c.Field("pivot", &BenchLinkage::pivot);
    c.Field("ratio", &BenchLinkage::ratio);
}

SORTIE_REGISTER(BenchLoiter) {
    c.Method("Loiter", &BenchLoiter::Loiter);
}

SORTIE_REGISTER(BenchActuator) {
    c.Field("travel", &BenchActuator::travel);
    c.Field("speed", &BenchActuator::speed);
}
