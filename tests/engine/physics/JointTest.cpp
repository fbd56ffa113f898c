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

}  // namespace
}  // namespace sortie::engine::test
