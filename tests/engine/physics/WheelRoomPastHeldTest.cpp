#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/WheelLook.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;

// A three-wheeled jet high over a runway carrying stores welded to it (bodies that take no contacts but have solids
// its wheel rays could test), `stores` of them hung ahead of its nose wheel, out of the wheels' reach but inside the
// room kept around them. Built alike in two worlds, one finding rooms clear past the stores and one not; the switch
// is shared, so it is set before each world's step.
struct Field {
    World world;
    Rigidbody* jet = nullptr;
    std::vector<WheelCollider*> wheels;
    std::vector<GameObject*> stores;
    bool pastHeld;
    const bool pastAtStart;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }

    GameObject* Store(const std::string& name, const Vector3& local) {
        GameObject* go = Box(name, {}, {0.3f, 0.3f, 0.6f});
        go->transform()->SetParent(jet->transform());
        go->transform()->SetLocalPosition(local);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 100.0f;
        rb->detectCollisions = false;
        rb->useGravity = false;
        go->AddComponent<FixedJoint>()->connectedBody = jet;
        stores.push_back(go);
        return go;
    }

    Field(bool past, int storeCount, bool gravity) : pastHeld(past), pastAtStart(past) {
        Box("Runway", {0, -0.5f, 0}, {2000, 1, 2000});
        GameObject* body = Box("Jet", {0, 3.0f, 0}, {2, 1, 6});
        jet = body->AddComponent<Rigidbody>();
        jet->mass = 1500.0f;
        jet->useGravity = gravity;
        wheels = AddTricycleWheels(world, body);
        for (int i = 0; i < storeCount; ++i)
            Store("Store" + std::to_string(i), {0.4f * static_cast<float>(i % 3 - 1), -1.3f, 3.2f + 0.7f * (i / 3)});
        Step(0.0f);
        jet->SetVelocity({0, 0, 10});
    }

    void Step(float dt) {
        const bool was = PhysicsWorld::roomsPastHeldBodies;
        PhysicsWorld::roomsPastHeldBodies = pastHeld;
        world.Step(dt);
        PhysicsWorld::roomsPastHeldBodies = was;
    }

    // The jet's pose, every wheel's contact and every store's position, to the bit.
    std::vector<std::string> Look() const {
        std::vector<std::string> out = LookAtWheels(jet, wheels);
        char text[200];
        for (const GameObject* s : stores) {
            const Vector3 p = s->transform()->position();
            std::snprintf(text, sizeof text, "%s %a %a %a", s->name.c_str(), p.x, p.y, p.z);
            out.emplace_back(text);
        }
        return out;
    }
};

struct Flight {
    const char* name;
    int stores;
    bool gravity;
    int steps;
    std::function<void(Field&, int)> before;  // before each step, given its number
    bool roomsGain;  // rooms past the stores answer more tests than rooms that must hold nothing
};

void PrintTo(const Flight& f, std::ostream* os) {
    *os << f.name;
}

class WheelRoomsPastHeld : public ::testing::TestWithParam<Flight> {};

// Rooms found clear past the stores welded to the jet find the same contacts, and the jet takes the same path, step
// by step, as rooms that must hold nothing: a store moved, released, welded or hung under a wheel is seen as the
// broadphase's walk sees it.
TEST_P(WheelRoomsPastHeld, FindWhatRoomsHoldingNothingFind) {
    const Flight& f = GetParam();
    Field past(true, f.stores, f.gravity);
    Field plain(false, f.stores, f.gravity);
    for (int i = 0; i < f.steps; ++i) {
        f.before(past, i);
        f.before(plain, i);
        past.Step(kDt);
        plain.Step(kDt);
        ASSERT_EQ(past.Look(), plain.Look()) << "after step " << i + 1;
    }
    if (f.roomsGain)
        EXPECT_GT(past.physics().wheelRoomsKept(), plain.physics().wheelRoomsKept());
    else
        EXPECT_EQ(past.physics().wheelRoomsKept(), plain.physics().wheelRoomsKept());
}

void Steady(Field&, int) {}

INSTANTIATE_TEST_SUITE_P(Table, WheelRoomsPastHeld,
                         ::testing::Values(Flight{"StoresAheadOfTheWheels", 3, false, 60, Steady, true},
                                           // More stores in the room than it notes: it is not found clear.
                                           Flight{"MoreStoresThanARoomNotes", 6, false, 60, Steady, false},
                                           Flight{"StoreSlidUnderTheNoseWheel", 3, false, 60,
                                                  [](Field& f, int i) {
                                                      if (i == 15)
                                                          f.stores[1]->transform()->SetLocalPosition({0, -1.7f, 2.0f});
                                                      if (i == 40)
                                                          f.stores[1]->transform()->SetLocalPosition({0, -1.3f, 3.2f});
                                                  },
                                                  true},
                                           Flight{"StoreReleasedUnderTheWheels", 3, true, 60,
                                                  [](Field& f, int i) {
                                                      if (i != 10) return;
                                                      GameObject* s = f.stores[1];
                                                      f.world.DestroyImmediate(s->GetComponent<FixedJoint>());
                                                      s->GetComponent<Rigidbody>()->useGravity = true;
                                                      s->GetComponent<Rigidbody>()->SetVelocity({0, -1, 4});
                                                  },
                                                  true},
                                           Flight{"StoreWeldedInFlight", 2, false, 50,
                                                  [](Field& f, int i) {
                                                      if (i == 12) f.Store("Late", {0.3f, -1.65f, 1.9f});
                                                  },
                                                  true},
                                           Flight{"StoreColliderTurnedOff", 3, false, 50,
                                                  [](Field& f, int i) {
                                                      if (i == 10)
                                                          f.stores[0]->GetComponent<BoxCollider>()->SetEnabled(false);
                                                      if (i == 30)
                                                          f.stores[0]->GetComponent<BoxCollider>()->SetEnabled(true);
                                                  },
                                                  true},
                                           // Rooms found past the stores are not trusted while the switch is off, nor
                                           // those found without them once it is back on.
                                           Flight{
                                               "SwitchedOffAndOnAgain", 3, false, 50,
                                               [](Field& f, int i) {
                                                   if (f.pastAtStart && i == 10) f.pastHeld = false;
                                                   if (i == 12)
                                                       f.stores[2]->transform()->SetLocalPosition({0.4f, -1.7f, 2.0f});
                                                   if (f.pastAtStart && i == 16) f.pastHeld = true;
                                                   if (i == 30)
                                                       f.stores[2]->transform()->SetLocalPosition({0.4f, -1.3f, 3.2f});
                                               },
                                               true}),
                         [](const ::testing::TestParamInfo<Flight>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
