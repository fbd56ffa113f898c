#include <cctype>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

using SweepTest = PhysicsTest;

// A body flying 6 m a step along z, far too fast for its parts to overlap what they pass at the end of any step:
// only its sweeps see what they cross. Its fuselage runs along the path, a wing sticks out 1 to 9 m to the right,
// and a sensor (a trigger) sits 5 m to the left. Each case puts one small object beside the path, where one part
// alone passes, and counts what it reports.
struct PassCase {
    const char* name;
    Vector3 origin;     // where the flight starts, the obstacle placed relative to it
    bool kinematic;     // moved by its transform each step instead of by its velocity
    Vector3 obstacle;   // centre of a 1 m static box, 15 m ahead (half way between two step ends)
    bool trigger;       // the box is a trigger
    bool onBody;        // the box is a body's, at rest
    const char* event;  // the box's report
    int count;
};

class PartsSweptAlone : public SweepTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PartsSweptAlone, ReportWhatTheyCross) {
    const PassCase& c = GetParam();
    physics().SetGravity(Vector3::zero());
    GameObject* box = BoxAt("Box", c.origin + c.obstacle, {1, 1, 1}, c.onBody);
    box->GetComponent<Collider>()->isTrigger = c.trigger;
    box->AddComponent<ContactProbe>();
    GameObject* plane = Make("Plane");
    plane->transform()->SetPosition(c.origin);
    auto* body = plane->AddComponent<Rigidbody>();
    body->mass = 20000.0f;
    body->isKinematic = c.kinematic;
    if (!c.kinematic) body->SetVelocity({0, 0, 300});
    plane->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 15};
    GameObject* wing = Make("Wing", plane);
    wing->transform()->SetLocalPosition({5, 0, 0});
    wing->AddComponent<BoxCollider>()->size = {8, 0.3f, 3};
    GameObject* sensor = Make("Sensor", plane);
    sensor->transform()->SetLocalPosition({-5, 0, 0});
    auto* ball = sensor->AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    ball->isTrigger = true;
    for (int i = 1; i <= 6; ++i) {
        if (c.kinematic) plane->transform()->SetPosition(c.origin + Vector3(0, 0, 6.0f * static_cast<float>(i)));
        Steps(1);
    }
    EXPECT_GT(plane->transform()->position().z - c.origin.z, 30.0f) << c.name;  // it flew past
    EXPECT_EQ(journal.Count(c.event), c.count) << c.name << ::testing::PrintToString(journal.Texts());
    // Nothing else reached the box: no other part, and no part twice.
    int enters = 0;
    for (const std::string& t : journal.Texts())
        if (t.rfind("Box.On", 0) == 0 && t.find("Enter(") != std::string::npos) ++enters;
    EXPECT_EQ(enters, c.count) << c.name << ::testing::PrintToString(journal.Texts());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PartsSweptAlone,
    ::testing::Values(
        // name, origin, kinematic, obstacle, trigger, onBody, event, count
        PassCase{
            "the wing through a trigger", {0, 100, 0}, false, {8, 0, 15}, true, false, "Box.OnTriggerEnter(Wing)", 1},
        PassCase{"the wing beside a trigger",
                 {0, 100, 0},
                 false,
                 {10.5f, 0, 15},
                 true,
                 false,
                 "Box.OnTriggerEnter(Wing)",
                 0},
        PassCase{"the wing through a trigger 5 km out",
                 {5000, 5000, 5000},
                 false,
                 {8, 0, 15},
                 true,
                 false,
                 "Box.OnTriggerEnter(Wing)",
                 1},
        PassCase{"the wing through a trigger of a body at rest",
                 {0, 100, 0},
                 false,
                 {8, 0, 15},
                 true,
                 true,
                 "Box.OnTriggerEnter(Wing)",
                 1},
        PassCase{
            "the sensor through a box", {0, 100, 0}, false, {-5, 0, 15}, false, false, "Box.OnTriggerEnter(Sensor)", 1},
        PassCase{"the sensor of a carried body through a box",
                 {0, 100, 0},
                 true,
                 {-5, 0, 15},
                 false,
                 false,
                 "Box.OnTriggerEnter(Sensor)",
                 1},
        PassCase{"the carried wing through a trigger",
                 {0, 100, 0},
                 true,
                 {8, 0, 15},
                 true,
                 false,
                 "Box.OnTriggerEnter(Wing)",
                 1}),
    [](const auto& info) { return TestName(info.param.name); });

// A continuous body stops at the first solid it crosses, wherever the world is.
TEST_F(SweepTest, AFastContinuousBodyStopsAtABoxFarFromTheOrigin) {
    for (const Vector3 origin : {Vector3(0, 0, 0), Vector3(5000, 5000, -5000)}) {
        journal.Clear();
        GameObject* box = BoxAt("Box", origin, {1, 1, 1}, false);
        GameObject* shot = SphereAt("Shot", origin + Vector3(0, 0, -30.37f), 0.01f, true, 0.01f);
        auto* rb = shot->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        rb->SetVelocity({0, 0, 900});
        shot->AddComponent<ContactProbe>();
        Steps(4);
        EXPECT_EQ(journal.Count("Shot.OnCollisionEnter(Box)"), 1) << origin.x;
        EXPECT_LT(rb->position().z, origin.z) << origin.x;
        world.DestroyImmediate(box);
        world.DestroyImmediate(shot);
    }
}

// A heavy fuselage 15 m long, 100 m up, flying along z at speed: what a hand in its cockpit rides in.
void Fuselage(GameObject* plane, float speed, CollisionDetectionMode mode = CollisionDetectionMode::Discrete) {
    plane->transform()->SetPosition({0, 100, 0});
    auto* body = plane->AddComponent<Rigidbody>();
    body->mass = 20000.0f;
    if (mode != CollisionDetectionMode::Discrete) body->collisionDetectionMode = mode;
    body->SetVelocity({0, 0, speed});
    plane->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 15};
}

// A hand carried in a fast aircraft's cockpit (its own kinematic body under the aircraft) moves with it: it reaches
// a switch on the aircraft, rests there and leaves it by its own motion inside the cockpit, once each, whether the
// aircraft flies on its velocity or, continuous, stops at nothing; let go, it is swept against again.
TEST_F(SweepTest, AHandCarriedInAFastBodyTouchesItsSwitchByItsOwnMotion) {
    for (const bool continuous : {false, true}) {
        journal.Clear();
        physics().SetGravity(Vector3::zero());
        GameObject* plane = Make("Plane");
        Fuselage(plane, 300, continuous ? CollisionDetectionMode::ContinuousDynamic : CollisionDetectionMode::Discrete);
        GameObject* sw = Make("Switch", plane);
        sw->transform()->SetLocalPosition({0, 1.5f, 2});
        auto* button = sw->AddComponent<SphereCollider>();
        button->radius = 0.1f;
        button->isTrigger = true;
        sw->AddComponent<ContactProbe>();
        GameObject* hand = Make("Hand", plane);
        hand->transform()->SetLocalPosition({0, 1.5f, 0});
        hand->AddComponent<Rigidbody>()->isKinematic = true;
        hand->AddComponent<SphereCollider>()->radius = 0.05f;
        const char* mode = continuous ? "continuous" : "discrete";
        Steps(3);
        EXPECT_EQ(journal.Count("Switch.OnTriggerEnter(Hand)"), 0) << mode;
        hand->transform()->SetLocalPosition({0, 1.5f, 2});
        Steps(3);
        EXPECT_EQ(journal.Count("Switch.OnTriggerEnter(Hand)"), 1) << mode << ::testing::PrintToString(journal.Texts());
        EXPECT_EQ(journal.Count("Switch.OnTriggerExit(Hand)"), 0) << mode;
        EXPECT_GE(journal.Count("Switch.OnTriggerStay(Hand)"), 1) << mode;
        hand->transform()->SetLocalPosition({0, 1.5f, 0});
        Steps(3);
        EXPECT_EQ(journal.Count("Switch.OnTriggerExit(Hand)"), 1) << mode << ::testing::PrintToString(journal.Texts());
        EXPECT_GT(plane->transform()->position().z, 50.0f) << mode;  // it flew on, untouched by its own hand
        // Let go and left at rest ahead on the switch's way, between two step ends: it is swept through again.
        hand->transform()->SetParent(nullptr, true);
        auto* free = hand->GetComponent<Rigidbody>();
        free->isKinematic = false;
        free->SetVelocity(Vector3::zero());  // a kinematic body's velocity followed the aircraft
        hand->transform()->SetPosition({0, 101.5f, plane->transform()->position().z + 2 + 15});
        Steps(3);
        EXPECT_EQ(journal.Count("Switch.OnTriggerEnter(Hand)"), 2) << mode << ::testing::PrintToString(journal.Texts());
        world.DestroyImmediate(plane);
        world.DestroyImmediate(hand);
    }
}

// A fast body crossing, between two step ends, the trigger of a hand carried by another moving body meets it by
// its sweep against the hand's motion, whatever the carrier's speed; a small one meets a wide hand, a long one a
// small hand (two small ones are left to the discrete test).
TEST_F(SweepTest, AFastBodyMeetsTheTriggerOfAHandCarriedByAnotherMovingBody) {
    struct Case {
        const char* name;
        float carrierSpeed;  // m/s along z
        float palm;          // the hand's trigger's radius
        Vector3 dart;        // the crossing body's box
    };
    for (const Case& c : {Case{"a long body above a slow carrier", 1.0f, 0.3f, {1.2f, 0.2f, 0.2f}},
                          Case{"a long body above a fast carrier", 40.0f, 0.3f, {1.2f, 0.2f, 0.2f}},
                          Case{"a small body through a wide hand", 1.0f, 0.6f, {0.2f, 0.2f, 0.2f}}}) {
        journal.Clear();
        physics().SetGravity(Vector3::zero());
        GameObject* plane = Make("Plane");
        Fuselage(plane, c.carrierSpeed);
        GameObject* hand = Make("Hand", plane);
        hand->transform()->SetLocalPosition({0, 3, 0});
        hand->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* palm = Make("Palm", hand);
        auto* ball = palm->AddComponent<SphereCollider>();
        ball->radius = c.palm;
        ball->isTrigger = true;
        palm->AddComponent<ContactProbe>();
        // 12 m a step along x, crossing the hand between two step ends with nothing touching at either (the hand,
        // posed from its carrier before each step, is where the carrier ended the step before).
        GameObject* dart = BoxAt("Dart", {-30, 103, c.carrierSpeed * kDt * 1.5f}, c.dart, true);
        dart->GetComponent<Rigidbody>()->SetVelocity({600, 0, 0});
        Steps(6);
        EXPECT_EQ(journal.Count("Palm.OnTriggerEnter(Dart)"), 1) << c.name << ::testing::PrintToString(journal.Texts());
        EXPECT_GT(dart->transform()->position().x, 30.0f) << c.name;  // it flew on
        world.DestroyImmediate(plane);
        world.DestroyImmediate(dart);
    }
}

}  // namespace
}  // namespace sortie::engine::test
