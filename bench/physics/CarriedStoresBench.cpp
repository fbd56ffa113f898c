// CPU cost of carriers flying with welded stores in their trees, as jets carry them: one simulated second (50
// physics steps) of one carrier and of 64, each with eight stores on hard points and a fuse trigger on each store.
// What it measures is the engine's share of a loaded jet: the stores following their carrier, the carrier's
// integration with its stores' masses, and the broadphase boxes of a jet's own parts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sortie::engine {
namespace {

constexpr float kDt = 0.02f;
constexpr float kSpeed = 230.0f;     // m/s
constexpr float kSpacing = 2500.0f;  // m between carriers
constexpr int kStores = 8;

struct Carrier {
    Rigidbody* body = nullptr;
    Vector3 start;
};

class Formation {
public:
    explicit Formation(int count) {
        world.AddLogSink([](const LogRecord&) {});
        GameObject* ground = world.CreateGameObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {40000, 1, 40000};
        const int side = count > 1 ? 8 : 1;
        for (int i = 0; i < count; ++i) {
            Carrier c;
            c.start = {(static_cast<float>(i % side) - 3.5f) * kSpacing, 5000.0f,
                       (static_cast<float>(i / side) - 3.5f) * kSpacing};
            if (count == 1) c.start = {0, 5000, 0};
            c.body = MakeCarrier("Carrier" + std::to_string(i), c.start);
            carriers.push_back(c);
        }
        world.Step(kDt);
        Restart();
        SimulatedSecond();
    }

    void Restart() {
        for (Carrier& c : carriers) {
            c.body->SetPosition(c.start);
            c.body->SetRotation(Quaternion::identity());
            c.body->SetVelocity({0, 0, kSpeed});
            c.body->SetAngularVelocity({0.01f, 0.05f, 0.02f});  // a slow turn with a little wobble
        }
    }

    void SimulatedSecond() {
        for (int i = 0; i < 50; ++i)
            world.Step(kDt);
    }

    World world;
    std::vector<Carrier> carriers;

private:
    Rigidbody* MakeCarrier(const std::string& name, const Vector3& at) {
        GameObject* root = world.CreateGameObject(name);
        root->transform()->SetPosition(at);
        root->AddComponent<BoxCollider>()->size = {10, 5, 15};
        auto* body = root->AddComponent<Rigidbody>();
        body->mass = 12000.0f;
        body->useGravity = false;
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
        for (int k = 0; k < kStores; ++k) {
            GameObject* pylon = world.CreateGameObject(name + "Pylon" + std::to_string(k));
            pylon->transform()->SetParent(root->transform(), false);
            pylon->transform()->SetLocalPosition({-3.5f + static_cast<float>(k), -2.5f, 0.5f});
            GameObject* store = world.CreateGameObject(name + "Store" + std::to_string(k));
            store->transform()->SetParent(pylon->transform(), false);
            store->transform()->SetLocalPosition({0, -0.3f, 0});
            store->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 3.0f};
            auto* rb = store->AddComponent<Rigidbody>();
            rb->mass = 200.0f;
            rb->useGravity = false;
            rb->detectCollisions = false;
            GameObject* fuse = world.CreateGameObject(name + "Fuse" + std::to_string(k));
            fuse->transform()->SetParent(store->transform(), false);
            fuse->transform()->SetLocalPosition({0, 0, 1.5f});
            auto* sphere = fuse->AddComponent<SphereCollider>();
            sphere->radius = 0.3f;
            sphere->isTrigger = true;
            store->AddComponent<FixedJoint>()->connectedBody = body;
        }
        return body;
    }
};

void BM_CarriersWithStores(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Formation f(count);
    for (auto _ : state) {
        state.PauseTiming();
        f.Restart();
        state.ResumeTiming();
        f.SimulatedSecond();
    }
    state.counters["per_carrier_sim_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarriersWithStores)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sortie::engine
