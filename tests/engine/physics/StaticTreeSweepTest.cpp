#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// A fast body's sweep looks for what is in its reach among the static solids of their own tree, the static
// triggers and the bodies at rest; asked of the whole broadphase, it must find the same.
struct FlightCase {
    const char* name;
    bool continuous;  // the plane stops at the first solid it crosses
    int crowd;        // bodies at rest beside the path, enough to have the whole broadphase asked instead
};

GameObject* Box(World& w, const char* name, const Vector3& at, const Vector3& size, bool trigger) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    go->AddComponent<ContactProbe>();
    return go;
}

Rigidbody* AtRest(GameObject* go, bool kinematic) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    return rb;
}

// Along the plane's path (z, from 0 at 300 m/s, 6 m a step): a trigger gate its wing passes, a post its sensor
// passes, a body at rest with a trigger its wing passes, a kinematic crate, a door moved across the path by its
// transform during the flight, and a wall at the end; a shot crossing the path; a crowd of bodies at rest nearby.
struct Flight {
    Rigidbody* plane;
    Rigidbody* shot;
    GameObject* door;
};

Flight Build(World& w, const FlightCase& c) {
    Box(w, "Gate", {8, 100, 15}, {1, 1, 1}, true);
    Box(w, "Post", {-5, 100, 45}, {1, 1, 1}, false);
    GameObject* cart = Box(w, "Cart", {20, 100, 75}, {2, 2, 2}, false);
    AtRest(cart, false);
    GameObject* hold = w.CreateGameObject("Hold", cart->transform());
    hold->transform()->SetPosition({8, 100, 75});
    hold->AddComponent<SphereCollider>()->isTrigger = true;
    hold->AddComponent<ContactProbe>();
    AtRest(Box(w, "Crate", {-5, 100, 105}, {1, 1, 1}, false), true);
    GameObject* door = Box(w, "Door", {40, 100, 135}, {1, 1, 1}, false);
    Box(w, "Wall", {0, 100, 170}, {40, 40, 1}, false);
    for (int i = 0; i < c.crowd; ++i) {
        const float z = 4.0f * static_cast<float>(i);
        AtRest(Box(w, ("Parked" + std::to_string(i)).c_str(), {30, 100, z}, {1, 1, 1}, false), i % 2 == 0);
    }

    GameObject* plane = w.CreateGameObject("Plane");
    plane->transform()->SetPosition({0, 100, 0});
    auto* body = plane->AddComponent<Rigidbody>();
    body->mass = 20000.0f;
    body->useGravity = false;
    if (c.continuous) body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    body->SetVelocity({0, 0, 300});
    plane->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 15};
    plane->AddComponent<ContactProbe>();
    GameObject* wing = w.CreateGameObject("Wing", plane->transform());
    wing->transform()->SetLocalPosition({5, 0, 0});
    wing->AddComponent<BoxCollider>()->size = {8, 0.3f, 3};
    GameObject* sensor = w.CreateGameObject("Sensor", plane->transform());
    sensor->transform()->SetLocalPosition({-5, 0, 0});
    auto* ball = sensor->AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    ball->isTrigger = true;

    GameObject* shot = w.CreateGameObject("Shot");
    shot->transform()->SetPosition({-60, 100, 15});
    shot->AddComponent<SphereCollider>()->radius = 0.05f;
    shot->AddComponent<ContactProbe>();
    auto* bullet = AtRest(shot, false);
    bullet->mass = 0.05f;
    bullet->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    bullet->SetVelocity({900, 0, 0});
    return {body, shot->GetComponent<Rigidbody>(), door};
}

// Poses and velocities after every step, and what the probes reported.
struct Track {
    std::vector<float> state;
    std::vector<std::string> events;
};

Track Fly(World& w, bool staticTree, const FlightCase& c, Journal& journal) {
    journal.Clear();
    PhysicsWorld::Of(w).walkStaticTree = staticTree;
    const Flight f = Build(w, c);
    Track t;
    for (int i = 0; i < 30; ++i) {
        if (i == 20) f.door->transform()->SetPosition({0, 100, 135});  // across the path, ahead of the plane
        w.Step(0.02f);
        for (const Rigidbody* rb : {f.plane, f.shot}) {
            const Vector3 p = rb->position(), v = rb->velocity();
            const Quaternion q = rb->rotation();
            t.state.insert(t.state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
        }
    }
    t.events = journal.Texts();
    return t;
}

class StaticTreeSweeps : public PhysicsTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(StaticTreeSweeps, FindWhatTheWholeBroadphaseFinds) {
    const FlightCase& c = GetParam();
    const Track fast = Fly(world, true, c, journal);
    World other;
    const Track full = Fly(other, false, c, journal);
    EXPECT_EQ(fast.state, full.state) << c.name;
    EXPECT_EQ(fast.events, full.events) << c.name << "\n" << ::testing::PrintToString(fast.events);
    // The flight met what it passed: the sweeps had something to find.
    const std::string wanted[] = {"Gate.OnTriggerEnter(Wing)", "Post.OnTriggerEnter(Sensor)",
                                  "Hold.OnTriggerEnter(Wing)", "Crate.OnTriggerEnter(Sensor)"};
    for (const std::string& e : wanted)
        EXPECT_NE(std::find(fast.events.begin(), fast.events.end(), e), fast.events.end()) << c.name << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(Table, StaticTreeSweeps,
                         ::testing::Values(FlightCase{"discrete", false, 0}, FlightCase{"continuous", true, 0},
                                           FlightCase{"discrete among a few parked bodies", false, 10},
                                           FlightCase{"continuous among many parked bodies", true, 80}),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
