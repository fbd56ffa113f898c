// Cost of finding an object by tag in a populated world, as a spawned missile or an engine start does it: the
// wanted object is one of a few tagged ones among many untagged (64 jets' worth of objects).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sortie::engine {
namespace {

constexpr int kObjects = 20000;

void BM_FindWithTag(benchmark::State& state) {
    World world;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = world.CreateGameObject("Part" + std::to_string(i));
        if (i % 300 == 0) go->tag = "Player";
    }
    // The one asked for comes last, as the sea level does once the jets are in.
    world.CreateGameObject("Sea")->tag = "SeaLevel";
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindWithTag("SeaLevel"));
}
BENCHMARK(BM_FindWithTag);

}  // namespace
}  // namespace sortie::engine
