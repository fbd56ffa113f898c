// CPU cost of a gun fight: one physics step (0.02 s) with 1 000 M61A1 rounds (the content's, which move themselves
// and sweep their path with a ray) in flight at 1 030 m/s among 32 aircraft at 250 m/s, every round swept over its
// 20.6 m step against the aircraft and their wings. The budget is
// 1 ms a step in a release build. Every 20 steps (outside the timing) the rounds that hit are made again and the
// streams are aimed at the formation once more, so each measured step has the full thousand in flight.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/guns/SimBullet.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kAircraft = 32;
constexpr int kRounds = 1000;
constexpr int kStreams = 20;  // muzzles, 50 rounds each, 20 m apart along the stream
constexpr float kHeight = 5000.0f;

using bench::ContentFolder;

class GunFight {
public:
    GunFight() {
        world.SetFixedDeltaTime(kStep);
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        round_ = engine::Resources::Load("M61A1_Round");
        if (round_ == nullptr) throw std::runtime_error("no M61A1_Round prefab");
        for (int i = 0; i < kAircraft; ++i) {
            GameObject* plane = world.CreateGameObject("Aircraft", nullptr, false);
            plane->transform()->SetPosition(
                {static_cast<float>(i % 8) * 60.0f, kHeight + static_cast<float>(i / 8) * 40.0f, 0.0f});
            plane->AddComponent<engine::BoxCollider>()->size = {1.6f, 1.6f, 14.5f};
            GameObject* wing = world.CreateGameObject("Wing", plane->transform());
            wing->AddComponent<engine::BoxCollider>()->size = {10, 0.3f, 3.5f};
            auto* body = plane->AddComponent<engine::Rigidbody>();
            body->mass = 12000.0f;
            body->useGravity = false;
            plane->SetActive(true);
            aircraft_.push_back(body);
        }
        rounds_.resize(kRounds);
        Aim();
    }

    // Rounds back where their stream starts, 300 m behind the formation, and the formation back in place.
    void Aim() {
        for (int i = 0; i < kAircraft; ++i) {
            engine::Rigidbody* body = aircraft_[static_cast<std::size_t>(i)];
            body->SetPosition({static_cast<float>(i % 8) * 60.0f, kHeight + static_cast<float>(i / 8) * 40.0f, 0.0f});
            body->SetVelocity({0, 0, 250});
        }
        for (int i = 0; i < kRounds; ++i) {
            engine::Ref<GameObject>& r = rounds_[static_cast<std::size_t>(i)];
            const int stream = i % kStreams;
            const Vector3 at{static_cast<float>(stream % 10) * 45.0f + 3.0f,
                             kHeight + static_cast<float>(stream / 10) * 60.0f + 0.5f,
                             -300.0f - static_cast<float>(i / kStreams) * 20.0f};
            if (!r) {
                r = world.Instantiate(round_, at, engine::Quaternion::identity());
                ++made;
            }
            r->transform()->SetPosition(at);
            auto* bullet = r->GetComponent<SimBullet>();
            bullet->useGravity = false;
            bullet->Launch({0, 0, 1280}, {});
            bullet->SetSide(1);
        }
        world.Step(kStep);
    }

    engine::World world;
    long long made = 0;  // rounds made: the first thousand, then one for each that hit

private:
    GameObject* round_ = nullptr;
    std::vector<engine::Rigidbody*> aircraft_;
    std::vector<engine::Ref<GameObject>> rounds_;
};

void BM_Step1000RoundsAmong32Aircraft(benchmark::State& state) {
    GunFight fight;
    int step = 0;
    for (auto _ : state) {
        if (++step % 20 == 0) {
            state.PauseTiming();
            fight.Aim();
            state.ResumeTiming();
        }
        fight.world.Step(kStep);
    }
    // The rounds that hit something, per measured step: they did meet the formation.
    state.counters["hits_per_step"] =
        benchmark::Counter(static_cast<double>(fight.made - kRounds) / static_cast<double>(step));
}
BENCHMARK(BM_Step1000RoundsAmong32Aircraft)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sortie
