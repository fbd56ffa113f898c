#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "engine/physics/Collider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;

// A jet flying at 150 m/s with two hands in its cockpit (kinematic bodies without solids, each with a trigger ball)
// and a grip (a trigger on the jet) that the right hand reaches for; a probe (another such body) that its transform
// flies in a circle; along the way, static trigger gates and thin static bars that only the hands and the probe
// pass through. Gravity is off.
struct Flight {
    World world;
    GameObject* jet = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* probe = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> seen;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    GameObject* Object(const char* name, const Vector3& at, GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        if (parent != nullptr) go->transform()->SetParent(parent->transform());
        return go;
    }
    GameObject* Hand(const char* name, const Vector3& at, GameObject* parent) {
        GameObject* go = Object(name, at, parent);
        auto* ball = go->AddComponent<SphereCollider>();
        ball->radius = 0.06f;
        ball->isTrigger = true;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<ContactProbe>();
        return go;
    }
    void StaticBox(const std::string& name, const Vector3& at, const Vector3& size, bool trigger) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
    }

    explicit Flight(bool loose) {
        physics().keepLooseBoxes = loose;
        physics().SetGravity(Vector3::zero());
        jet = Object("Jet", {0, 20, 0});
        jet->AddComponent<BoxCollider>()->size = {6, 1, 2};
        auto* rb = jet->AddComponent<Rigidbody>();
        rb->mass = 1000.0f;
        rb->SetVelocity({150, 0, 0});
        GameObject* cockpit = Object("Cockpit", {1, 20.6f, 0}, jet);
        left = Hand("LeftHand", {1, 20.8f, -0.3f}, cockpit);
        right = Hand("RightHand", {1, 20.8f, 0.3f}, cockpit);
        GameObject* grip = Object("Grip", {1.3f, 20.8f, 0.3f}, cockpit);
        auto* ball = grip->AddComponent<SphereCollider>();
        ball->radius = 0.05f;
        ball->isTrigger = true;
        probe = Hand("Probe", {60, 25, 0}, nullptr);
        for (int i = 0; i < 5; ++i) {
            const float x = 40.0f + 60.0f * static_cast<float>(i);
            StaticBox("Gate" + std::to_string(i), {x, 21, 0}, {4, 3, 3}, true);
            StaticBox("Bar" + std::to_string(i), {x + 20, 20.8f, 0}, {3.5f, 0.1f, 2}, false);
        }
    }

    void Step(int i) {
        // The right hand reaches for the grip and back; the probe circles through the gates.
        const float t = static_cast<float>(i) * kDt;
        right->transform()->SetLocalPosition({0.15f + 0.15f * std::sin(t * 9.0f), 0.2f, 0.3f});
        probe->transform()->SetPosition({100 + 60 * std::cos(t * 1.5f), 21, 40 * std::sin(t * 1.5f)});
        Journal journal;
        world.Step(kDt);
        for (const std::string& text : journal.Texts())
            events.push_back("step " + std::to_string(i) + ": " + text);
        // A ray down through each hand and the probe, at every layer with triggers.
        for (GameObject* go : {left, right, probe}) {
            const Vector3 p = go->transform()->position();
            RaycastHit hit;
            char text[200];
            if (physics().Raycast(p + Vector3(0, 5, 0), Vector3::down(), hit, 10.0f, kAllLayers,
                                  QueryTriggerInteraction::Collide))
                std::snprintf(text, sizeof text, "%s: %s at %a", go->name.c_str(),
                              hit.collider->gameObject()->name.c_str(), hit.distance);
            else
                std::snprintf(text, sizeof text, "%s: nothing", go->name.c_str());
            seen.emplace_back(text);
        }
    }
};

bool Has(const std::vector<std::string>& events, const std::string& what) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(what) != std::string::npos; });
}

// The hands and the probe meet the same triggers and bars at the same steps, and rays find them alike, whether their
// boxes are loose or fitted at each pose.
TEST(TriggerPass, CockpitHandsMeetWhatFittedBoxesMeet) {
    Flight loose(true), fitted(false);
    for (int i = 0; i < 160; ++i) {
        loose.Step(i);
        fitted.Step(i);
    }
    EXPECT_EQ(loose.events, fitted.events);
    EXPECT_EQ(loose.seen, fitted.seen);
    for (const char* e : {"LeftHand.OnTriggerEnter(Gate0)", "LeftHand.OnTriggerExit(Gate4)",
                          "RightHand.OnTriggerEnter(Grip)", "RightHand.OnTriggerExit(Grip)",
                          "LeftHand.OnTriggerEnter(Bar2)", "Probe.OnTriggerEnter(Gate"})
        EXPECT_TRUE(Has(loose.events, e)) << e << "\n" << ::testing::PrintToString(loose.events);
}

// A trigger ball (on a kinematic body without solids, moved by its transform along +x) passes through a box: a
// static solid, a free body's solid, a static trigger. It touches the box exactly at the poses where the two shapes
// overlap and leaves it when they part, whether the broadphase keeps loose boxes or fitted ones: a point met inside
// the box is not carried out through its far side.
class TriggerPassTest : public PhysicsTest {
protected:
    enum class Other { StaticSolid, BodySolid, StaticTrigger };
    struct Case {
        const char* name;
        Other other;
        float speed;   // m/s
        float length;  // of the box along the pass
        float start;   // from the box's centre; no pose lies within 1 cm of its surface
    };
    static constexpr float kRadius = 0.06f;

    // The ball's trigger events over the pass, as "step Hook(other)", and the same as the shapes' overlap at the pose
    // written before each step gives them.
    struct Pass {
        std::vector<std::string> events;
        std::vector<std::string> overlaps;
    };

    Pass Fly(const Case& c, const Vector3& at, bool loose) {
        physics().keepLooseBoxes = loose;
        physics().SetGravity(Vector3::zero());
        const Vector3 size(c.length, 0.1f, 2.0f);
        GameObject* box = BoxAt("Box", at, size, c.other == Other::BodySolid);
        if (c.other == Other::StaticTrigger) box->GetComponent<BoxCollider>()->isTrigger = true;
        GameObject* ball = Make("Ball");
        ball->transform()->SetPosition(at + Vector3(c.start, 0, 0));
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->radius = kRadius;
        sphere->isTrigger = true;
        ball->AddComponent<Rigidbody>()->isKinematic = true;
        ball->AddComponent<ContactProbe>();
        Steps(1);
        Pass pass;
        bool touching = false;
        const int steps = static_cast<int>(2.0f * -c.start / (c.speed * kDt)) + 2;
        for (int i = 1; i <= steps; ++i) {
            const Vector3 p = at + Vector3(c.start + c.speed * kDt * static_cast<float>(i), 0, 0);
            ball->transform()->SetPosition(p);
            Journal journal;
            Steps(1);
            for (const std::string& text : journal.Of("Ball"))
                pass.events.push_back(std::to_string(i) + " " + text);
            // The ball's centre against the box, out of each face.
            const Vector3 d = p - at;
            const float ox = std::max(std::fabs(d.x) - size.x * 0.5f, 0.0f);
            const float oy = std::max(std::fabs(d.y) - size.y * 0.5f, 0.0f);
            const float oz = std::max(std::fabs(d.z) - size.z * 0.5f, 0.0f);
            const bool now = std::sqrt(ox * ox + oy * oy + oz * oz) < kRadius;
            if (now || touching)
                pass.overlaps.push_back(std::to_string(i) + " Ball.OnTrigger" +
                                        (now ? (touching ? "Stay" : "Enter") : "Exit") + "(Box)");
            touching = now;
        }
        world.DestroyImmediate(ball);
        world.DestroyImmediate(box);
        return pass;
    }
};

// The step of the last event of a pass, its exit.
int ExitStep(const std::vector<std::string>& events) {
    if (events.empty() || events.back().find("OnTriggerExit") == std::string::npos) return -1;
    return std::stoi(events.back());
}

TEST_F(TriggerPassTest, LeavesWithinAStepOfTheShapesPartingWhateverTheBoxes) {
    // At speed, the first pose inside the box lies 2 cm within its near end, so that the point met there faces
    // back along the pass; the next lies within its far end, the one after beyond it.
    const std::vector<Case> cases = {
        {"a thin static bar at speed", Other::StaticSolid, 150.0f, 3.5f, -10.73f},
        {"a thin static bar slowly", Other::StaticSolid, 1.0f, 0.1f, -10.0f},
        {"a body's thin box at speed", Other::BodySolid, 150.0f, 3.5f, -10.73f},
        {"a body's thin box slowly", Other::BodySolid, 1.0f, 0.1f, -10.0f},
        {"a static trigger at speed", Other::StaticTrigger, 150.0f, 3.5f, -10.73f},
        {"a static trigger slowly", Other::StaticTrigger, 1.0f, 0.1f, -10.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pass fitted = Fly(c, {0, 50, z}, false);
        const Pass loose = Fly(c, {0, 50, z + 10.0f}, true);
        z += 20.0f;
        EXPECT_EQ(loose.events, fitted.events);
        ASSERT_FALSE(fitted.overlaps.empty());  // the pass does go through the box
        const int parted = ExitStep(fitted.overlaps);
        for (const Pass* pass : {&fitted, &loose}) {
            const int exit = ExitStep(pass->events);
            EXPECT_GE(exit, parted) << ::testing::PrintToString(pass->events);
            EXPECT_LE(exit, parted + 1) << ::testing::PrintToString(pass->events);
        }
    }
}

}  // namespace
}  // namespace sortie::engine::test
