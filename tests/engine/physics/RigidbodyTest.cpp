/*
 * Steps small scenes through the fixture's world and compares the motion with values worked out by
 * hand, from free fall to inertia, contacts and refused input. A test writes fields or queues
 * forces and torques, runs whole fixed steps and then reads the body back, because a queued force
 * shows in the velocity only once a step has used it. The expected numbers rest on the step length
 * kDt and on bodies that weigh 1 kg and have no linear drag unless a test sets them otherwise.
 */
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsUnderGravityWithinTheIntegratorsError) {
    Rigidbody* rb = Body("Stone", {0.0f, 100.0f, 0.0f});
    Steps(50);  // 1 s
    const float drop = 100.0f - rb->position().y;
    // Exact free fall is g t^2 / 2 = 4.905 m. Semi-implicit Euler over n steps gives g dt^2 n (n + 1) / 2:
    // 5.0031 m, an excess of g dt t / 2 = 0.098 m at 0.02 s steps.
    EXPECT_NEAR(drop, 4.905f, 0.1f);
    // The tight bound pins the order of integration, velocity first and position second. Moving
    // the position first would give n (n - 1) / 2, a drop of 4.807 m, which the looser check above
    // would still let through.
    EXPECT_NEAR(drop, 9.81f * kDt * kDt * 50.0f * 51.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, GravityCanBeChangedOrSwitchedOffPerBody) {
    physics().SetGravity({0.0f, -1.62f, 0.0f});
    Rigidbody* moon = Body("Moon", {0.0f, 10.0f, 0.0f});
    Rigidbody* floating = Body("Floating", {5.0f, 10.0f, 0.0f});
    floating->useGravity = false;
    Steps(50);
    EXPECT_NEAR(moon->velocity().y, -1.62f, 1e-4f);
    // Exact equality is meant: with gravity off nothing may touch the height, not even by a
    // rounding error.
    EXPECT_EQ(floating->position().y, 10.0f);
}

TEST_F(RigidbodyTest, DragScalesVelocityEachStep) {
    struct Case {
        float drag;
        int steps;
    };
    // The factor per step is 1 - drag * dt, held at zero. Drag 1 gives 0.98, so ten steps leave
    // 0.817 of the speed; drag 5 gives 0.9, so seven leave 0.478. Drag 60 would give -0.2, and the
    // clamp makes the body stop instead of flying backwards.
    for (Case c : {Case{1.0f, 1}, Case{1.0f, 10}, Case{5.0f, 7}, Case{60.0f, 1}}) {
        Rigidbody* rb = Body("Dragged");
        rb->useGravity = false;
        rb->drag = c.drag;
        rb->angularDrag = c.drag;
        rb->SetVelocity({10.0f, 0.0f, 0.0f});
        rb->SetAngularVelocity({0.0f, 2.0f, 0.0f});
        Steps(c.steps);
        const float factor = std::pow(std::max(0.0f, 1.0f - c.drag * kDt), static_cast<float>(c.steps));
        EXPECT_NEAR(rb->velocity().x, 10.0f * factor, 1e-4f) << "drag " << c.drag;
        EXPECT_NEAR(rb->angularVelocity().y, 2.0f * factor, 1e-4f) << "drag " << c.drag;
        world.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceAtPositionOffTheCentreSpinsTheBody) {
    struct Case {
        Vector3 offset;
        Vector3 spinSign;  // expected sign of the angular velocity per axis
    };
    // Torque = r x F with F along +x: an offset along +z turns about +y, along +y about -z, none at the centre.
    for (Case c : {Case{{0, 0, 1}, {0, 1, 0}}, Case{{0, 1, 0}, {0, 0, -1}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        GameObject* go = BoxAt("Spun", {0, 10, 0}, {1, 1, 1}, true);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0.0f;
        Steps(1);
        rb->AddForceAtPosition({10, 0, 0}, rb->worldCenterOfMass() + c.offset, ForceMode::Impulse);
        Steps(1);
        // An impulse of 10 at an arm of 1 m on a 1 kg unit cube (inertia 1/6) would give 60 rad/s.
        // Only the sign and a floor of 1 rad/s are checked, since maxAngularVelocity keeps its
        // default here and may cut the size.
        const Vector3 w = rb->angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.spinSign[axis] == 0)
                EXPECT_NEAR(w[axis], 0.0f, 1e-4f) << Show(c.offset);
            else
                EXPECT_GT(w[axis] * c.spinSign[axis], 1.0f) << Show(c.offset);
        }
        // The linear part must not depend on where the force acts: 10 N s on 1 kg is 10 m/s for
        // every offset, with the spin on top.
        EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-3f);
        world.DestroyImmediate(go);
    }
}

TEST_F(RigidbodyTest, BoxInertiaComesFromItsCollider) {
    GameObject* go = BoxAt("Plank", {0, 0, 0}, {2, 1, 4}, true, 12.0f);
    Steps(1);
    // The 12 kg cancel the divisor of the formula, so the tensor should read 17, 20 and 5.
    const Vector3 i = go->GetComponent<Rigidbody>()->inertiaTensor();
    // m (b^2 + c^2) / 12 per axis.
    EXPECT_NEAR(i.x, 12.0f * (1 + 16) / 12.0f, 0.05f);
    EXPECT_NEAR(i.y, 12.0f * (4 + 16) / 12.0f, 0.05f);
    EXPECT_NEAR(i.z, 12.0f * (4 + 1) / 12.0f, 0.05f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheColliderVolumes) {
    GameObject* go = Make("Dumbbell");
    auto* rb = go->AddComponent<Rigidbody>();
    // The colliders sit on children, not on the object with the body, so the test also covers the
    // gathering of shapes from below the body in the hierarchy.
    GameObject* heavy = Make("Heavy", go);
    heavy->transform()->SetLocalPosition({2, 0, 0});
    heavy->AddComponent<BoxCollider>()->size = {2, 2, 2};  // volume 8
    GameObject* light = Make("Light", go);
    light->transform()->SetLocalPosition({-2, 0, 0});
    light->AddComponent<BoxCollider>()->size = {1, 1, 1};  // volume 1
    Steps(1);
    // Weighted by volume: (8 * 2 + 1 * -2) / 9 = 1.556 m, on the side of the larger box.
    EXPECT_NEAR(rb->centerOfMass().x, (8 * 2.0f - 2.0f) / 9.0f, 1e-3f);
    rb->SetCenterOfMass({0, -1, 0});
    Steps(1);
    // A centre set by hand must outlast the step and not be replaced by the one computed from the
    // colliders. The body falls without turning, so the local offset can be added to the position
    // unrotated.
    EXPECT_TRUE(VectorNear(rb->worldCenterOfMass(), rb->position() + Vector3(0, -1, 0), 1e-4f));
}

// Fuel burning: the mass written every step. The body keeps resting where it is and its inertia follows the mass.
TEST_F(RigidbodyTest, MassWrittenEveryStepKeepsTheBodyRestingAndScalesItsInertia) {
    Ground();
    GameObject* go = BoxAt("Tanker", {0, 0.5f, 0}, {2, 1, 4}, true, 1000.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    Steps(25);
    const Vector3 rest = rb->position();
    for (int i = 0; i < 100; ++i) {
        // Runs from 1000 kg down to 505 kg. At the end the inertia about x should be 505 * 17 / 12
        // = 715 kg m^2; a tensor left over from the first mass would still read 1417.
        rb->mass = 1000.0f - 5.0f * static_cast<float>(i);
        Steps(1);
    }
    EXPECT_TRUE(VectorNear(rb->position(), rest, 0.01f)) << Show(rb->position());
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    const Vector3 i = rb->inertiaTensor();
    EXPECT_NEAR(i.x, rb->mass * (1 + 16) / 12.0f, 0.5f);
    EXPECT_NEAR(i.z, rb->mass * (4 + 1) / 12.0f, 0.5f);
}

// Contacts see the mass written after the bodies were made: a head-on, dead collision shares the momentum of the
// new masses.
TEST_F(RigidbodyTest, ContactsUseTheMassWrittenLast) {
    physics().SetGravity(Vector3::zero());
    GameObject* a = BoxAt("A", {-3, 0, 0}, {1, 1, 1}, true, 1.0f);
    GameObject* b = BoxAt("B", {3, 0, 0}, {1, 1, 1}, true, 1.0f);
    Steps(1);
    auto* ra = a->GetComponent<Rigidbody>();
    auto* rbB = b->GetComponent<Rigidbody>();
    ra->mass = 3.0f;
    ra->SetVelocity({4, 0, 0});
    rbB->SetVelocity({-4, 0, 0});
    // The faces start 5 m apart and close at 8 m/s, so they meet after about 0.63 s, or 32 steps.
    // The rest of the 2 s lets the contact settle before the momentum is read.
    Steps(100);
    // 3 * 4 - 1 * 4 = 8 kg m/s before; with the old unit masses it would be none.
    const float momentum = ra->mass * ra->velocity().x + rbB->mass * rbB->velocity().x;
    EXPECT_NEAR(momentum, 8.0f, 0.2f);
    // Moving on together, the pair would do 8 / 4 = 2 m/s. With the old equal masses both would
    // stop, so a clear forward speed tells the two apart.
    EXPECT_GT(ra->velocity().x, 0.5f);
}

// A centre of mass written in flight: the body does not jump, and from then on it spins about the new centre.
TEST_F(RigidbodyTest, CentreOfMassWrittenInFlightTurnsTheBodyAboutIt) {
    physics().SetGravity(Vector3::zero());
    GameObject* go = BoxAt("Spinner", {5, 2, 0}, {4, 1, 1}, true, 2.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    Steps(1);
    rb->SetAngularVelocity({0, 1, 0});
    rb->SetCenterOfMass({1.5f, 0, 0});
    const Vector3 before = rb->position();
    Steps(1);
    // Turning at 1 rad/s on an arm of 1.5 m moves the object's origin by about 0.03 m in a step. A
    // body shifted by the change of centre itself would be off by 1.5 m.
    EXPECT_LT((rb->position() - before).magnitude(), 0.1f) << Show(rb->position());
    const Vector3 centre = rb->worldCenterOfMass();
    Steps(60);
    EXPECT_TRUE(VectorNear(rb->worldCenterOfMass(), centre, 1e-3f)) << Show(rb->worldCenterOfMass());
    // 61 steps at 1 rad/s come to about 70 degrees before angular drag, so 45 proves the body kept
    // turning while its centre stayed put.
    EXPECT_GT(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 45.0f);
}

TEST_F(RigidbodyTest, RelativeForceAndTorqueActInBodyAxes) {
    Rigidbody* rb = Body("Turned");
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    // Raised far above the 1 rad/s under test so that the cap cannot shape the result.
    rb->maxAngularVelocity = 100.0f;
    rb->SetInertiaTensor({1, 1, 1});
    rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // local forward is world +x
    Steps(1);
    rb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // local right is world -z
    Steps(1);
    EXPECT_TRUE(VectorNear(rb->velocity(), {2, 0, 0}, 1e-4f)) << Show(rb->velocity());
    EXPECT_TRUE(VectorNear(rb->angularVelocity(), {0, 0, -1}, 1e-4f)) << Show(rb->angularVelocity());
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a 2 kg body pushed by 4 units
    };
    // In order: 0.04, 0.08, 2 and 4 m/s. Force and Impulse divide by the mass, Force and
    // Acceleration multiply by the step, and VelocityChange does neither.
    for (Case c : {Case{ForceMode::Force, 4.0f / 2.0f * kDt}, Case{ForceMode::Acceleration, 4.0f * kDt},
                   Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        Rigidbody* rb = Body("Pushed", {}, 2.0f);
        rb->useGravity = false;
        rb->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        world.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ForcesAccumulateAcrossFramesUntilTheNextStep) {
    Rigidbody* rb = Body("Accumulator");
    rb->useGravity = false;
    world.Step(0.008f);  // no fixed step yet
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity().x, 0.0f);  // applied at the step, not at once
    world.Step(0.008f);
    rb->AddForce({2, 0, 0}, ForceMode::Impulse);
    world.Step(0.008f);  // 0.024 s: one fixed step
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
    // A sum that was kept would add 3 m/s in each of these steps and end at 9.
    Steps(2);  // cleared after use
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
}

TEST_F(RigidbodyTest, VelocityCanBeSetWhileInactive) {
    Rigidbody* rb = Body("Parked", {0, 5, 0});
    rb->useGravity = false;
    rb->gameObject()->SetActive(false);
    rb->SetVelocity({0, 0, 3});
    EXPECT_EQ(rb->velocity().z, 3.0f);
    Steps(5);
    EXPECT_EQ(rb->position().z, 0.0f);
    rb->gameObject()->SetActive(true);
    Steps(5);
    // The velocity written while inactive must survive the activation: 3 m/s over five steps is
    // 0.3 m, counted from the place where the body was parked.
    EXPECT_NEAR(rb->position().z, 3.0f * 5 * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, TeleportKeepsVelocity) {
    Rigidbody* rb = Body("Jumper");
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->SetPosition({100, 0, 0});
    Steps(1);
    // One step at 1 m/s from the new place gives 100.02. If the jump were taken for motion, the
    // velocity would come out near 5000 m/s.
    EXPECT_NEAR(rb->position().x, 100.0f + kDt, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = Body("Rail", {0, 10, 0});
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(10);
    // Gravity is left on, so a free body would have dropped 0.216 m by now; the frozen axis must
    // hold exactly.
    EXPECT_EQ(rb->position().y, 10.0f);
    EXPECT_GT(rb->position().x, 0.1f);
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
}

TEST_F(RigidbodyTest, MaxAngularVelocityCapsTheSpin) {
    Rigidbody* rb = Body("Top");
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    rb->maxAngularVelocity = 3.0f;
    rb->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, NonFiniteForceIsRefusedWithOneLineNamingTheBody) {
    Rigidbody* rb = Body("Glitch", {0, 10, 0});
    Steps(1);
    rb->AddForce({std::nanf(""), 0, 0});
    rb->AddTorque({0, INFINITY, 0});
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Steps(5);
    // One line for the force and one for the torque. The good push queued after them must still
    // act, so a refused value may neither spoil nor clear what the body has gathered.
    EXPECT_EQ(log.Count(LogLevel::Error, "Rigidbody 'Glitch'"), 2) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "non-finite force"), 1) << log.Dump();
    const Vector3 p = rb->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(p.y, 10.0f);  // still falling
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, NonFinitePoseIsRefusedOnceAndTheOthersGoOn) {
    Rigidbody* bad = Body("Lost", {0, 10, 0});
    Rigidbody* good = Body("Fine", {5, 10, 0});
    Steps(1);
    bad->transform()->SetPosition({std::nanf(""), 0, 0});
    Steps(5);
    // The transform stays non-finite through five steps, yet the refusal is logged once and not at
    // every step.
    EXPECT_EQ(log.Count(LogLevel::Error, "Rigidbody 'Lost': refused a non-finite pose"), 1) << log.Dump();
    EXPECT_LT(good->position().y, 10.0f);
    EXPECT_TRUE(std::isfinite(good->position().y));
    bad->transform()->SetPosition({0, 10, 0});  // a finite pose is taken again
    Steps(1);
    EXPECT_LT(bad->position().y, 10.0f);
}

TEST_F(RigidbodyTest, SameInputsGiveTheSameTrajectoryBitForBit) {
    auto run = [](std::vector<Vector3>& out) {
        World w;
        auto* ground = w.CreateGameObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
        for (int i = 0; i < 5; ++i) {
            auto* go = w.CreateGameObject("Box");
            // The boxes are tilted, shifted and stacked closely so that they fall onto each other.
            // That puts contact solving under the comparison too, where a change in processing
            // order would show.
            go->transform()->SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            go->transform()->SetRotation(Quaternion::Euler(10.0f * i, 20.0f * i, 0));
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>();
            out.push_back({});
        }
        for (int s = 0; s < 200; ++s)
            w.Step(0.02f);
        std::size_t k = 0;
        // Results are stored in the world's object order, skipping empty entries and the ground,
        // which has no body. The slots were pushed one per box above, so k stays within the
        // vector.
        for (GameObject* go : w.objects())
            if (go && go->GetComponent<Rigidbody>()) out[k++] = go->transform()->position();
    };
    std::vector<Vector3> a, b;
    run(a);
    run(b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].z, b[i].z);
    }
}

}  // namespace
}  // namespace sortie::engine::test
