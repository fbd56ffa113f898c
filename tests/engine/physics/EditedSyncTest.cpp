#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;

// One scene, built alike in two worlds. A body rising at 1 m/s carries a child box, a trigger and a kinematic
// body of its own; beside it a static box, a static box under an empty holder, a body under an empty rig, a body
// on a fixed joint to the world, and a box whose collider starts disabled; a trigger sphere on the body (an engine's
// heat) and a static upright capsule. Gravity is off.
struct Scene {
    World& world;
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    GameObject* trigger = nullptr;
    GameObject* rider = nullptr;
    GameObject* loose = nullptr;
    GameObject* holder = nullptr;
    GameObject* held = nullptr;
    GameObject* rig = nullptr;
    GameObject* cart = nullptr;
    GameObject* trailer = nullptr;
    GameObject* spare = nullptr;
    GameObject* heat = nullptr;
    GameObject* post = nullptr;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    // The reference world compares every setting at each sync (a new material re-groups every collider).
    bool compareAll = false;
    void Sync() {
        if (compareAll) {
            PhysicMaterial unused;
            unused.name = "Unused";
            physics().SetMaterial(unused);
        }
        physics().SyncTransforms();
    }

    GameObject* Box(const char* name, const Vector3& at, GameObject* parent, bool body) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        if (parent != nullptr) go->transform()->SetParent(parent->transform());
        go->AddComponent<BoxCollider>()->size = {1, 1, 1};
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }

    explicit Scene(World& w) : world(w) {
        physics().SetGravity(Vector3::zero());
        body = Box("Body", {0, 0, 0}, nullptr, true);
        body->GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
        arm = Box("Arm", {0, 0, 4}, body, false);
        trigger = Box("Trigger", {4, 0, 0}, body, false);
        trigger->GetComponent<Collider>()->isTrigger = true;
        rider = Box("Rider", {-4, 0, 0}, body, true);
        rider->GetComponent<Rigidbody>()->isKinematic = true;
        loose = Box("Loose", {0, 0, -8}, nullptr, false);
        holder = world.CreateGameObject("Holder");
        holder->transform()->SetPosition({-8, 0, 0});
        held = Box("Held", {-8, 0, 0}, holder, false);
        rig = world.CreateGameObject("Rig");
        rig->transform()->SetPosition({8, 0, 0});
        cart = Box("Cart", {8, 0, 0}, rig, true);
        trailer = Box("Trailer", {8, 0, 8}, nullptr, true);
        trailer->AddComponent<FixedJoint>();
        spare = Box("Spare", {0, 0, 8}, nullptr, false);
        spare->GetComponent<Collider>()->SetEnabled(false);
        heat = world.CreateGameObject("Heat");
        heat->transform()->SetPosition({2, 0, -3});
        heat->transform()->SetParent(body->transform());
        auto* sphere = heat->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        post = world.CreateGameObject("Post");
        post->transform()->SetPosition({-3, 0, -4});
        post->AddComponent<CapsuleCollider>();
        for (int i = 0; i < 3; ++i)
            world.Step(kDt);
    }

    // What rays straight down over every object see, with and without triggers, on every layer and on layer 0.
    std::vector<std::string> Look() {
        std::vector<std::string> seen;
        const Vector3 spots[] = {{0, 0, 0},      {0, 0, 4},      {4, 0, 0},      {-4, 0, 0},  {0, 0, -8},
                                 {-8, 0, 0},     {8, 0, 0},      {8, 0, 8},      {0, 0, 8},   {0, 0, -6},
                                 {3, 0, 3},      {-8, 0, 4},     {2, 0, 0},      {-8, 0, -3}, {8, 0, -3},
                                 {2, 0, -3},     {2.8f, 0, -3},  {3.5f, 0, -2},  {-3, 0, -4}, {-3, 0, -4.8f},
                                 {-2.3f, 0, -4}, {-3, 0, -3.2f}, {1.2f, 0, 1.2f}};
        for (const Vector3& s : spots) {
            for (const QueryTriggerInteraction q :
                 {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore}) {
                for (const int mask : {kAllLayers, 1}) {
                    RaycastHit hit;
                    std::string line = std::to_string(s.x) + "," + std::to_string(s.z) + ": ";
                    if (physics().Raycast({s.x, 50, s.z}, Vector3::down(), hit, 100.0f, mask, q)) {
                        const Vector3 p = hit.point;
                        line += hit.collider->gameObject()->name + " at " + std::to_string(p.x) + " " +
                                std::to_string(p.y) + " " + std::to_string(p.z) + " on " +
                                (hit.rigidbody != nullptr ? hit.rigidbody->gameObject()->name : "none");
                    } else {
                        line += "nothing";
                    }
                    seen.push_back(line);
                }
            }
        }
        return seen;
    }

    // Every body's pose and velocity, to the bit.
    std::vector<std::string> Poses() { return BodyStates(world); }
};

struct EditCase {
    const char* name;
    std::function<void(Scene&)> edit;
};

class EditedSync : public ::testing::TestWithParam<EditCase> {
protected:
    // `edited` takes the simulation's own sync of what was edited; `reference` is made to re-group every collider
    // at each of its syncs (a new material does it), which then visits every record.
    World editedWorld;
    World referenceWorld;
    Scene edited{editedWorld};
    Scene reference{referenceWorld};

    EditedSync() { reference.compareAll = true; }

    void ForceFullSync() {
        PhysicMaterial unused;
        unused.name = "Unused";
        reference.physics().SetMaterial(unused);
    }
    // Both worlds take what changed now (a query's sync, the step's own one without the step).
    void SyncBoth() {
        edited.physics().SyncTransforms();
        ForceFullSync();
        reference.physics().SyncTransforms();
    }
};

// After the edit, at the next sync, at each step and at the sync after it (where the step's own writes meet what it
// did not place), both worlds see the same, to the bit.
TEST_P(EditedSync, SeesWhatAFullSyncSees) {
    const EditCase& c = GetParam();
    c.edit(edited);
    c.edit(reference);
    SyncBoth();
    EXPECT_EQ(edited.Look(), reference.Look()) << "at the sync after the edit";
    for (int i = 0; i < 3; ++i) {
        ForceFullSync();
        editedWorld.Step(kDt);
        referenceWorld.Step(kDt);
        ASSERT_EQ(edited.Poses(), reference.Poses()) << "after step " << i + 1;
        SyncBoth();
        ASSERT_EQ(edited.Look(), reference.Look()) << "at the sync after step " << i + 1;
    }
}

// What a write lists for the next sync's settings pass: a record with a setting written with a new value, once
// however often it is written; nothing for a value equal to the one held, for a component not registered, or in
// another world; nothing after the sync.
TEST(SettingsEdits, ListWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> write;
        std::size_t listed;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, 0},
        {"every setting written with its own value",
         [](Scene& s) {
             auto* sphere = s.heat->GetComponent<SphereCollider>();
             sphere->radius = sphere->radius.get();
             sphere->center = sphere->center.get();
             sphere->isTrigger = true;
             auto* capsule = s.post->GetComponent<CapsuleCollider>();
             capsule->radius = 0.5f;
             capsule->height = 2.0f;
             capsule->direction = 1;
             capsule->center = Vector3::zero();
             s.arm->GetComponent<BoxCollider>()->size = {1, 1, 1};
             s.arm->GetComponent<BoxCollider>()->center = Vector3::zero();
             auto* rb = s.body->GetComponent<Rigidbody>();
             rb->mass = 1.0f;
             rb->isKinematic = false;
             rb->constraints = RigidbodyConstraints::None;
             rb->collisionDetectionMode = CollisionDetectionMode::Discrete;
             s.rider->GetComponent<Rigidbody>()->isKinematic = true;
         },
         0},
        {"a sphere's radius", [](Scene& s) { s.heat->GetComponent<SphereCollider>()->radius = 0.7f; }, 1},
        {"a sphere's centre",
         [](Scene& s) {
             s.heat->GetComponent<SphereCollider>()->center = {0, 1, 0};
         },
         1},
        {"a capsule's height", [](Scene& s) { s.post->GetComponent<CapsuleCollider>()->height = 3.0f; }, 1},
        {"a capsule's axis", [](Scene& s) { s.post->GetComponent<CapsuleCollider>()->direction = 0; }, 1},
        {"a box's size",
         [](Scene& s) {
             s.arm->GetComponent<BoxCollider>()->size = {2, 1, 1};
         },
         1},
        {"a box's centre",
         [](Scene& s) {
             s.arm->GetComponent<BoxCollider>()->center = {0, 1, 0};
         },
         1},
        {"a trigger made solid", [](Scene& s) { s.trigger->GetComponent<Collider>()->isTrigger = false; }, 1},
        {"a mass", [](Scene& s) { s.body->GetComponent<Rigidbody>()->mass = 2.0f; }, 1},
        {"a kinematic flag", [](Scene& s) { s.body->GetComponent<Rigidbody>()->isKinematic = true; }, 1},
        {"constraints",
         [](Scene& s) { s.body->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation; }, 1},
        {"a detection mode",
         [](Scene& s) {
             s.body->GetComponent<Rigidbody>()->collisionDetectionMode = CollisionDetectionMode::Continuous;
         },
         1},
        {"one collider's settings written again and again",
         [](Scene& s) {
             auto* capsule = s.post->GetComponent<CapsuleCollider>();
             for (int i = 1; i <= 4; ++i) {
                 capsule->radius = 0.1f * static_cast<float>(i);
                 capsule->height = 1.0f * static_cast<float>(i);
             }
         },
         1},
        {"a collider and its body",
         [](Scene& s) {
             s.body->GetComponent<BoxCollider>()->size = {2, 2, 2};
             s.body->GetComponent<Rigidbody>()->mass = 3.0f;
         },
         2},
        {"a disabled collider",
         [](Scene& s) {
             s.spare->GetComponent<BoxCollider>()->size = {3, 3, 3};
         },
         0},
        {"a body on an inactive object",
         [](Scene& s) {
             s.cart->SetActive(false);
             s.cart->GetComponent<Rigidbody>()->mass = 6.0f;
             s.cart->GetComponent<BoxCollider>()->size = {2, 2, 2};
         },
         0},
        {"a listed collider destroyed",
         [](Scene& s) {
             s.heat->GetComponent<SphereCollider>()->radius = 3.0f;
             s.world.DestroyImmediate(s.heat);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world, other;
        Scene scene{world}, beside{other};
        c.write(scene);
        EXPECT_EQ(scene.physics().pendingSettingsEdits(), c.listed);
        EXPECT_EQ(beside.physics().pendingSettingsEdits(), 0u);
        scene.physics().SyncTransforms();
        EXPECT_EQ(scene.physics().pendingSettingsEdits(), 0u);
    }
}

// A carrier flying with a store welded under it (a body without colliders, on a fixed joint to it), a tug on a
// fixed joint to the world and a spare body. Gravity is off.
struct Convoy {
    World& world;
    Rigidbody* carrier = nullptr;
    Rigidbody* store = nullptr;
    Rigidbody* tug = nullptr;
    Rigidbody* spare = nullptr;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    Rigidbody* Body(const char* name, const Vector3& at, float mass, GameObject* parent, bool box) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        if (parent != nullptr) go->transform()->SetParent(parent->transform());
        if (box) go->AddComponent<BoxCollider>()->size = {2, 1, 4};
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }

    explicit Convoy(World& w) : world(w) {
        physics().SetGravity(Vector3::zero());
        carrier = Body("Carrier", {0, 5, 0}, 1000.0f, nullptr, true);
        carrier->SetVelocity({10, 0, 0});
        carrier->AddTorque({0, 0, 4000});
        store = Body("Store", {0.5f, 4, 1}, 100.0f, carrier->gameObject(), false);
        store->gameObject()->AddComponent<FixedJoint>()->connectedBody = carrier;
        tug = Body("Tug", {0, 5, 8}, 50.0f, nullptr, true);
        tug->gameObject()->AddComponent<FixedJoint>();
        spare = Body("Spare", {3, 5, -6}, 20.0f, nullptr, false);
        spare->SetVelocity({0, 2, 0});
        for (int i = 0; i < 3; ++i)
            world.Step(kDt);
    }
    Joint* JointOf(Rigidbody* rb) { return rb->GetComponent<Joint>(); }

    std::vector<std::string> Poses() {
        std::vector<std::string> out;
        for (const Rigidbody* rb : {carrier, store, tug, spare})
            out.push_back(BodyState(*rb));
        return out;
    }
};

// Each edit made in both convoys before one of the first steps, then four steps more, the poses compared to the bit
// after every step. A new material before each step makes the reference's sync gather every joint, count its ends
// and weigh the welds anew.
void StepBesideFullSync(Convoy& edited, Convoy& reference, const std::vector<std::function<void(Convoy&)>>& edits) {
    for (std::size_t i = 0; i < edits.size() + 4; ++i) {
        if (i < edits.size()) {
            edits[i](edited);
            edits[i](reference);
        }
        PhysicMaterial unused;
        unused.name = "Unused";
        reference.physics().SetMaterial(unused);
        edited.world.Step(kDt);
        reference.world.Step(kDt);
        ASSERT_EQ(edited.Poses(), reference.Poses()) << "after step " << i + 1;
    }
}

// Joint edits between steps: the ends a sync counts for each body (a store held by a second joint needs the solver;
// let go of it, it is welded again) are those a sync that gathers every joint anew finds, to the bit.
TEST(EditedSyncJoints, CountTheEndsAsAFullGatherDoes) {
    struct Case {
        const char* name;
        std::vector<std::function<void(Convoy&)>> edits;  // one before each of the first steps
    };
    const Case cases[] = {
        {"the tug's joint connected to the store", {[](Convoy& c) { c.JointOf(c.tug)->connectedBody = c.store; }}},
        {"the tug's joint connected to the store, then to nothing again",
         {[](Convoy& c) { c.JointOf(c.tug)->connectedBody = c.store; },
          [](Convoy& c) { c.JointOf(c.tug)->connectedBody = nullptr; }}},
        {"the store's joint moved from the carrier to the spare",
         {[](Convoy& c) { c.JointOf(c.store)->connectedBody = c.spare; }}},
        {"the store's joint let go, then connected to the carrier again",
         {[](Convoy& c) { c.JointOf(c.store)->connectedBody = nullptr; },
          [](Convoy& c) { c.JointOf(c.store)->connectedBody = c.carrier; }}},
        {"the spare's new joint connected to the store",
         {[](Convoy& c) { c.spare->gameObject()->AddComponent<FixedJoint>(); },
          [](Convoy& c) { c.JointOf(c.spare)->connectedBody = c.store; }}},
        {"the tug connected to the store, then destroyed",
         {[](Convoy& c) { c.JointOf(c.tug)->connectedBody = c.store; },
          [](Convoy& c) {
              c.world.DestroyImmediate(c.tug->gameObject());
              c.tug = c.spare;
          }}},
        {"the tug connected to the store, then its joint disabled",
         {[](Convoy& c) { c.JointOf(c.tug)->connectedBody = c.store; },
          [](Convoy& c) { c.JointOf(c.tug)->SetEnabled(false); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World editedWorld, referenceWorld;
        Convoy edited{editedWorld}, reference{referenceWorld};
        ASSERT_NO_FATAL_FAILURE(StepBesideFullSync(edited, reference, c.edits));
    }
}

// What decides whether the store rides its carrier as a weld, edited between steps: each edit, and each undone,
// welds or lets go as a sync that weighs every joint at every sync does, to the bit; and a convoy left alone is
// weighed no more.
TEST(EditedSyncJoints, WeighTheWeldsAsAFullWeighingDoes) {
    struct Case {
        const char* name;
        std::vector<std::function<void(Convoy&)>> edits;  // one before each of the first steps
    };
    const auto box = [](Rigidbody* rb) { rb->gameObject()->AddComponent<BoxCollider>()->size = {1, 1, 1}; };
    const Case cases[] = {
        {"nothing", {}},
        {"the store's contacts turned off with a box given, then on",
         {[](Convoy& c) { c.store->detectCollisions = false; }, [&](Convoy& c) { box(c.store); },
          [](Convoy& c) { c.store->detectCollisions = true; }, [](Convoy& c) { c.store->detectCollisions = false; }}},
        {"the joint's anchor rule turned off, then on",
         {[](Convoy& c) { c.JointOf(c.store)->autoConfigureConnectedAnchor = false; },
          [](Convoy& c) { c.JointOf(c.store)->autoConfigureConnectedAnchor = true; }}},
        {"the carrier made kinematic, then dynamic",
         {[](Convoy& c) { c.carrier->isKinematic = true; }, [](Convoy& c) { c.carrier->isKinematic = false; }}},
        {"the store made kinematic", {[](Convoy& c) { c.store->isKinematic = true; }}},
        {"a wheel put on the store",
         {[](Convoy& c) { c.store->gameObject()->AddComponent<WheelCollider>()->radius = 0.2f; }}},
        {"a trigger put on the store, its contacts off", {[](Convoy& c) {
             c.store->detectCollisions = false;
             c.store->gameObject()->AddComponent<SphereCollider>()->isTrigger = true;
         }}},
        {"a box made beside the convoy, then put under the store",
         {[](Convoy& c) {
              GameObject* go = c.world.CreateGameObject("Crate");
              go->transform()->SetPosition({0.5f, 3, 1});
              go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
          },
          [](Convoy& c) { c.world.Find("Crate")->transform()->SetParent(c.store->transform()); }}},
        {"a wheel made beside the convoy, then put under the store",
         {[](Convoy& c) {
              GameObject* go = c.world.CreateGameObject("Caster");
              go->transform()->SetPosition({0.5f, 3, 1});
              go->AddComponent<WheelCollider>()->radius = 0.2f;
          },
          [](Convoy& c) { c.world.Find("Caster")->transform()->SetParent(c.store->transform()); }}},
        {"the carrier welded to the spare", {[](Convoy& c) {
             c.carrier->detectCollisions = false;
             c.carrier->gameObject()->AddComponent<FixedJoint>()->connectedBody = c.spare;
         }}},
        {"the store's joint made breakable and the carrier pushed", {[](Convoy& c) {
             c.JointOf(c.store)->breakForce = 50.0f;
             c.carrier->AddForce({0, 0, 4e5f});
         }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World editedWorld, referenceWorld;
        Convoy edited{editedWorld}, reference{referenceWorld};
        ASSERT_NO_FATAL_FAILURE(StepBesideFullSync(edited, reference, c.edits));
        const std::uint64_t weighings = edited.physics().weldWeighings();
        for (int i = 0; i < 3; ++i)
            editedWorld.Step(kDt);
        EXPECT_EQ(edited.physics().weldWeighings(), weighings) << "a convoy left alone";
    }
}

// Bodies edited at every step, as fuel burning and stores coming and going edit them: the bodies a sync settles
// (rebuilds, re-masses, refolds into their carrier) are those a sync looking at every body settles, in the same
// order, to the bit. Each case burns the carrier's fuel before every step of its edits, and some a store's too.
TEST(EditedSyncBodies, SettleAsAPassOverEveryBodyDoes) {
    struct Case {
        const char* name;
        std::function<void(Convoy&, int)> edit;  // before each of the first six steps, with the step's number
    };
    const auto burn = [](Rigidbody* rb) { rb->mass = rb->mass - 1.5f; };
    const Case cases[] = {
        {"the carrier's fuel burning", [&](Convoy& c, int) { burn(c.carrier); }},
        {"the store's and the carrier's fuel burning",
         [&](Convoy& c, int) {
             burn(c.store);
             burn(c.carrier);
         }},
        {"the store's centre of mass and inertia set, then reset, as fuel burns",
         [&](Convoy& c, int i) {
             burn(c.carrier);
             if (i == 1) c.store->SetCenterOfMass({0.2f, -0.1f, 0.4f});
             if (i == 2) c.store->SetInertiaTensor({3, 4, 5});
             if (i == 4) c.store->ResetCenterOfMass();
             if (i == 5) c.store->ResetInertiaTensor();
         }},
        {"the spare's centre of mass set at every step",
         [](Convoy& c, int i) {
             c.spare->SetCenterOfMass({0.1f * static_cast<float>(i), 0, 0});
         }},
        {"the carrier's settings written between burns",
         [&](Convoy& c, int i) {
             burn(c.carrier);
             if (i == 1) c.carrier->constraints = RigidbodyConstraints::FreezeRotationY;
             if (i == 2) c.carrier->collisionDetectionMode = CollisionDetectionMode::Continuous;
             if (i == 3) c.tug->isKinematic = true;
             if (i == 4) c.carrier->constraints = RigidbodyConstraints::None;
         }},
        {"the store moved along its carrier as fuel burns",
         [&](Convoy& c, int i) {
             burn(c.carrier);
             c.store->transform()->SetLocalPosition({0.5f, -1, 1 - 0.2f * static_cast<float>(i)});
         }},
        {"the store released, then welded again, as fuel burns",
         [&](Convoy& c, int i) {
             burn(c.carrier);
             if (i == 1) c.JointOf(c.store)->connectedBody = nullptr;
             if (i == 3) c.JointOf(c.store)->connectedBody = c.carrier;
         }},
        {"a store added under the carrier and welded to it, then released, as fuel burns",
         [&](Convoy& c, int i) {
             burn(c.carrier);
             if (i == 1) {
                 Rigidbody* pod = c.Body("Pod", {-0.5f, 4, -1}, 80.0f, c.carrier->gameObject(), false);
                 pod->gameObject()->AddComponent<FixedJoint>()->connectedBody = c.carrier;
             }
             if (i == 2) burn(c.world.Find("Pod")->GetComponent<Rigidbody>());
             if (i == 4) c.world.DestroyImmediate(c.world.Find("Pod"));
         }},
        // The tug, older than the new carrier it is welded to, comes before it: what its own mass change does to
        // its carrier is taken in the same pass.
        {"an older body welded to a new carrier, both burning",
         [&](Convoy& c, int i) {
             if (i == 0) {
                 Rigidbody* pod = c.Body("Pod", {0, 5, 12}, 300.0f, nullptr, true);
                 pod->SetVelocity({0, 0, 3});
                 c.tug->detectCollisions = false;
                 c.JointOf(c.tug)->connectedBody = pod;
                 return;
             }
             burn(c.tug);
             burn(c.world.Find("Pod")->GetComponent<Rigidbody>());
         }},
        {"a body's mass written back to what it was",
         [](Convoy& c, int i) { c.spare->mass = i % 2 == 0 ? 21.0f : 20.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World editedWorld, referenceWorld;
        Convoy edited{editedWorld}, reference{referenceWorld};
        std::vector<std::function<void(Convoy&)>> edits;
        for (int i = 0; i < 6; ++i)
            edits.push_back([&c, i](Convoy& convoy) { c.edit(convoy, i); });
        ASSERT_NO_FATAL_FAILURE(StepBesideFullSync(edited, reference, edits));
    }
}

// A body flying far from the origin, turned, with a box of its own and a reach (a trigger ball, on a child two metres
// above it) that the game resizes as it flies; a post beside its path that only the reach made larger meets.
// Gravity is off.
struct Flyer {
    World world;
    Rigidbody* body = nullptr;
    GameObject* reach = nullptr;
    std::vector<std::string> events;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }
    SphereCollider* ball() { return reach->GetComponent<SphereCollider>(); }

    Flyer() {
        physics().SetGravity(Vector3::zero());
        GameObject* go = world.CreateGameObject("Flyer");
        go->transform()->SetPositionAndRotation({1234.5f, 20, -77.7f}, Quaternion::Euler(0, 20, 0));
        go->AddComponent<BoxCollider>()->size = {2, 1, 4};
        body = go->AddComponent<Rigidbody>();
        body->mass = 500.0f;
        body->SetVelocity({30, 0, 0});
        reach = world.CreateGameObject("Reach");
        reach->transform()->SetPosition({1234.5f, 22, -77.7f});
        reach->transform()->SetParent(go->transform());
        auto* sphere = reach->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        reach->AddComponent<ContactProbe>();
        GameObject* post = world.CreateGameObject("Post");
        post->transform()->SetPosition({1246, 22, -76.1f});
        post->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    void Step() {
        Journal journal;
        world.Step(kDt);
        for (const std::string& text : journal.Texts())
            events.push_back(text);
    }
    std::string Pose() const {
        const Vector3 p = body->transform()->position();
        const Quaternion q = body->transform()->rotation();
        const Vector3 v = body->velocity();
        char text[256];
        std::snprintf(text, sizeof text, "%a %a %a %a %a %a %a v %a %a %a", p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y,
                      v.z);
        return text;
    }
    // What a ray straight down at `side` metres across the path from the reach's centre meets first.
    std::string Below(float side) {
        const Vector3 c = reach->transform()->TransformPoint(ball()->center);
        RaycastHit hit;
        if (!physics().Raycast(c + Vector3(0, 10, side), Vector3::down(), hit, 20.0f, kAllLayers,
                               QueryTriggerInteraction::Collide))
            return "nothing";
        return hit.collider->gameObject()->name;
    }
};

bool Noted(const std::vector<std::string>& events, const std::string& what) {
    return std::find(events.begin(), events.end(), what) != events.end();
}

// A trigger reshaped on its body: the body flies on to the bit as its twin's whose trigger was left alone, and the
// trigger is met with its new shape, by rays and by what it passes.
TEST(EditedSyncTriggers, AReshapedTriggerLeavesItsBodyAsBuilt) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::function<void(SphereCollider&)>>> edits;  // at a step
        float reach;  // the ball's radius from the last edit on
    };
    const Case cases[] = {
        {"the ball grown", {{2, [](SphereCollider& s) { s.radius = 1.5f; }}}, 1.5f},
        {"the ball grown at every few steps",
         {{2, [](SphereCollider& s) { s.radius = 0.7f; }},
          {4, [](SphereCollider& s) { s.radius = 1.0f; }},
          {7, [](SphereCollider& s) { s.radius = 1.4f; }}},
         1.4f},
        {"the ball moved toward the post and grown",
         {{3,
           [](SphereCollider& s) {
               s.center = {0, 0, 0.6f};
           }},
          {5, [](SphereCollider& s) { s.radius = 0.8f; }}},
         0.8f},
        {"the ball grown, shrunk and grown again",
         {{2, [](SphereCollider& s) { s.radius = 2.0f; }},
          {3, [](SphereCollider& s) { s.radius = 0.3f; }},
          {6, [](SphereCollider& s) { s.radius = 1.2f; }}},
         1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flyer reshaped, twin;
        for (int i = 0; i < 40; ++i) {
            for (const auto& [at, edit] : c.edits)
                if (at == i) edit(*reshaped.ball());
            reshaped.Step();
            twin.Step();
            ASSERT_EQ(reshaped.Pose(), twin.Pose()) << "after step " << i + 1;
            if (i > c.edits.back().first) {
                // On the side away from the post.
                EXPECT_EQ(reshaped.Below(0.05f - c.reach), "Reach") << "after step " << i + 1;
                EXPECT_NE(reshaped.Below(-0.05f - c.reach), "Reach") << "after step " << i + 1;
            }
        }
        EXPECT_TRUE(Noted(reshaped.events, "Reach.OnTriggerEnter(Post)")) << ::testing::PrintToString(reshaped.events);
        EXPECT_TRUE(Noted(reshaped.events, "Reach.OnTriggerExit(Post)")) << ::testing::PrintToString(reshaped.events);
        EXPECT_FALSE(Noted(twin.events, "Reach.OnTriggerEnter(Post)")) << ::testing::PrintToString(twin.events);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditedSync,
    ::testing::Values(
        EditCase{"nothing", [](Scene&) {}},
        EditCase{"a body moved by its transform", [](Scene& s) { s.body->transform()->SetPosition({0, 3, 0}); }},
        EditCase{"a body turned by its transform",
                 [](Scene& s) { s.body->transform()->SetRotation(Quaternion::Euler(0, 0, 90)); }},
        EditCase{"a collider moved inside its body",
                 [](Scene& s) { s.arm->transform()->SetLocalPosition({0, 2, 4}); }},
        EditCase{"a static collider moved", [](Scene& s) { s.loose->transform()->SetPosition({0, -2, -8}); }},
        EditCase{"the holder of a static collider moved",
                 [](Scene& s) { s.holder->transform()->SetPosition({-8, 2, 0}); }},
        EditCase{"the parent above a body moved", [](Scene& s) { s.rig->transform()->SetPosition({8, 4, 0}); }},
        EditCase{"a kinematic body under a body moved",
                 [](Scene& s) { s.rider->transform()->SetLocalPosition({-4, 3, 0}); }},
        EditCase{"a kinematic body given a move to make",
                 [](Scene& s) { s.rider->GetComponent<Rigidbody>()->MovePosition({-4, 6, 1}); }},
        EditCase{"a collider disabled", [](Scene& s) { s.arm->GetComponent<Collider>()->SetEnabled(false); }},
        EditCase{"a collider enabled", [](Scene& s) { s.spare->GetComponent<Collider>()->SetEnabled(true); }},
        EditCase{"a collider made a trigger", [](Scene& s) { s.arm->GetComponent<Collider>()->isTrigger = true; }},
        EditCase{"a trigger made solid", [](Scene& s) { s.trigger->GetComponent<Collider>()->isTrigger = false; }},
        EditCase{"a collider resized", [](Scene& s) { s.arm->GetComponent<BoxCollider>()->size = {1, 5, 1}; }},
        EditCase{"a body's own box resized", [](Scene& s) { s.body->GetComponent<BoxCollider>()->size = {3, 1, 3}; }},
        EditCase{"a layer changed", [](Scene& s) { s.loose->SetLayer(5); }},
        EditCase{"a body made kinematic", [](Scene& s) { s.body->GetComponent<Rigidbody>()->isKinematic = true; }},
        EditCase{"a kinematic body made dynamic",
                 [](Scene& s) { s.rider->GetComponent<Rigidbody>()->isKinematic = false; }},
        EditCase{"a mass changed", [](Scene& s) { s.body->GetComponent<Rigidbody>()->mass = 7.0f; }},
        EditCase{"a joint's connected body set",
                 [](Scene& s) { s.trailer->GetComponent<Joint>()->connectedBody = s.cart->GetComponent<Rigidbody>(); }},
        EditCase{"a static collider put under the body",
                 [](Scene& s) { s.loose->transform()->SetParent(s.body->transform()); }},
        EditCase{"a child taken out of the body", [](Scene& s) { s.arm->transform()->SetParent(nullptr); }},
        EditCase{"a body taken out of its rig", [](Scene& s) { s.cart->transform()->SetParent(nullptr); }},
        EditCase{"an empty object put above a static collider",
                 [](Scene& s) {
                     GameObject* box = s.world.CreateGameObject("Box");
                     box->transform()->SetPosition({0, 1, -8});
                     s.loose->transform()->SetParent(box->transform());
                     box->transform()->SetPosition({0, 3, -8});
                 }},
        EditCase{"the body scaled", [](Scene& s) { s.body->transform()->SetLocalScale({1, 2, 1}); }},
        EditCase{"the holder of a static collider scaled",
                 [](Scene& s) { s.holder->transform()->SetLocalScale({1, 3, 1}); }},
        EditCase{"a static collider moved, then destroyed",
                 [](Scene& s) {
                     s.loose->transform()->SetPosition({0, 2, -8});
                     s.world.DestroyImmediate(s.loose);
                 }},
        EditCase{"the holder moved, then destroyed with its collider",
                 [](Scene& s) {
                     s.holder->transform()->SetPosition({-8, 2, 0});
                     s.world.DestroyImmediate(s.holder);
                 }},
        EditCase{"a moved child destroyed at the end of the frame",
                 [](Scene& s) {
                     s.arm->transform()->SetLocalPosition({0, 2, 4});
                     s.world.Destroy(s.arm);
                 }},
        EditCase{"an object without a collider moved", [](Scene& s) {
                     GameObject* go = s.world.CreateGameObject("Gauge");
                     s.world.Step(kDt);
                     go->transform()->SetPosition({1, 2, 3});
                 }},
        EditCase{"the origin shifted", [](Scene& s) { s.physics().ShiftOrigin({5, -3, 2}); }},
        // Settings: each one written, written back, written on what is not registered, and destroyed when listed.
        EditCase{"a sphere's radius grown", [](Scene& s) { s.heat->GetComponent<SphereCollider>()->radius = 1.2f; }},
        EditCase{"a sphere moved in its object",
                 [](Scene& s) { s.heat->GetComponent<SphereCollider>()->center = {1, 0, 1}; }},
        EditCase{"a box moved in its object", [](Scene& s) { s.arm->GetComponent<BoxCollider>()->center = {0, 0, 2}; }},
        EditCase{"a capsule widened", [](Scene& s) { s.post->GetComponent<CapsuleCollider>()->radius = 1.0f; }},
        EditCase{"a capsule lengthened", [](Scene& s) { s.post->GetComponent<CapsuleCollider>()->height = 6.0f; }},
        EditCase{"a capsule laid along z", [](Scene& s) { s.post->GetComponent<CapsuleCollider>()->direction = 2; }},
        EditCase{"a capsule moved in its object",
                 [](Scene& s) { s.post->GetComponent<CapsuleCollider>()->center = {0.5f, 0, 0.5f}; }},
        EditCase{"a body's rotation frozen",
                 [](Scene& s) { s.body->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll; }},
        EditCase{"a body swept continuously",
                 [](Scene& s) {
                     s.body->GetComponent<Rigidbody>()->collisionDetectionMode = CollisionDetectionMode::Continuous;
                 }},
        // The same edits with a push that shows what the simulation took.
        EditCase{"a mass changed, then pushed and turned",
                 [](Scene& s) {
                     auto* rb = s.body->GetComponent<Rigidbody>();
                     rb->mass = 7.0f;
                     rb->AddForce({30, 0, 0});
                     rb->AddTorque({0, 20, 0});
                 }},
        EditCase{"a kinematic body made dynamic, then pushed",
                 [](Scene& s) {
                     auto* rb = s.rider->GetComponent<Rigidbody>();
                     rb->isKinematic = false;
                     rb->AddForce({0, 0, 30});
                 }},
        EditCase{"a body's rotation frozen, then turned",
                 [](Scene& s) {
                     auto* rb = s.cart->GetComponent<Rigidbody>();
                     rb->constraints = RigidbodyConstraints::FreezeRotation;
                     rb->AddTorque({0, 20, 0});
                 }},
        EditCase{"a body swept continuously, then thrown through a box",
                 [](Scene& s) {
                     auto* rb = s.cart->GetComponent<Rigidbody>();
                     rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
                     rb->SetVelocity({-2000, 0, 0});
                 }},
        EditCase{"a kinematic body's mass changed", [](Scene& s) { s.rider->GetComponent<Rigidbody>()->mass = 3.0f; }},
        EditCase{"a jointed body's mass changed", [](Scene& s) { s.trailer->GetComponent<Rigidbody>()->mass = 5.0f; }},
        EditCase{"settings written back before the sync",
                 [](Scene& s) {
                     auto* sphere = s.heat->GetComponent<SphereCollider>();
                     sphere->radius = 2.0f;
                     sphere->radius = 0.5f;
                     auto* rb = s.body->GetComponent<Rigidbody>();
                     rb->isKinematic = true;
                     rb->isKinematic = false;
                 }},
        EditCase{"settings edited at two syncs",
                 [](Scene& s) {
                     s.heat->GetComponent<SphereCollider>()->radius = 1.0f;
                     s.Sync();
                     s.heat->GetComponent<SphereCollider>()->radius = 1.5f;
                     s.body->GetComponent<Rigidbody>()->mass = 2.0f;
                 }},
        EditCase{"a disabled collider resized, then enabled",
                 [](Scene& s) {
                     auto* box = s.spare->GetComponent<BoxCollider>();
                     box->size = {3, 1, 3};
                     s.Sync();
                     box->SetEnabled(true);
                 }},
        EditCase{"a collider resized while its object is inactive, then activated",
                 [](Scene& s) {
                     s.loose->SetActive(false);
                     s.Sync();
                     s.loose->GetComponent<BoxCollider>()->size = {4, 1, 4};
                     s.loose->GetComponent<BoxCollider>()->isTrigger = true;
                     s.Sync();
                     s.loose->SetActive(true);
                 }},
        EditCase{"a body of an inactive object edited, then activated",
                 [](Scene& s) {
                     s.cart->SetActive(false);
                     auto* rb = s.cart->GetComponent<Rigidbody>();
                     rb->mass = 9.0f;
                     rb->isKinematic = true;
                     s.Sync();
                     s.cart->SetActive(true);
                 }},
        EditCase{"a collider resized, then destroyed",
                 [](Scene& s) {
                     s.arm->GetComponent<BoxCollider>()->size = {2, 2, 2};
                     s.world.DestroyImmediate(s.arm);
                 }},
        EditCase{"a body edited, then destroyed",
                 [](Scene& s) {
                     s.rider->GetComponent<Rigidbody>()->mass = 4.0f;
                     s.rider->GetComponent<BoxCollider>()->size = {2, 2, 2};
                     s.world.DestroyImmediate(s.rider);
                 }},
        EditCase{"a resized collider's body rebuilt",
                 [](Scene& s) {
                     s.arm->GetComponent<BoxCollider>()->size = {1, 3, 1};
                     s.body->GetComponent<Rigidbody>()->isKinematic = true;
                 }}),
    [](const auto& info) {
        return TestName(info.param.name);
    });

// A yard of many records: rows of static boxes under a few holders, kinematic bodies with a box of their own and a
// second box on the same object, and an object holding three boxes. Every few transforms are moved after the first
// step; the edited sync must find the records of each, as the full one does.
struct Crowd {
    World world;
    std::vector<GameObject*> moved;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    Crowd() {
        physics().SetGravity(Vector3::zero());
        for (int row = 0; row < 6; ++row) {
            GameObject* holder = world.CreateGameObject("Row" + std::to_string(row));
            holder->transform()->SetPosition({0, 0, 3.0f * static_cast<float>(row)});
            for (int i = 0; i < 40; ++i) {
                GameObject* go = world.CreateGameObject("Box" + std::to_string(row) + "_" + std::to_string(i));
                go->transform()->SetPosition({3.0f * static_cast<float>(i), 0, 3.0f * static_cast<float>(row)});
                go->transform()->SetParent(holder->transform());
                go->AddComponent<BoxCollider>()->size = {1, 1, 1};
                if (i % 5 == 0) {
                    go->AddComponent<Rigidbody>()->isKinematic = true;
                    go->AddComponent<BoxCollider>()->center = {0, 1, 0};
                }
                if ((row * 40 + i) % 7 == 3) moved.push_back(go);
            }
            if (row == 4) moved.push_back(holder);
        }
        GameObject* stack = world.CreateGameObject("Stack");
        stack->transform()->SetPosition({-6, 0, 0});
        for (int k = 0; k < 3; ++k)
            stack->AddComponent<BoxCollider>()->center = {0, static_cast<float>(k), 0};
        moved.push_back(stack);
        world.Step(kDt);
    }
    void Move(int step) {
        for (std::size_t i = 0; i < moved.size(); ++i) {
            Transform* t = moved[i]->transform();
            t->SetPosition(t->position() + Vector3(0.25f, 0.1f * static_cast<float>(step + 1), 0.5f));
        }
    }
    // What rays straight down over every box and a little aside see, to the bit.
    std::vector<std::string> Look() {
        std::vector<std::string> seen;
        for (float x = -6.0f; x < 121.0f; x += 1.5f) {
            for (float z = 0.0f; z < 18.0f; z += 1.5f) {
                RaycastHit hit;
                char text[200];
                if (physics().Raycast({x, 50, z}, Vector3::down(), hit, 100.0f))
                    std::snprintf(text, sizeof text, "%g,%g: %s at %a", x, z, hit.collider->gameObject()->name.c_str(),
                                  hit.point.y);
                else
                    std::snprintf(text, sizeof text, "%g,%g: nothing", x, z);
                seen.emplace_back(text);
            }
        }
        return seen;
    }
};

TEST(EditedSyncCrowd, FindsTheRecordsOfEveryMovedTransform) {
    Crowd edited, reference;
    for (int step = 0; step < 3; ++step) {
        edited.Move(step);
        reference.Move(step);
        PhysicMaterial unused;  // the reference's sync visits every record
        unused.name = "Unused";
        reference.physics().SetMaterial(unused);
        edited.physics().SyncTransforms();
        reference.physics().SyncTransforms();
        const std::vector<std::string> seen = reference.Look();
        ASSERT_EQ(edited.Look(), seen) << "after the moves before step " << step + 1;
        // The rays meet most of the 240 boxes of the rows (one spot over each), not an empty yard.
        EXPECT_GT(
            std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.find("nothing") == s.npos; }),
            120);
        edited.world.Step(kDt);
        reference.world.Step(kDt);
    }
}

}  // namespace
}  // namespace sortie::engine::test
