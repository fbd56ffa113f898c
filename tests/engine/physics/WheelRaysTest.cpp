/*
 * Checks that two shortcuts in the wheels' clear test, rays placed from the body's pose and a kept
 * box around them, change nothing in the simulation. Two airfields are built alike, one with the
 * shortcut and one without, then flown in lockstep through the same edits and compared as exact
 * text after every step. A second table watches the counter of ray measurements to see which edits
 * make a body measure again. The comparison holds only if both worlds get the same calls in the
 * same order, so every edit acts through the airfield handed to it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/WheelLook.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;
constexpr float kMass = 1500.0f;

// An airfield, built alike in two worlds: a runway, a hill, a ramp of triangles, a kinematic platform, and a
// three-wheeled jet whose wheels hang from gear legs. Each wheel reaches 0.9 m below its leg; the legs hang 0.5 m
// below the jet's centre.
struct Airfield {
    World world;
    Rigidbody* jet = nullptr;
    Rigidbody* platform = nullptr;
    // At the start legs[i] carries wheels[i]: nose, left, right. A flight or an edit may move a
    // wheel to another leg afterwards.
    std::vector<GameObject*> legs;
    std::vector<WheelCollider*> wheels;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    GameObject* Box(const char* name, const Vector3& at, const Vector3& size) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }

    // The objects are made in the same order whatever bound is, so two airfields given the same
    // start, velocity and gravity differ in that flag alone.
    Airfield(bool bound, const Vector3& start, const Vector3& velocity, bool gravity) {
        physics().boundWheelProbes = bound;
        // The box is 1 m thick and centred at -0.5, so the runway's surface is at y = 0.
        Box("Runway", {0, -0.5f, 0}, {400, 1, 400});
        GameObject* hill = world.CreateGameObject("Hill");
        // The top of the sphere stands at -12 + 20 = 8 m.
        hill->transform()->SetPosition({0, -12, 100});
        hill->AddComponent<SphereCollider>()->radius = 20.0f;
        GameObject* ramp = world.CreateGameObject("Ramp");
        ramp->transform()->SetPosition({0, 0, -100});
        auto* mesh = ramp->AddComponent<MeshCollider>();
        // The four corners lie in one sloping plane. Along x = 0 it climbs from 2.5 m at z = -110
        // to 4.5 m at z = -90.
        mesh->vertices = {{-10, 2, -10}, {10, 3, -10}, {10, 5, 10}, {-10, 4, 10}};
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        GameObject* deck = Box("Platform", {50, 0.25f, 0}, {8, 0.5f, 8});
        platform = deck->AddComponent<Rigidbody>();
        // The platform moves only when a flight sets its position, and the jet's weight can't push
        // it down.
        platform->isKinematic = true;

        GameObject* body = Box("Jet", start, {2, 1, 6});
        jet = body->AddComponent<Rigidbody>();
        jet->mass = kMass;
        jet->useGravity = gravity;
        const Vector3 at[] = {{0, -0.5f, 2}, {-1.5f, -0.5f, -1}, {1.5f, -0.5f, -1}};
        for (int i = 0; i < 3; ++i) {
            GameObject* leg = world.CreateGameObject("Leg" + std::to_string(i));
            leg->transform()->SetParent(body->transform());
            leg->transform()->SetLocalPosition(at[i]);
            GameObject* go = world.CreateGameObject("Wheel" + std::to_string(i));
            go->transform()->SetParent(leg->transform());
            go->transform()->SetLocalPosition(Vector3::zero());
            auto* w = go->AddComponent<WheelCollider>();
            w->radius = 0.4f;
            w->suspensionDistance = 0.5f;
            legs.push_back(leg);
            wheels.push_back(w);
        }
        // This step passes no time, so the jet is still at its start when it gets its velocity.
        world.Step(0.0f);
        jet->SetVelocity(velocity);
    }

    // The jet's pose and every wheel's contact, to the bit.
    std::vector<std::string> Look() const { return LookAtWheels(jet, wheels); }
};

// One row of the flight table. Steps last kDt, so 100 of them are 2 s of flight.
struct Flight {
    const char* name;
    Vector3 start;
    Vector3 velocity;
    bool gravity;
    int steps;
    // Called once for each of the two worlds with the same number, counted from 0. It must depend
    // on its arguments alone, or the worlds would part for reasons that have nothing to do with
    // the wheels.
    std::function<void(Airfield&, int)> before;  // before each step, given its number
    bool grounds;                                // some wheel touches something on the way
    bool airborne;                               // some step has every wheel in the air
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Flight's namespace.
// Without it a failure would print the row as raw bytes.
void PrintTo(const Flight& f, std::ostream* os) {
    *os << f.name;
}

void Steady(Airfield&, int) {}

// Sets the height outright instead of adding to it, so Gear(a, 0) always brings the legs back to
// 0.5 m below the jet's centre, and lowering twice goes no deeper than once.
void Gear(Airfield& a, float drop) {
    for (GameObject* leg : a.legs) {
        Vector3 at = leg->transform()->localPosition();
        at.y = -0.5f - drop;
        leg->transform()->SetLocalPosition(at);
    }
}

class WheelRays : public ::testing::TestWithParam<Flight> {};

// A jet whose clear test places its wheels' rays from its own pose finds the same contacts and takes the same
// path, step by step, as one that measures every wheel at every step.
TEST_P(WheelRays, BoundTestFindsWhatEveryWheelFinds) {
    const Flight& f = GetParam();
    Airfield bound(true, f.start, f.velocity, f.gravity);
    Airfield measured(false, f.start, f.velocity, f.gravity);
    bool grounded = false, airborne = false;
    for (int i = 0; i < f.steps; ++i) {
        f.before(bound, i);
        f.before(measured, i);
        bound.world.Step(kDt);
        measured.world.Step(kDt);
        // The text holds the floats in hexadecimal, so a difference in the last bit fails here, at
        // the first step where the worlds part.
        const std::vector<std::string> seen = measured.Look();
        ASSERT_EQ(bound.Look(), seen) << "after step " << i + 1;
        bool allInAir = true;
        for (const WheelCollider* w : measured.wheels)
            allInAir = allInAir && !w->isGrounded();
        // Both flags gather over the whole flight, so a flight that touches down and lifts off
        // again sets both.
        grounded = grounded || !allInAir;
        airborne = airborne || allInAir;
    }
    // The flights cover what they are named for.
    EXPECT_EQ(grounded, f.grounds);
    // A row whose numbers are changed so that it no longer touches down or no longer leaves the
    // ground fails here, instead of passing without testing its case.
    EXPECT_EQ(airborne, f.airborne);
    // The count shows that the two worlds really took different paths. If the flag did nothing,
    // their agreement would prove nothing.
    EXPECT_EQ(measured.physics().wheelRaysMeasured(), 0u);
    EXPECT_GT(bound.physics().wheelRaysMeasured(), 0u);
}

// A jet whose clear test takes its rays' box as kept finds the same contacts and takes the same path, step by step,
// as one whose box is made anew from the rays at every test.
TEST_P(WheelRays, KeptBoxFindsWhatABoxMadeAnewFinds) {
    const Flight& f = GetParam();
    // The flag is static and so shared by both worlds, which is why it is set before each world's
    // step and not once per airfield.
    const bool was = PhysicsWorld::keepWheelRayBoxes;
    Airfield kept(true, f.start, f.velocity, f.gravity);
    Airfield made(true, f.start, f.velocity, f.gravity);
    for (int i = 0; i < f.steps; ++i) {
        f.before(kept, i);
        f.before(made, i);
        PhysicsWorld::keepWheelRayBoxes = true;
        kept.world.Step(kDt);
        PhysicsWorld::keepWheelRayBoxes = false;
        made.world.Step(kDt);
        // Restored before the assertion, because a failing ASSERT leaves the function at once and
        // would otherwise pass the changed flag on to later tests.
        PhysicsWorld::keepWheelRayBoxes = was;
        ASSERT_EQ(kept.Look(), made.Look()) << "after step " << i + 1;
    }
}

// A wheel reaches 0.5 + 0.9 = 1.4 m below the jet's centre. A start at 1.0 m therefore stands on
// the runway from the first step, and one at 3 m has 1.6 m to spare. Over the hill, 9.2 - 1.4 =
// 7.8 m passes 0.2 m below the top while the jet's box clears it. Over the mesh the wheels reach
// down to 3.6 m, which the slope meets only about halfway along.
INSTANTIATE_TEST_SUITE_P(
    Table, WheelRays,
    ::testing::Values(Flight{"GearDownOnRunway", {0, 1.0f, 0}, {0, 0, 0}, true, 40, Steady, true, false},
                      Flight{"TakingOff",
                             {0, 1.0f, 0},
                             {0, 0, 20},
                             true,
                             60,
                             [](Airfield& a, int) {
                                 // A lift of 1.6 times the weight leaves 0.6 g upward, enough to
                                 // raise the jet about 4 m in the 1.2 s of the flight. It is added
                                 // again before each step.
                                 a.jet->AddForce({0, kMass * 9.81f * 1.6f, 0});
                             },
                             true,
                             true},
                      Flight{"GearLoweredAndRaisedInFlight",
                             {0, 3, 0},
                             {0, 0, 0},
                             false,
                             30,
                             [](Airfield& a, int i) {
                                 // Lowered by 1.8 m, the legs hang at 3 - 2.3 = 0.7 m and the
                                 // wheels reach 0.2 m below the runway's surface. The body's pose
                                 // has not changed, so rays kept from before would miss it.
                                 if (i == 5) Gear(a, 1.8f);
                                 if (i == 15) Gear(a, 0.0f);
                                 if (i == 20) Gear(a, 1.8f);
                             },
                             true,
                             true},
                      Flight{"SuspensionLengthenedInFlight",
                             {0, 3, 0},
                             {0, 0, 0},
                             false,
                             20,
                             [](Airfield& a, int i) {
                                 // The reach becomes 2.5 + 0.4 = 2.9 m from a leg at 2.5 m, so
                                 // this one wheel touches while the others stay clear.
                                 if (i == 5) a.wheels[1]->suspensionDistance = 2.5f;
                                 if (i == 12) a.wheels[1]->suspensionDistance = 0.5f;
                             },
                             true,
                             true},
                      Flight{"WheelRadiusGrownInFlight",
                             {0, 3, 0},
                             {0, 0, 0},
                             false,
                             20,
                             [](Airfield& a, int i) {
                                 // The radius counts toward the reach: 0.5 + 2.5 = 3.0 m from a
                                 // leg at 2.5 m gets to the runway.
                                 if (i == 5) a.wheels[0]->radius = 2.5f;
                             },
                             true,
                             true},
                      Flight{"WheelCentreLoweredInFlight",
                             {0, 3, 0},
                             {0, 0, 0},
                             false,
                             20,
                             [](Airfield& a, int i) {
                                 // The offset alone brings the wheel's centre to 0.2 m above the
                                 // runway, with its usual reach still to come.
                                 if (i == 5) a.wheels[2]->center = {0, -2.3f, 0};
                             },
                             true,
                             true},
                      Flight{"LowOverAHill", {0, 9.2f, 70}, {0, 0, 30}, false, 100, Steady, true, true},
                      Flight{"OverAStaticMesh", {0, 5.0f, -120}, {0, 0, 20}, false, 100, Steady, true, true},
                      Flight{"PlatformRisingUnderneath",
                             {50, 3, 0},
                             {0, 0, 0},
                             false,
                             40,
                             [](Airfield& a, int i) {
                                 // The platform's top starts at 0.5 m and gains 0.05 m a step,
                                 // passing the wheels' lowest point of 1.6 m after step number 22.
                                 // Here the ground comes to a jet that has not moved.
                                 a.platform->transform()->SetPosition({50, 0.25f + 0.05f * static_cast<float>(i), 0});
                             },
                             true,
                             true},
                      Flight{"Teleported",
                             {0, 30, 0},
                             {0, 0, 0},
                             false,
                             20,
                             [](Airfield& a, int i) {
                                 // The jump puts the wheels' lowest point 0.4 m under the runway
                                 // in one step, and the later one takes them far out of reach
                                 // again.
                                 if (i == 5) a.jet->transform()->SetPosition({0, 1.0f, 0});
                                 if (i == 12) a.jet->transform()->SetPosition({0, 30, 0});
                             },
                             true,
                             true},
                      Flight{"OriginShifted",
                             {0, 1.0f, 0},
                             {0, 0, 0},
                             true,
                             30,
                             [](Airfield& a, int i) {
                                 // The row expects no step with every wheel in the air, so contact
                                 // with the runway has to last through the shift.
                                 if (i == 10) a.physics().ShiftOrigin({120, -40, -60});
                             },
                             true,
                             false},
                      Flight{"JetRescaledInFlight",
                             {0, 3, 0},
                             {0, 0, 0},
                             false,
                             20,
                             [](Airfield& a, int i) {
                                 // The scale takes the legs from 0.5 m to 2.75 m below the centre,
                                 // 0.25 m above the runway and well within the wheels' reach.
                                 if (i == 5) a.jet->transform()->SetLocalScale({1, 5.5f, 1});
                             },
                             true,
                             true},
                      Flight{"WheelMovedToAnotherLeg",
                             {0, 3, 0},
                             {0, 0, 0},
                             false,
                             20,
                             [](Airfield& a, int i) {
                                 // Leg 0 drops to 0.7 m above the runway and its own wheel
                                 // touches. Four steps later wheel 1 changes parent and stays part
                                 // of the same body.
                                 if (i == 4) a.legs[0]->transform()->SetLocalPosition({0, -2.3f, 2});
                                 if (i == 8) a.wheels[1]->transform()->SetParent(a.legs[0]->transform(), false);
                             },
                             true,
                             true},
                      Flight{"WheelDisabledAndEnabledOnTheRunway",
                             {0, 1.0f, 0},
                             {0, 0, 0},
                             true,
                             30,
                             [](Airfield& a, int i) {
                                 // The other two wheels stay on the runway meanwhile, which is why
                                 // the row expects no step with every wheel in the air.
                                 if (i == 5) a.wheels[0]->SetEnabled(false);
                                 if (i == 15) a.wheels[0]->SetEnabled(true);
                             },
                             true,
                             false}),
    [](const ::testing::TestParamInfo<Flight>& info) { return std::string(info.param.name); });

// What the kept rays are measured again for: an edit between a wheel and its body, a wheel's settings, a scale, a
// parent or the body's wheels; a body that only moved or turned keeps them.
struct Edit {
    const char* name;
    std::function<void(Airfield&)> apply;
    // Whether the next step adds one to the count of measurements.
    bool measuresAgain;
};

void PrintTo(const Edit& e, std::ostream* os) {
    *os << e.name;
}

class WheelRayEdits : public ::testing::TestWithParam<Edit> {};

TEST_P(WheelRayEdits, RaysAreMeasuredAgainOnlyWhenTheyMayHaveMoved) {
    const Edit& e = GetParam();
    // At 30 m without gravity no wheel touches anything, so the jet flies on steadily and only the
    // edit can cause a new measurement.
    Airfield a(true, {0, 30, 0}, {0, 0, 5}, false);
    a.world.Step(kDt);
    a.world.Step(kDt);
    // Taken after two steps, when the first measurement has been made and the rays are being kept.
    const std::uint64_t before = a.physics().wheelRaysMeasured();
    ASSERT_GT(before, 0u);
    a.world.Step(kDt);
    ASSERT_EQ(a.physics().wheelRaysMeasured(), before) << "a steady flight keeps its rays";
    e.apply(a);
    a.world.Step(kDt);
    // One measurement covers the whole body, so an edit adds 1 and not 3, even when it moves the
    // rays of all three wheels.
    EXPECT_EQ(a.physics().wheelRaysMeasured(), before + (e.measuresAgain ? 1u : 0u));
    a.world.Step(kDt);
    // A second step without an edit must add nothing, or the rays would be measured at every step
    // from then on.
    EXPECT_EQ(a.physics().wheelRaysMeasured(), before + (e.measuresAgain ? 1u : 0u)) << "kept again after";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WheelRayEdits,
    ::testing::Values(
        Edit{"Nothing", [](Airfield&) {}, false},
        Edit{"JetMoved",
             [](Airfield& a) {
                 // The kept rays are placed from the body's pose, so a jump of any length leaves
                 // them valid.
                 a.jet->transform()->SetPosition({40, 60, -20});
             },
             false},
        Edit{"JetTurned", [](Airfield& a) { a.jet->transform()->SetRotation(Quaternion::Euler(30, 70, 10)); }, false},
        Edit{"WheelDisabled", [](Airfield& a) { a.wheels[1]->SetEnabled(false); }, true},  // leaves its body
        Edit{"LegMoved",
             [](Airfield& a) {
                 // The leg carries no wheel component itself, so a change on an object between the
                 // wheel and its body has to be noticed too.
                 a.legs[2]->transform()->SetLocalPosition({1.5f, -1.0f, -1});
             },
             true},
        Edit{"WheelTurnedOnItsLeg",
             [](Airfield& a) { a.wheels[0]->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 20)); }, true},
        Edit{"Radius", [](Airfield& a) { a.wheels[0]->radius = 0.6f; }, true},
        Edit{"Suspension", [](Airfield& a) { a.wheels[2]->suspensionDistance = 0.8f; }, true},
        Edit{"Centre",
             [](Airfield& a) {
                 a.wheels[1]->center = {0, 0.2f, 0};
             },
             true},
        Edit{"JetScaled",
             [](Airfield& a) {
                 // Unlike a move or a turn, a scale changes the distances within the body: the
                 // legs go from 0.5 m to 1 m below the centre.
                 a.jet->transform()->SetLocalScale({1, 2, 1});
             },
             true},
        Edit{"WheelReparented", [](Airfield& a) { a.wheels[2]->transform()->SetParent(a.legs[1]->transform(), true); },
             true}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
