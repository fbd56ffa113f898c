#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;

// A body burning fuel as it goes (its mass and centre of mass written before every step) carries a trigger ball and
// a trigger box on children of its own, past posts that only the triggers meet. With passPosedTriggers the sync
// visits only the triggers its centre's move did not carry over; these scenes move the body besides (teleported by
// its transform, moved kinematically, its ball resized or moved on it) in the frames its centre moves, and compare
// what rays onto the triggers and the triggers' events find, and the body's state, at every step with a world that
// visits every trigger. Gravity is off.
struct Burner {
    World world;
    Rigidbody* body = nullptr;
    GameObject* ball = nullptr;
    GameObject* box = nullptr;
    std::vector<std::string> events;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    explicit Burner(bool kinematic) {
        physics().SetGravity(Vector3::zero());
        GameObject* go = world.CreateGameObject("Burner");
        go->transform()->SetPositionAndRotation({512.25f, 30, -40.5f}, Quaternion::Euler(0, 15, 0));
        go->AddComponent<BoxCollider>()->size = {2, 1, 6};
        body = go->AddComponent<Rigidbody>();
        body->mass = 800.0f;
        body->isKinematic = kinematic;
        if (!kinematic) body->SetVelocity({20, 0, 0});
        ball = world.CreateGameObject("Ball");
        ball->transform()->SetParent(go->transform());
        ball->transform()->SetLocalPosition({0, 2, 1});
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        ball->AddComponent<ContactProbe>();
        box = world.CreateGameObject("Box");
        box->transform()->SetParent(go->transform());
        box->transform()->SetLocalPosition({0, -2, -1});
        auto* b = box->AddComponent<BoxCollider>();
        b->size = {0.6f, 0.6f, 0.6f};
        b->isTrigger = true;
        box->AddComponent<ContactProbe>();
        // Posts along the way that the triggers reach and the body's box does not.
        for (int i = 0; i < 4; ++i) {
            GameObject* post = world.CreateGameObject("Post" + std::to_string(i));
            post->transform()->SetPosition({515.0f + 3.0f * static_cast<float>(i), i % 2 == 0 ? 32.0f : 28.0f, -40.5f});
            post->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 3};
        }
        world.Step(kDt);
    }

    // The fuel burnt by the step's start: the mass falls and the centre of mass drifts aft.
    void Burn(int step) {
        body->mass = 800.0f - 3.0f * static_cast<float>(step);
        body->SetCenterOfMass({0, 0.01f * static_cast<float>(step % 5), -0.02f * static_cast<float>(step)});
    }
    void Step() {
        Journal journal;
        world.Step(kDt);
        for (const std::string& text : journal.Texts())
            events.push_back(text);
    }
    // Where rays straight down onto each trigger's centre meet it first, to the bit.
    std::string Look() {
        std::string seen;
        for (const GameObject* t : {ball, box}) {
            const Vector3 at = t->transform()->position();
            RaycastHit hit;
            char text[160];
            if (physics().Raycast(at + Vector3(0, 5, 0), Vector3::down(), hit, 10.0f, kAllLayers,
                                  QueryTriggerInteraction::Collide))
                std::snprintf(text, sizeof text, "%s %a %a %a; ", hit.collider->gameObject()->name.c_str(), hit.point.x,
                              hit.point.y, hit.point.z);
            else
                std::snprintf(text, sizeof text, "nothing; ");
            seen += text;
        }
        return seen;
    }
};

TEST(MovedCentreTriggers, ArePosedAsWhenEveryTriggerIsVisited) {
    struct Case {
        const char* name;
        bool kinematic;
        std::function<void(Burner&, int)> edit;  // before the step, after the burn
    };
    const Case cases[] = {
        {"fuel burning in flight", false, [](Burner&, int) {}},
        {"teleported every third step", false,
         [](Burner& b, int i) {
             if (i % 3 == 1) b.body->transform()->SetPosition(b.body->transform()->position() + Vector3(0.7f, 0, 0));
         }},
        {"moved kinematically", true,
         [](Burner& b, int i) {
             b.body->MovePosition({512.25f + 0.9f * static_cast<float>(i), 30, -40.5f});
         }},
        {"its ball resized on it", false,
         [](Burner& b, int i) {
             b.ball->GetComponent<SphereCollider>()->radius = 0.5f + 0.05f * static_cast<float>(i % 4);
         }},
        {"the origin shifted every fourth step", false,
         [](Burner& b, int i) {
             if (i % 4 == 2) b.physics().ShiftOrigin({-100, 0, 25});
         }},
        {"its box moved on it", false,
         [](Burner& b, int i) {
             b.box->transform()->SetLocalPosition({0, -2, -1 + 0.1f * static_cast<float>(i % 3)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld::passPosedTriggers = false;
        Burner every(c.kinematic);
        PhysicsWorld::passPosedTriggers = true;
        Burner passed(c.kinematic);
        for (int i = 1; i <= 30; ++i) {
            std::string before[2];  // what a query finds in the frame, synced before the step
            for (auto [burner, pass] : {std::pair{&every, false}, std::pair{&passed, true}}) {
                PhysicsWorld::passPosedTriggers = pass;
                burner->Burn(i);
                c.edit(*burner, i);
                before[pass ? 1 : 0] = burner->Look();
                burner->Step();
            }
            ASSERT_EQ(before[1], before[0]) << "before step " << i;
            ASSERT_EQ(passed.Look(), every.Look()) << "after step " << i;
            ASSERT_EQ(BodyState(*passed.body), BodyState(*every.body)) << "after step " << i;
        }
        EXPECT_EQ(passed.events, every.events);
        // The triggers met the posts on the way.
        EXPECT_GE(every.events.size(), 2u) << ::testing::PrintToString(every.events);
    }
    PhysicsWorld::passPosedTriggers = true;
}

}  // namespace
}  // namespace sortie::engine::test
