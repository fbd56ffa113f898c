#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/WheelLook.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;
constexpr float kMass = 1500.0f;
constexpr int kAsideLayer = 9;  // the wheels' layer (0) ignores it until a scene says otherwise

// A three-wheeled jet flying over a runway, with things that can come into its wheels' reach: a static crate parked
// far off, a kinematic cart, a body carrying only a trigger, a sphere on a layer the wheels ignore, and a second jet.
// Built alike in two worlds, one keeping clear rooms around the wheel rays and one walking the broadphase each step.
struct Field {
    World world;
    Rigidbody* jet = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* cart = nullptr;
    GameObject* hollow = nullptr;  // a body with a trigger and no solid
    GameObject* aside = nullptr;
    Rigidbody* other = nullptr;
    std::vector<WheelCollider*> wheels;
    const bool rooms;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    GameObject* Box(const char* name, const Vector3& at, const Vector3& size) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }

    Field(bool keep, const Vector3& start, const Vector3& velocity, bool gravity) : rooms(keep) {
        physics().keepWheelRooms = keep;
        physics().IgnoreLayerCollision(0, kAsideLayer);
        Box("Runway", {0, -0.5f, 0}, {2000, 1, 2000});
        crate = Box("Crate", {300, 0.5f, 300}, {4, 1, 4});
        cart = Box("Cart", {-300, 0.5f, 0}, {4, 1, 4})->AddComponent<Rigidbody>();
        cart->isKinematic = true;
        hollow = world.CreateGameObject("Hollow");
        hollow->transform()->SetPosition({0, 1.4f, 5});
        hollow->AddComponent<SphereCollider>()->isTrigger = true;
        hollow->AddComponent<Rigidbody>()->isKinematic = true;
        aside = world.CreateGameObject("Aside");
        aside->transform()->SetPosition({0, 1.2f, 6});
        aside->AddComponent<SphereCollider>()->radius = 1.0f;
        aside->SetLayer(kAsideLayer);
        other = Box("Other", {200, 40, 0}, {2, 1, 6})->AddComponent<Rigidbody>();
        other->useGravity = false;

        GameObject* body = Box("Jet", start, {2, 1, 6});
        jet = body->AddComponent<Rigidbody>();
        jet->mass = kMass;
        jet->useGravity = gravity;
        wheels = AddTricycleWheels(world, body);
        world.Step(0.0f);
        jet->SetVelocity(velocity);
        other->SetVelocity({-10, 0, 0});
    }

    // The jet's pose and every wheel's contact, to the bit.
    std::vector<std::string> Look() const { return LookAtWheels(jet, wheels); }

    // Where the jet's wheels will be in `ahead` steps, at the height `y`.
    Vector3 Under(int ahead, float y) const {
        const Vector3 p = jet->transform()->position() + jet->velocity() * (kDt * static_cast<float>(ahead));
        return {p.x, y, p.z};
    }
};

struct Flight {
    const char* name;
    Vector3 start;
    Vector3 velocity;
    bool gravity;
    int steps;
    std::function<void(Field&, int)> before;  // before each step, given its number
    bool grounds;                             // some wheel touches something on the way
};

void PrintTo(const Flight& f, std::ostream* os) {
    *os << f.name;
}

void Steady(Field&, int) {}

class WheelRooms : public ::testing::TestWithParam<Flight> {};

// A jet whose wheels' clear test is answered by a room kept clear around them finds the same contacts and takes
// the same path, step by step, as one that walks the broadphase at every step; the rooms answer some of the tests.
TEST_P(WheelRooms, KeptRoomsFindWhatTheWalkFinds) {
    const Flight& f = GetParam();
    Field kept(true, f.start, f.velocity, f.gravity);
    Field walked(false, f.start, f.velocity, f.gravity);
    bool grounded = false;
    for (int i = 0; i < f.steps; ++i) {
        f.before(kept, i);
        f.before(walked, i);
        kept.world.Step(kDt);
        walked.world.Step(kDt);
        ASSERT_EQ(kept.Look(), walked.Look()) << "after step " << i + 1;
        for (const WheelCollider* w : walked.wheels)
            grounded = grounded || w->isGrounded();
    }
    EXPECT_EQ(grounded, f.grounds) << "the flight covers what it is named for";
    EXPECT_EQ(walked.physics().wheelRoomsKept(), 0u);
    EXPECT_GT(kept.physics().wheelRoomsKept(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WheelRooms,
    ::testing::Values(
        Flight{"LevelInTheOpen", {0, 6, 0}, {0, 0, 15}, false, 60, Steady, false},
        Flight{"SettlingOntoTheRunway", {0, 3.5f, 0}, {0, 0, 10}, true, 60, Steady, true},
        Flight{"CrateMovedUnderneath",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               40,
               [](Field& f, int i) {
                   if (i == 12) f.crate->transform()->SetPosition(f.Under(3, 1.2f));
                   if (i == 25) f.crate->transform()->SetPosition({300, 0.5f, 300});
               },
               true},
        Flight{"CrateMadeUnderneath",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               30,
               [](Field& f, int i) {
                   if (i == 12) f.Box("New", f.Under(2, 1.2f), {4, 1, 4});
               },
               true},
        Flight{"CrateRemovedFromUnderneath",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               40,
               [](Field& f, int i) {
                   if (i == 0) f.crate->transform()->SetPosition(f.Under(10, 1.2f));
                   if (i == 14) f.world.DestroyImmediate(f.crate);
               },
               true},
        Flight{"CartDrivenUnderneath",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               50,
               [](Field& f, int i) {
                   if (i >= 10) {
                       Vector3 at = f.Under(4, 1.2f);
                       at.x -= 0.4f * static_cast<float>(std::max(0, 30 - i));
                       f.cart->transform()->SetPosition(at);
                   }
               },
               true},
        Flight{"HollowBodyGivenASolid",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               40,
               [](Field& f, int i) {
                   if (i == 10) f.hollow->AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
               },
               true},
        Flight{"AsideLayerTakenIntoReach",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               60,
               [](Field& f, int i) {
                   if (i == 20) f.physics().IgnoreLayerCollision(0, kAsideLayer, false);
               },
               true},
        Flight{"AsideSphereMovedToTheWheelsLayer",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               60,
               [](Field& f, int i) {
                   if (i == 20) f.aside->SetLayer(0);
               },
               true},
        Flight{"OtherJetFlyingBeneath",
               {0, 45, 0},
               {10, 0, 0},
               false,
               60,
               [](Field& f, int i) {
                   if (i == 5) f.other->transform()->SetPosition(f.Under(20, 42.9f) + Vector3(10, 0, 0));
               },
               true},
        Flight{"OriginShiftedInFlight",
               {0, 3.0f, 0},
               {0, 0, 10},
               true,
               40,
               [](Field& f, int i) {
                   if (i == 10) f.physics().ShiftOrigin({120, -40, -60});
               },
               true},
        Flight{"SwitchedOffAndOnAgain",
               {0, 3.0f, 0},
               {0, 0, 10},
               false,
               40,
               // Rooms kept before the switch is turned off are not trusted once it is back on.
               [](Field& f, int i) {
                   if (f.rooms && i == 10) f.physics().keepWheelRooms = false;
                   if (i == 12) f.crate->transform()->SetPosition(f.Under(6, 1.2f));
                   if (f.rooms && i == 14) f.physics().keepWheelRooms = true;
               },
               true}),
    [](const ::testing::TestParamInfo<Flight>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
