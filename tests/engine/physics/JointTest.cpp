#include <string>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using JointTest = PhysicsTest;

TEST_F(JointTest, FixedJointBreaksAboveItsBreakForce) {
    struct Case {
        float load;  // N pulling down, besides the body's weight
        bool breaks;
    };
    for (Case c : {Case{20.0f, false}, Case{200.0f, true}}) {
        journal.Clear();
        GameObject* go = BoxAt("Lamp", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true, 1.0f);
        auto* rb = go->GetComponent<Rigidbody>();
        auto* joint = go->AddComponent<FixedJoint>();
        joint->breakForce = 50.0f;
        auto* probe = go->AddComponent<ContactProbe>();
        Steps(10);
        EXPECT_NEAR(joint->currentForce().magnitude(), 9.81f, 0.5f);  // holds the weight
        EXPECT_NEAR(rb->position().y, 5.0f, 0.01f);
        for (int i = 0; i < 10; ++i) {
            rb->AddForce({0, -c.load, 0});
            Steps(1);
        }
        EXPECT_EQ(journal.Count("Lamp.OnJointBreak"), c.breaks ? 1 : 0) << c.load;
        EXPECT_EQ(go->GetComponent<FixedJoint>() == nullptr, c.breaks) << "a broken joint is removed";
        if (c.breaks) {
            EXPECT_GT(probe->breakForce, 50.0f);
            EXPECT_LT(rb->position().y, 4.9f);
        } else {
            EXPECT_NEAR(rb->position().y, 5.0f, 0.02f);
        }
        world.DestroyImmediate(go);
    }
}

TEST_F(JointTest, FixedJointHoldsTwoBodiesTogether) {
    Ground();
    GameObject* a = BoxAt("Cab", {0, 3, 0}, {1, 1, 1}, true);
    GameObject* b = BoxAt("Trailer", {1.5f, 3, 0}, {1, 1, 1}, true);
    auto* joint = a->AddComponent<FixedJoint>();
    joint->connectedBody = b->GetComponent<Rigidbody>();
    Steps(100);
    const Vector3 d = b->transform()->position() - a->transform()->position();
    EXPECT_NEAR(d.magnitude(), 1.5f, 0.02f);
    EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.05f);
}

// Two overlapping bodies a joint links touch only when the joint lets them: a fixed pair, and a door whose edge
// overlaps its frame, each held in the air without gravity.
TEST_F(JointTest, LinkedBodiesCollideOnlyWhenTheJointLetsThem) {
    struct Case {
        const char* name;
        bool hinge;
        bool enableCollision;
    };
    for (Case c : {Case{"fixed, apart", false, false}, Case{"fixed, colliding", false, true},
                   Case{"hinge, apart", true, false}, Case{"hinge, colliding", true, true}}) {
        journal.Clear();
        physics().SetGravity(Vector3::zero());
        GameObject* frame = BoxAt("Frame", {0, 5, 0}, {1, 2, 0.2f}, true, 50.0f);
        GameObject* part = BoxAt("Part", {0.9f, 5, 0}, {1, 2, 0.1f}, true, 10.0f);
        frame->AddComponent<ContactProbe>();
        Joint* joint = nullptr;
        if (c.hinge) {
            auto* h = part->AddComponent<HingeJoint>();
            h->anchor = {-0.4f, 0, 0};
            h->axis = {0, 1, 0};
            joint = h;
        } else {
            joint = part->AddComponent<FixedJoint>();
        }
        joint->connectedBody = frame->GetComponent<Rigidbody>();
        joint->enableCollision = c.enableCollision;
        Steps(10);
        EXPECT_EQ(journal.Count("Frame.OnCollisionEnter(Part)"), c.enableCollision ? 1 : 0)
            << c.name << ::testing::PrintToString(journal.Texts());
        if (!c.enableCollision) {
            const Vector3 d = part->transform()->position() - frame->transform()->position();
            EXPECT_NEAR(d.x, 0.9f, 1e-3f) << c.name;  // nothing pushed them apart
            EXPECT_NEAR(d.z, 0.0f, 1e-3f) << c.name;
        }
        world.DestroyImmediate(frame);
        world.DestroyImmediate(part);
    }
}

class HingeTest : public JointTest {
protected:
    // A door turning about the world's vertical axis through its left edge; no gravity.
    HingeJoint* Door() {
        GameObject* go = BoxAt("Door", {0.5f, 1, 0}, {1, 2, 0.1f}, true, 10.0f);
        rb_ = go->GetComponent<Rigidbody>();
        rb_->useGravity = false;
        rb_->angularDrag = 0.0f;
        auto* hinge = go->AddComponent<HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        return hinge;
    }
    Rigidbody* rb_ = nullptr;
};

TEST_F(HingeTest, SpringReachesItsTarget) {
    HingeJoint* hinge = Door();
    hinge->useSpring = true;
    hinge->spring = {40.0f, 8.0f, 45.0f};
    Steps(400);
    EXPECT_NEAR(hinge->angle(), 45.0f, 1.0f);
    // Positive about +y: the door's right edge swings toward -z.
    EXPECT_NEAR(rb_->transform()->eulerAngles().y, 45.0f, 1.0f);
    EXPECT_NEAR(rb_->angularVelocity().magnitude(), 0.0f, 0.01f);
    // The hinge line stays put.
    const Vector3 edge = rb_->transform()->TransformPoint({-0.5f, 0, 0});
    EXPECT_TRUE(VectorNear(edge, {0, 1, 0}, 0.01f)) << Show(edge);
}

TEST_F(HingeTest, ReferenceSurvivesARebuiltBody) {
    HingeJoint* hinge = Door();
    rb_->transform()->SetRotation(Quaternion::Euler(0, 30, 0));  // made turned: this is its zero
    rb_->transform()->SetPosition(Quaternion::Euler(0, 30, 0) * Vector3(0.5f, 0, 0) + Vector3(0, 1, 0));
    hinge->useSpring = true;
    hinge->spring = {40.0f, 8.0f, 20.0f};
    Steps(300);
    EXPECT_NEAR(hinge->angle(), 20.0f, 1.0f);
    EXPECT_NEAR(rb_->transform()->eulerAngles().y, 50.0f, 1.0f);
    GameObject* handle = Make("Handle", hinge->gameObject());
    handle->transform()->SetLocalPosition({0.4f, 0, 0.1f});
    handle->AddComponent<SphereCollider>()->radius = 0.05f;  // the body is rebuilt with it
    Steps(300);
    EXPECT_NEAR(hinge->angle(), 20.0f, 1.0f);
    EXPECT_NEAR(rb_->transform()->eulerAngles().y, 50.0f, 1.0f);
}

TEST_F(HingeTest, LimitsStopTheSwing) {
    struct Case {
        float torque;
        float expected;
    };
    for (Case c : {Case{20.0f, 30.0f}, Case{-20.0f, -10.0f}}) {
        HingeJoint* hinge = Door();
        hinge->useLimits = true;
        hinge->limits = {-10.0f, 30.0f, 0.0f};
        for (int i = 0; i < 150; ++i) {
            rb_->AddTorque({0, c.torque, 0});
            Steps(1);
        }
        EXPECT_NEAR(hinge->angle(), c.expected, 2.0f) << c.torque;
        world.DestroyImmediate(hinge->gameObject());
    }
}

TEST_F(HingeTest, MotorDrivesToItsTargetVelocity) {
    HingeJoint* hinge = Door();
    hinge->useMotor = true;
    hinge->motor = {90.0f, 100.0f, false};  // degrees per second
    Steps(50);
    EXPECT_NEAR(hinge->velocity(), 90.0f, 2.0f);
    EXPECT_GT(rb_->angularVelocity().y, 0.0f);
}

// A store under its carrier on an unbreakable fixed joint, taking no contacts of its own (as a store on its hard
// point): the pair moves as one body, whether the joint holds it (the store takes contacts) or the world simulates
// the two as one. Carrier 2 x 1 x 4 m, 1 000 kg; store 0.5 x 0.5 x 2 m, 500 kg, 1 m below it; no gravity or drag.
class CarriedStoreTest : public JointTest {
protected:
    void Carry(bool storeTakesContacts) {
        carrier = BoxAt("Carrier", {0, 100, 0}, {2, 1, 4}, true, 1000.0f)->GetComponent<Rigidbody>();
        GameObject* s = BoxAt("Store", {0, 99, 0}, {0.5f, 0.5f, 2}, true, 500.0f);
        store = s->GetComponent<Rigidbody>();
        for (Rigidbody* rb : {carrier, store}) {
            rb->useGravity = false;
            rb->angularDrag = 0.0f;
        }
        store->detectCollisions = storeTakesContacts;
        joint = s->AddComponent<FixedJoint>();
        joint->connectedBody = carrier;
        Steps(1);
    }
    // Both bodies' centre, 2/3 m below the carrier's.
    Vector3 Centre() const {
        return (carrier->worldCenterOfMass() * 1000.0f + store->worldCenterOfMass() * 500.0f) / 1500.0f;
    }
    Rigidbody* carrier = nullptr;
    Rigidbody* store = nullptr;
    FixedJoint* joint = nullptr;
};

TEST_F(CarriedStoreTest, ThePairTakesAForceAtItsCentreWithBothMasses) {
    for (bool contacts : {false, true}) {
        SCOPED_TRACE(contacts ? "held by the joint" : "simulated as one");
        Carry(contacts);
        for (int i = 0; i < 50; ++i) {
            carrier->AddForceAtPosition({0, 0, 1500.0f}, Centre());
            Steps(1);
        }
        EXPECT_TRUE(VectorNear(carrier->velocity(), {0, 0, 1.0f}, 0.01f)) << Show(carrier->velocity());
        EXPECT_TRUE(VectorNear(store->velocity(), {0, 0, 1.0f}, 0.01f)) << Show(store->velocity());
        EXPECT_LT(carrier->angularVelocity().magnitude(), 1e-3f);
        EXPECT_NEAR(Vector3::Distance(store->position(), carrier->position()), 1.0f, 0.01f);
        world.DestroyImmediate(carrier->gameObject());
        world.DestroyImmediate(store->gameObject());
    }
}

// A torque turns the pair about its common centre with the inertia of both (parallel axes, box moments m/12 (a² +
// b²)): about y the centres are on the axis, about z each is off it by its height from the common centre.
TEST_F(CarriedStoreTest, ThePairTurnsWithTheInertiaOfBoth) {
    struct Case {
        Vector3 axis;
        float inertia;  // kg m²
    };
    const float carrierY = 1000.0f / 12.0f * (4 + 16), storeY = 500.0f / 12.0f * (0.25f + 4);
    const float carrierZ = 1000.0f / 12.0f * (4 + 1), storeZ = 500.0f / 12.0f * (0.25f + 0.25f);
    const float offsets = 1000.0f * (1.0f / 9.0f) + 500.0f * (4.0f / 9.0f);
    for (bool contacts : {false, true}) {
        for (const Case& c : {Case{{0, 1, 0}, carrierY + storeY}, Case{{0, 0, 1}, carrierZ + storeZ + offsets}}) {
            SCOPED_TRACE(std::string(contacts ? "held by the joint, " : "simulated as one, ") + Show(c.axis));
            Carry(contacts);
            const float torque = 0.1f * c.inertia;  // 0.1 rad/s² expected
            for (int i = 0; i < 50; ++i) {
                carrier->AddTorque(c.axis * torque);
                Steps(1);
            }
            EXPECT_TRUE(VectorNear(carrier->angularVelocity(), c.axis * 0.1f, contacts ? 0.01f : 1e-4f))
                << Show(carrier->angularVelocity());
            EXPECT_TRUE(VectorNear(store->angularVelocity(), c.axis * 0.1f, contacts ? 0.01f : 1e-4f));
            // Every point turns about the common centre: the store's centre moves at w x r.
            const Vector3 expected = Vector3::Cross(carrier->angularVelocity(), store->worldCenterOfMass() - Centre());
            EXPECT_TRUE(VectorNear(store->velocity(), expected, contacts ? 0.01f : 1e-3f)) << Show(store->velocity());
            world.DestroyImmediate(carrier->gameObject());
            world.DestroyImmediate(store->gameObject());
        }
    }
}

// Let go, the store leaves with the velocity of the point of the carrier it was at, and the carrier has its own
// mass again; a ray finds the store while it is carried.
TEST_F(CarriedStoreTest, AReleasedStoreKeepsItsPointVelocityAndTheCarrierItsOwnMass) {
    Carry(false);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 90, 0}, Vector3::up(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), store->gameObject());
    carrier->SetVelocity({0, 0, 50});
    carrier->SetAngularVelocity({0, 0.2f, 0});
    store->SetVelocity({0, 0, 50});
    store->SetAngularVelocity({0, 0.2f, 0});
    Steps(10);
    const Vector3 pointVelocity =
        carrier->velocity() +
        Vector3::Cross(carrier->angularVelocity(), store->worldCenterOfMass() - carrier->worldCenterOfMass());
    EXPECT_TRUE(VectorNear(store->velocity(), pointVelocity, 1e-3f)) << Show(store->velocity());
    world.DestroyImmediate(joint);
    store->detectCollisions = true;
    const Vector3 before = carrier->velocity();
    const Vector3 storeBefore = store->velocity();
    carrier->SetAngularVelocity(Vector3::zero());
    for (int i = 0; i < 50; ++i) {
        carrier->AddForce({1000.0f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(carrier->velocity().x - before.x, 1.0f, 0.01f);
    EXPECT_TRUE(VectorNear(store->velocity(), storeBefore, 1e-3f)) << Show(store->velocity());
}

// Only an unbreakable joint welds: a breakable one keeps measuring its reaction, and breaks.
TEST_F(CarriedStoreTest, ABreakableJointStillMeasuresItsLoad) {
    Carry(false);
    joint->breakForce = 800.0f;
    for (int i = 0; i < 10; ++i) {
        carrier->AddForceAtPosition({0, 0, 1500.0f}, Centre());
        Steps(1);
    }
    ASSERT_EQ(store->GetComponent<FixedJoint>(), joint);
    EXPECT_NEAR(joint->currentForce().magnitude(), 500.0f, 25.0f);  // the store's share: 500 kg at 1 m/s²
    for (int i = 0; i < 10; ++i) {
        carrier->AddForceAtPosition({0, 0, 3000.0f}, Centre());
        Steps(1);
    }
    EXPECT_EQ(store->GetComponent<FixedJoint>(), nullptr) << "1 000 N on an 800 N joint";
}

}  // namespace
}  // namespace sortie::engine::test
