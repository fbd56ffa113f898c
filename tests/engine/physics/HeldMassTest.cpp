#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

constexpr float kG = 9.81f;
constexpr float kCarrierMass = 12000.0f;

// A 1 kg test mass inside a 12 t carrier (a 3 x 2 x 14 m box), 3 m ahead of its centre and 0.5 m up, a child of
// the carrier's object on a fixed joint to its body. Taking no contacts (no collider, detectCollisions off) the
// mass is welded to the carrier; with a 5 cm sphere (kept out of the carrier by the joint) it takes contacts and
// the solver holds it. Either way the joint reports the reaction that keeps the mass on its point of the carrier.
class HeldMassTest : public PhysicsTest {
protected:
    struct Pair {
        Rigidbody* carrier = nullptr;
        Rigidbody* mass = nullptr;
        FixedJoint* joint = nullptr;
        ContactProbe* probe = nullptr;
    };

    Pair MakePair(const std::string& name, bool solverHeld, const Vector3& at, const Vector3& velocity) {
        Pair p;
        GameObject* root = BoxAt(name, at, {3, 2, 14}, true, kCarrierMass);
        p.carrier = root->GetComponent<Rigidbody>();
        p.carrier->SetVelocity(velocity);
        p.mass = AddMass(root, name + "Mass", solverHeld, {0, 0.5f, 3});
        p.joint = p.mass->GetComponent<FixedJoint>();
        p.probe = p.mass->gameObject()->GetComponent<ContactProbe>();
        return p;
    }

    Rigidbody* AddMass(GameObject* carrier, const std::string& name, bool solverHeld, const Vector3& local) {
        GameObject* go = Make(name, carrier);
        go->transform()->SetLocalPosition(local);
        if (solverHeld) go->AddComponent<SphereCollider>()->radius = 0.05f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 1.0f;
        rb->detectCollisions = solverHeld;
        rb->SetInertiaTensor({0.1f, 0.1f, 0.1f});  // the same with or without the sphere
        rb->SetVelocity(carrier->GetComponent<Rigidbody>()->velocity());
        auto* joint = go->AddComponent<FixedJoint>();
        joint->connectedBody = carrier->GetComponent<Rigidbody>();
        go->AddComponent<ContactProbe>();
        return rb;
    }

    struct Sample {
        Vector3 force;
        Vector3 torque;
        bool held = true;
    };

    // Steps the pair with a push on the carrier before each step, sampling the joint's reaction after it.
    std::vector<Sample> Fly(Pair& p, int steps, const std::function<void(Rigidbody&, int)>& push) {
        std::vector<Sample> out;
        const Vector3 local = p.mass->transform()->localPosition();
        for (int i = 0; i < steps; ++i) {
            push(*p.carrier, i);
            Steps(1);
            Sample s;
            if (p.probe->breakForce == 0.0f) {
                s.force = p.joint->currentForce();
                s.torque = p.joint->currentTorque();
                if (p.mass->GetComponent<SphereCollider>() == nullptr) {
                    EXPECT_EQ(p.mass->transform()->localPosition(), local) << "welded, it stays where it was put";
                }
            } else {
                s.held = false;
            }
            out.push_back(s);
        }
        return out;
    }
};

// The same motions, welded and held by the solver. On a mass this light the solver converges within its ten
// iterations: the largest loads agree to 1 %. What it does not do at once is hold the mass rigidly: in a crash it
// lets the mass lag by millimetres and its error correction hands the momentum back over the next steps (up to 4 %
// of the peak in a step), so the steps agree to 5 % of the largest load plus 0.3 N (3 % of the mass's weight),
// and the impulse over the whole run to 1 % of the peak's.
TEST_F(HeldMassTest, TheWeldReportsTheReactionTheSolverWould) {
    struct Case {
        const char* name;
        Vector3 at, velocity;
        bool ground;
        std::function<void(Rigidbody&, int)> push;
        Vector3 expect;  // the reaction at the last step, when it holds
        float within;
        bool breaks;  // at 750 N
    };
    const float weight = (kCarrierMass + 1.0f) * kG;
    const Case cases[] = {
        {"level flight: lift carries the weight",
         {0, 1000, 0},
         {0, 0, 200},
         false,
         [&](Rigidbody& c, int) {
             c.AddForce({0, weight, 0});
         },
         {0, kG, 0},
         0.05f,
         false},
        // Six times the weight and a pitch-up of 0.5 rad/s² (inertia about x: 12 t / 12 x (2² + 14²) m²).
        {"pull-up at 5 g",
         {0, 1000, 0},
         {0, 0, 200},
         false,
         [&](Rigidbody& c, int) {
             c.AddForce({0, 6 * weight, 0});
             c.AddRelativeTorque({-0.5f * kCarrierMass / 12.0f * 200.0f, 0, 0});
         },
         {0, 6 * kG + 1.5f, 0},  // the pitch-up lifts the mass 3 m ahead at 1.5 m/s² more
         1.0f,                   // less what the turn's 0.3 rad/s takes back
         false},
        // Falling at 20 m/s onto the ground from 5 cm: stopped within a step or two.
        {"crash into the ground", {0, 1.05f, 0}, {0, -20, 10}, true, [&](Rigidbody&, int) {}, {}, 0.0f, true},
        // 15.7 m/s taken off in one step: 80 g.
        {"sharp impulse",
         {0, 1000, 0},
         {0, 0, 200},
         false,
         [&](Rigidbody& c, int i) {
             c.AddForce({0, weight, 0});
             if (i == 10) c.AddForce({0, 0, -80 * kG * kDt}, ForceMode::VelocityChange);
         },
         {},
         0.0f,
         true},
    };
    for (const Case& c : cases) {
        for (const float breakForce : {Mathf::Infinity, 750.0f}) {
            SCOPED_TRACE(std::string(c.name) + (std::isinf(breakForce) ? ", unbreakable" : ", breaking at 750 N"));
            std::vector<Sample> runs[2];
            for (int solver = 0; solver < 2; ++solver) {
                GameObject* ground = c.ground ? BoxAt("Ground", {0, -0.5f, 0}, {400, 1, 400}, false) : nullptr;
                Pair p = MakePair("Jet", solver == 1, c.at, c.velocity);
                p.joint->breakForce = breakForce;
                runs[solver] = Fly(p, 30, c.push);
                world.DestroyImmediate(p.carrier->gameObject());
                if (ground != nullptr) world.DestroyImmediate(ground);
            }
            const std::vector<Sample>& welded = runs[0];
            const std::vector<Sample>& solver = runs[1];
            // The largest load, where it comes, and the impulse over the steps the joint held: alike.
            struct Load {
                float most = 0.0f;
                Vector3 impulse;
            };
            auto load = [](const std::vector<Sample>& run) {
                Load l;
                for (std::size_t i = 0; i < run.size() && run[i].held; ++i) {
                    l.most = std::max(l.most, run[i].force.magnitude());
                    l.impulse += run[i].force * kDt;
                }
                return l;
            };
            const Load w = load(welded), s = load(solver);
            const float most = s.most;
            EXPECT_NEAR(w.most, most, 0.01f * most + 0.01f);
            // The solver's error correction moves load from one step to the next, not the momentum it hands over.
            EXPECT_TRUE(VectorNear(w.impulse, s.impulse, 0.01f * most * kDt + 0.01f))
                << "welded " << Show(w.impulse) << ", solver " << Show(s.impulse);
            const float tolerance = 0.05f * most + 0.3f;
            int last = -1;
            for (std::size_t i = 0; i < welded.size(); ++i) {
                ASSERT_EQ(welded[i].held, solver[i].held) << "step " << i;
                if (!welded[i].held) break;
                last = static_cast<int>(i);
                EXPECT_TRUE(VectorNear(welded[i].force, solver[i].force, tolerance))
                    << "step " << i << ": welded " << Show(welded[i].force) << ", solver " << Show(solver[i].force);
                EXPECT_TRUE(VectorNear(welded[i].torque, solver[i].torque, 0.03f))
                    << "step " << i << ": welded " << Show(welded[i].torque) << ", solver " << Show(solver[i].torque);
            }
            const bool broke = last + 1 < static_cast<int>(welded.size());
            EXPECT_EQ(broke, c.breaks && !std::isinf(breakForce));
            if (!c.breaks) {
                EXPECT_TRUE(VectorNear(welded.back().force, c.expect, c.within)) << Show(welded.back().force);
            }
            if (c.breaks && std::isinf(breakForce)) {
                EXPECT_GT(most, 750.0f) << "the load that breaks the fuse";
            }
        }
    }
}

// Two masses on one turning carrier, one welded and one held by the solver, broken in the same step by a jolt:
// their joints break in the order they were made, whichever is welded, and each mass leaves with the velocity of
// its point of the carrier, a free body from then on.
TEST_F(HeldMassTest, WeldsBreakInTurnWithTheSolversJointsAndLetGoAtTheirPointVelocity) {
    for (const bool weldFirst : {true, false}) {
        SCOPED_TRACE(weldFirst ? "welded one first" : "solver-held one first");
        journal.Clear();
        GameObject* root = BoxAt("Jet", {0, 1000, 0}, {3, 2, 14}, true, kCarrierMass);
        auto* carrier = root->GetComponent<Rigidbody>();
        carrier->useGravity = false;
        carrier->angularDrag = 0.0f;
        carrier->SetVelocity({0, 0, 200});
        carrier->SetAngularVelocity({0, 1, 0});
        Rigidbody* first = AddMass(root, "First", !weldFirst, {0, 0.5f, 3});
        Rigidbody* second = AddMass(root, "Second", weldFirst, {0, 0.5f, -3});
        for (Rigidbody* m : {first, second}) {
            m->useGravity = false;
            m->GetComponent<FixedJoint>()->breakForce = 750.0f;
        }
        Steps(5);
        ASSERT_EQ(journal.Count("First.OnJointBreak") + journal.Count("Second.OnJointBreak"), 0);
        carrier->AddForce({0, 0, -80 * kG * kDt}, ForceMode::VelocityChange);
        Steps(1);
        std::vector<std::string> breaks;
        for (const std::string& t : journal.Texts())
            if (t.find("OnJointBreak") != std::string::npos) breaks.push_back(t);
        EXPECT_EQ(breaks, (std::vector<std::string>{"First.OnJointBreak", "Second.OnJointBreak"}));
        std::vector<Vector3> leaving;
        for (Rigidbody* m : {first, second}) {
            EXPECT_GT(m->GetComponent<ContactProbe>()->breakForce, 750.0f);
            const Vector3 point =
                carrier->velocity() +
                Vector3::Cross(carrier->angularVelocity(), m->worldCenterOfMass() - carrier->worldCenterOfMass());
            EXPECT_TRUE(VectorNear(m->velocity(), point, 0.05f)) << Show(m->velocity()) << " vs " << Show(point);
            leaving.push_back(m->velocity());
        }
        Rigidbody* welded = weldFirst ? first : second;
        const Vector3 from = welded->position();
        const Vector3 local = welded->transform()->localPosition();
        Steps(10);
        EXPECT_TRUE(VectorNear(first->velocity(), leaving[0], 1e-3f)) << "free, without gravity or a push";
        EXPECT_TRUE(VectorNear(second->velocity(), leaving[1], 1e-3f));
        // Straight on, while its place on the carrier turns away (by w² r t² / 2: 6 cm). The solver-held mass,
        // its sphere inside the carrier, is pushed out of it once the joint no longer keeps them apart.
        EXPECT_TRUE(VectorNear(welded->position(), from + leaving[weldFirst ? 0 : 1] * (10 * kDt), 1e-3f));
        EXPECT_GT(Vector3::Distance(welded->position(), root->transform()->TransformPoint(local)), 0.05f);
        world.DestroyImmediate(root);
    }
}

// Parked on the ground, the carrier falls asleep and is no longer integrated: the welded mass still reports its
// weight, and a breakable weld on it holds; a spin-up breaks one with a low break torque by its torque alone.
TEST_F(HeldMassTest, TheReactionHoldsWhileTheCarrierSleepsAndATorqueBreaksItToo) {
    GameObject* ground = BoxAt("Ground", {0, -0.5f, 0}, {400, 1, 400}, false);
    Pair p = MakePair("Jet", false, {0, 1, 0}, Vector3::zero());
    p.joint->breakForce = 750.0f;
    p.joint->breakTorque = 2.0f;
    Steps(300);
    EXPECT_TRUE(p.carrier->IsSleeping());
    EXPECT_TRUE(VectorNear(p.joint->currentForce(), {0, kG, 0}, 0.05f)) << Show(p.joint->currentForce());
    EXPECT_EQ(p.probe->breakForce, 0.0f);
    world.DestroyImmediate(p.carrier->gameObject());
    world.DestroyImmediate(ground);

    // 40 rad/s² on the carrier in one step takes 4 N·m on the mass's 0.1 kg m², and only a small force.
    p = MakePair("Spinner", false, {0, 1000, 0}, Vector3::zero());
    p.carrier->useGravity = false;
    p.mass->useGravity = false;
    p.joint->breakForce = 750.0f;
    p.joint->breakTorque = 2.0f;
    Steps(2);
    EXPECT_EQ(p.probe->breakForce, 0.0f);
    p.carrier->AddTorque({0, 0, 40 * kDt}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_GT(p.probe->breakForce, 0.0f) << "broken by the torque";
    EXPECT_LT(p.probe->breakForce, 750.0f);
    EXPECT_EQ(p.mass->GetComponent<FixedJoint>(), nullptr);
}

// Welded at the origin and 30 km out, where world positions carry 2 mm steps: the carrier and what it holds
// fly alike, a heavy store and the 1 kg test mass whose share moves the common centre by a fraction of a
// millimetre. Frames and arms measured from world positions there would turn the carrier's large force into a
// torque of its own and fold the held mass in at the wrong place.
TEST_F(HeldMassTest, AWeldMadeThirtyKilometresOutFliesAsOneMadeAtTheOrigin) {
    struct Case {
        const char* name;
        float mass;
        Vector3 local;
        Vector3 turn;  // degrees
    };
    const Case cases[] = {
        {"the test mass", 1.0f, {0.3f, 0.5f, 3.1f}, {0, 0, 0}},
        {"a store, turned on its hard point", 500.0f, {1.3f, -1.1f, 0.7f}, {10, 30, -20}},
    };
    struct Flight {
        Vector3 moved, velocity, angularVelocity, heldVelocity, reaction;
        Quaternion rotation;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight flights[2];
        const Vector3 places[2] = {{0, 1000, 0}, {30000, 1000, -30000}};
        for (int i = 0; i < 2; ++i) {
            Pair p = MakePair(i == 0 ? "Near" : "Far", false, places[i], {0, 0, 200});
            p.mass->transform()->SetLocalPosition(c.local);
            p.mass->transform()->SetLocalRotation(Quaternion::Euler(c.turn));
            p.mass->mass = c.mass;
            p.mass->SetInertiaTensor(Vector3(0.1f, 0.2f, 0.3f) * c.mass);
            const Vector3 start = p.carrier->position();
            const float weight = (kCarrierMass + c.mass) * kG;
            Fly(p, 50, [&](Rigidbody& carrier, int) {
                carrier.AddForce({0.2f * weight, 1.5f * weight, 0.1f * weight});
                carrier.AddRelativeTorque({3000, -2000, 1000});
            });
            flights[i] = {p.carrier->position() - start, p.carrier->velocity(),
                          p.carrier->angularVelocity(),  p.mass->velocity(),
                          p.joint->currentForce(),       p.carrier->rotation()};
            world.DestroyImmediate(p.carrier->gameObject());
        }
        const Flight& near = flights[0];
        const Flight& far = flights[1];
        ASSERT_GT(near.angularVelocity.magnitude(), 0.01f);
        EXPECT_TRUE(VectorNear(far.angularVelocity, near.angularVelocity, 1e-3f * near.angularVelocity.magnitude()))
            << Show(far.angularVelocity) << " vs " << Show(near.angularVelocity);
        EXPECT_TRUE(SameRotation(far.rotation, near.rotation, 1e-3f));
        EXPECT_TRUE(VectorNear(far.velocity, near.velocity, 1e-4f * near.velocity.magnitude()))
            << Show(far.velocity) << " vs " << Show(near.velocity);
        EXPECT_TRUE(VectorNear(far.heldVelocity, near.heldVelocity, 1e-4f * near.heldVelocity.magnitude()))
            << Show(far.heldVelocity) << " vs " << Show(near.heldVelocity);
        // Two positions of 2 mm steps apart.
        EXPECT_TRUE(VectorNear(far.moved, near.moved, 0.005f)) << Show(far.moved) << " vs " << Show(near.moved);
        // The reaction divides a change of velocity by the step: the far one's 2e-5 m/s steps at 200 m/s.
        EXPECT_TRUE(VectorNear(far.reaction, near.reaction, 1e-3f * near.reaction.magnitude() + 2e-3f * c.mass))
            << Show(far.reaction) << " vs " << Show(near.reaction);
    }
}

// A carrier set going after its mass was made (as a spawn sets the aircraft's velocity once its parts are built):
// the mass moves at once as its point of the carrier, and the joint gives it only what holds it there, not the
// jolt of a standing mass snatched to speed, which would break a breakable weld on the first step.
TEST_F(HeldMassTest, ACarrierSetGoingCarriesItsWeldedMassAtItsVelocity) {
    Pair p = MakePair("Jet", false, {0, 1000, 0}, Vector3::zero());
    p.mass->SetVelocity(Vector3::zero());
    p.joint->breakForce = 750.0f;
    const Vector3 w(0, 0.2f, 0);
    p.carrier->SetVelocity({0, 0, 250});
    p.carrier->SetAngularVelocity(w);
    p.carrier->angularDrag = 0.0f;
    Steps(1);
    ASSERT_EQ(p.probe->breakForce, 0.0f) << "broken by the start";
    EXPECT_NEAR(p.carrier->velocity().z, 250.0f, 1e-3f) << "not slowed by the mass it carries";
    const Vector3 point = p.carrier->GetPointVelocity(p.mass->worldCenterOfMass());
    EXPECT_TRUE(VectorNear(p.mass->velocity(), point, 1e-3f)) << Show(p.mass->velocity()) << " vs " << Show(point);
    // Falling together, only what turns it with the carrier: w^2 r toward the axis (0.2^2 x 3 m).
    EXPECT_TRUE(VectorNear(p.joint->currentForce(), {0, 0, -0.12f}, 0.01f)) << Show(p.joint->currentForce());
}

// A welded mass with a collider of its own (taking no contacts) is placed in the simulation only when a query that
// could meet it asks. Its joint's reaction comes from its axes as its carrier holds it whatever was placed since: a
// flight with such a query after every step and the same flight without one report the same reactions, bit for bit,
// through motions that turn its uneven inertia.
TEST_F(HeldMassTest, TheReactionIsTheSameWhetherOrNotQueriesPlacedTheMassBetweenSteps) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&, int)> push;
    };
    const float weight = (kCarrierMass + 1.0f) * kG;
    const float rollInertia = kCarrierMass / 12.0f * (3 * 3 + 2 * 2);
    const float pitchInertia = kCarrierMass / 12.0f * (2 * 2 + 14 * 14);
    const Case cases[] = {
        {"rolling ever faster",
         [&](Rigidbody& c, int) {
             c.AddForce({0, weight, 0});
             c.AddRelativeTorque({0, 0, 4.0f * rollInertia});
         }},
        {"pulling up while rolling",
         [&](Rigidbody& c, int) {
             c.AddForce({0, 6 * weight, 0});
             c.AddRelativeTorque({-0.5f * pitchInertia, 0, 2.0f * rollInertia});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sample> runs[2];
        for (const bool queried : {false, true}) {
            Pair p = MakePair("Jet", false, {0, 1000, 0}, {0, 0, 200});
            p.mass->gameObject()->AddComponent<SphereCollider>()->radius = 0.05f;
            p.mass->SetInertiaTensor({0.02f, 0.3f, 0.11f});
            std::vector<Sample>& run = runs[queried ? 1 : 0];
            for (int i = 0; i < 30; ++i) {
                c.push(*p.carrier, i);
                Steps(1);
                if (queried) {
                    const std::vector<Collider*> near = physics().OverlapSphere(p.mass->transform()->position(), 0.2f);
                    EXPECT_NE(std::find(near.begin(), near.end(), p.mass->GetComponent<SphereCollider>()), near.end());
                }
                run.push_back({p.joint->currentForce(), p.joint->currentTorque(), p.probe->breakForce == 0.0f});
            }
            world.DestroyImmediate(p.carrier->gameObject());
        }
        float most = 0.0f;
        for (std::size_t i = 0; i < runs[0].size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            ASSERT_TRUE(runs[0][i].held && runs[1][i].held);
            EXPECT_EQ(runs[0][i].force, runs[1][i].force) << Show(runs[0][i].force) << " vs " << Show(runs[1][i].force);
            EXPECT_EQ(runs[0][i].torque, runs[1][i].torque)
                << Show(runs[0][i].torque) << " vs " << Show(runs[1][i].torque);
            most = std::max(most, runs[0][i].torque.magnitude());
        }
        EXPECT_GT(most, 0.1f) << "the motion turns the mass's inertia";
    }
}

// The fuse's test mass has no collider and asks for contacts (the default): with nothing to touch, it is welded
// and held exactly where it was put. Given a collider, it is held by the solver again and takes contacts.
TEST_F(HeldMassTest, ABodyWithoutCollidersIsWeldedUntilItIsGivenOne) {
    Ground();
    GameObject* root = BoxAt("Jet", {0, 4, 0}, {3, 2, 14}, true, kCarrierMass);
    auto* carrier = root->GetComponent<Rigidbody>();
    GameObject* go = Make("Mass", root);
    const Vector3 local(0, -1.6f, 3);
    go->transform()->SetLocalPosition(local);
    auto* mass = go->AddComponent<Rigidbody>();
    mass->mass = 1.0f;
    ASSERT_TRUE(mass->detectCollisions);
    auto* joint = go->AddComponent<FixedJoint>();
    joint->connectedBody = carrier;
    auto* probe = go->AddComponent<ContactProbe>();
    carrier->useGravity = false;
    for (int i = 0; i < 20; ++i) {
        carrier->AddRelativeTorque({2e5f, -1e5f, 3e4f});
        Steps(1);
        ASSERT_EQ(go->transform()->localPosition(), local) << "step " << i << ": welded, held where it was put";
    }
    carrier->SetAngularVelocity(Vector3::zero());
    carrier->SetVelocity(Vector3::zero());
    root->transform()->SetPositionAndRotation({0, 4, 0}, Quaternion::identity());
    carrier->useGravity = true;
    go->AddComponent<SphereCollider>()->radius = 0.3f;
    Steps(60);
    EXPECT_GT(journal.Count("Mass.OnCollisionEnter(Ground)"), 0) << "it takes contacts again";
    EXPECT_NE(go->transform()->localPosition(), local) << "the solver holds it now";
    EXPECT_EQ(probe->breakForce, 0.0f);
}

}  // namespace
}  // namespace sortie::engine::test
