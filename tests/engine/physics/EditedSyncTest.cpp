#include <gtest/gtest.h>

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
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;

// One scene, built alike in two worlds. A body rising at 1 m/s carries a child box, a trigger and a kinematic
// body of its own; beside it a static box, a static box under an empty holder, a body under an empty rig, a body
// on a fixed joint to the world, and a box whose collider starts disabled. Gravity is off.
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

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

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
        for (int i = 0; i < 3; ++i)
            world.Step(kDt);
    }

    // What rays straight down over every object see, with and without triggers, on every layer and on layer 0.
    std::vector<std::string> Look() {
        std::vector<std::string> seen;
        const Vector3 spots[] = {{0, 0, 0}, {0, 0, 4},   {4, 0, 0},  {-4, 0, 0}, {0, 0, -8}, {-8, 0, 0},
                                 {8, 0, 0}, {8, 0, 8},   {0, 0, 8},  {0, 0, -6}, {3, 0, 3},  {-8, 0, 4},
                                 {2, 0, 0}, {-8, 0, -3}, {8, 0, -3}};
        for (const Vector3& s : spots) {
            for (const QueryTriggerInteraction q : {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore}) {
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

    // Every body's pose, to the bit.
    std::vector<std::string> Poses() {
        std::vector<std::string> out;
        for (GameObject* go : world.objects()) {
            if (go == nullptr) continue;
            const Rigidbody* rb = go->GetComponent<Rigidbody>();
            if (rb == nullptr) continue;
            const Vector3 p = rb->transform()->position();
            const Quaternion q = rb->transform()->rotation();
            char text[256];
            std::snprintf(text, sizeof text, "%s %a %a %a %a %a %a %a", go->name.c_str(), p.x, p.y, p.z, q.x, q.y,
                          q.z, q.w);
            out.emplace_back(text);
        }
        return out;
    }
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
        EditCase{"the origin shifted", [](Scene& s) { s.physics().ShiftOrigin({5, -3, 2}); }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace sortie::engine::test
