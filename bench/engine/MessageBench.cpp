// Cost of delivering messages by name: to one object, and down a tree.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine {
namespace {

// Takes the message; keeps a running total so the call cannot be optimised away.
class BenchHitReceiver : public Component {
public:
    long total = 0;

    void ApplyDamage(int amount) { total += amount; }
};

// Handles other messages only, so dispatch has to look at it and move on.
class BenchBystander : public Component {
public:
    float heat = 0.0f;

    void Cool(float amount) { heat -= amount; }
    void Reset() { heat = 0.0f; }
};

// Registers a field but no message.
class BenchInert : public Component {
public:
    int unused = 0;
};

// Counts what reaches it down a tree.
class BenchBroadcastReceiver : public Component {
public:
    long received = 0;

    void Alarm(int level) { received += level; }
};

GameObject* MakeTarget(World& world) {
    GameObject* go = world.CreateGameObject("Target");
    go->AddComponent<BenchBystander>();
    go->AddComponent<BenchInert>();
    go->AddComponent<BenchHitReceiver>();
    go->AddComponent<BenchBystander>();
    return go;
}

// Every send of 3 reached the handler once.
void ExpectDelivered(benchmark::State& state, GameObject* go) {
    if (go->GetComponent<BenchHitReceiver>()->total != 3 * static_cast<long>(state.iterations()))
        state.SkipWithError("the handler did not receive every message exactly once");
}

// An int message to an object with a Transform and four components, one of which handles it.
void BM_SendMessage_OneHandler(benchmark::State& state) {
    World world;
    GameObject* go = MakeTarget(world);
    for (auto _ : state)
        go->SendMessage("ApplyDamage", 3);
    ExpectDelivered(state, go);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage_OneHandler);

// The same, with the argument built once outside the loop.
void BM_SendMessage_OneHandlerPrebuiltArg(benchmark::State& state) {
    World world;
    GameObject* go = MakeTarget(world);
    const Value arg(3);
    for (auto _ : state)
        go->SendMessage("ApplyDamage", arg);
    ExpectDelivered(state, go);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage_OneHandlerPrebuiltArg);

// Delivery alone, with the name interned once by the caller: what SendMessage costs beyond the name lookup.
void BM_Deliver_InternedId(benchmark::State& state) {
    World world;
    GameObject* go = MakeTarget(world);
    const int id = MessageId("ApplyDamage");
    const Value arg(3);
    for (auto _ : state)
        go->Deliver(id, arg);
    ExpectDelivered(state, go);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Deliver_InternedId);

// A float sent to an int handler: the conversion path.
void BM_SendMessage_FloatToInt(benchmark::State& state) {
    World world;
    GameObject* go = MakeTarget(world);
    for (auto _ : state)
        go->SendMessage("ApplyDamage", 3.0f);
    ExpectDelivered(state, go);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage_FloatToInt);

// A message nobody on the object handles (the common "optional receiver" case).
void BM_SendMessage_NoHandler(benchmark::State& state) {
    World world;
    GameObject* go = MakeTarget(world);
    for (auto _ : state)
        go->SendMessage("NobodyListens", 3);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage_NoHandler);

// Root, 9 children, 10 grandchildren under each: 100 objects, one handler each.
constexpr int kBroadcastObjects = 100;

GameObject* MakeBroadcastTree(World& world) {
    GameObject* root = world.CreateGameObject("Root");
    root->AddComponent<BenchBroadcastReceiver>();
    for (int i = 0; i < 9; ++i) {
        GameObject* child = world.CreateGameObject("Section", root->transform());
        child->AddComponent<BenchBroadcastReceiver>();
        for (int j = 0; j < 10; ++j) {
            GameObject* leaf = world.CreateGameObject("Leaf", child->transform());
            leaf->AddComponent<BenchBroadcastReceiver>();
        }
    }
    return root;
}

void BM_BroadcastMessage_Tree100(benchmark::State& state) {
    World world;
    GameObject* root = MakeBroadcastTree(world);
    for (auto _ : state)
        root->BroadcastMessage("Alarm", 1);
    if (root->GetComponent<BenchBroadcastReceiver>()->received != static_cast<long>(state.iterations()))
        state.SkipWithError("the root did not receive every broadcast");
    state.SetItemsProcessed(state.iterations() * kBroadcastObjects);
    state.counters["per_object"] = benchmark::Counter(
        kBroadcastObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BroadcastMessage_Tree100);

}  // namespace
}  // namespace sortie::engine

using sortie::engine::BenchBroadcastReceiver;
using sortie::engine::BenchBystander;
using sortie::engine::BenchHitReceiver;
using sortie::engine::BenchInert;

SORTIE_REGISTER(BenchHitReceiver) {
    c.Method("ApplyDamage", &BenchHitReceiver::ApplyDamage);
}

SORTIE_REGISTER(BenchBystander) {
    c.Method("Cool", &BenchBystander::Cool);
    c.Method("Reset", &BenchBystander::Reset);
}

SORTIE_REGISTER(BenchInert) {
    c.Field("unused", &BenchInert::unused);
}

SORTIE_REGISTER(BenchBroadcastReceiver) {
    c.Method("Alarm", &BenchBroadcastReceiver::Alarm);
}
