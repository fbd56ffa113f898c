#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A 3 t three-wheeled jet on a flat runway: nose wheel ahead, two mains behind, the centre of mass over the
// middle of the three, so each wheel carries a third of the weight.
class WheelColliderTest : public PhysicsTest {
protected:
    static constexpr float kMass = 3000.0f;
    static constexpr float kSpring = 35000.0f;
    static constexpr float kTravel = 0.5f;
    static constexpr float kTarget = 0.2f;
    static constexpr float kRadius = 0.4f;

    void SetUp() override {
        Ground();
        jet_ = Make("Jet");
        jet_->transform()->SetPosition({0, 1.5f, 0});
        jet_->AddComponent<BoxCollider>()->size = {2, 1, 6};
        body_ = jet_->AddComponent<Rigidbody>();
        body_->mass = kMass;
        nose_ = Wheel("Nose", {0, -0.5f, 2});
        left_ = Wheel("Left", {-1.5f, -0.5f, -1});
        right_ = Wheel("Right", {1.5f, -0.5f, -1});
    }
    WheelCollider* Wheel(std::string name, const Vector3& at) {
        GameObject* go = Make(std::move(name), jet_);
        go->transform()->SetLocalPosition(at);
        auto* w = go->AddComponent<WheelCollider>();
        w->radius = kRadius;
        w->suspensionDistance = kTravel;
        w->suspensionSpring = {kSpring, 6000.0f, kTarget};
        return w;
    }
    std::vector<WheelCollider*> wheels() const { return {nose_, left_, right_}; }

    GameObject* jet_ = nullptr;
    Rigidbody* body_ = nullptr;
    WheelCollider* nose_ = nullptr;
    WheelCollider* left_ = nullptr;
    WheelCollider* right_ = nullptr;
};

TEST_F(WheelColliderTest, DroppedBodySettlesAtTheStaticDeflection) {
    Steps(250);
    // Each spring carries m g / 3 beyond its target compression.
    const float compression = kTarget * kTravel + kMass * 9.81f / 3.0f / kSpring;
    for (WheelCollider* w : wheels()) {
        EXPECT_TRUE(w->isGrounded()) << w->gameObject()->name;
        EXPECT_NEAR(w->compression(), compression, 0.01f) << w->gameObject()->name;
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 3.0f, 150.0f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
        EXPECT_NEAR(w->sprungMass(), kMass / 3.0f, 1e-2f);
    }
    EXPECT_NEAR(jet_->transform()->position().y, 0.5f + kTravel + kRadius - compression, 0.01f);
    EXPECT_LT(body_->velocity().magnitude(), 0.01f);
    Vector3 pose;
    Quaternion spin;
    nose_->GetWorldPose(pose, spin);
    EXPECT_NEAR(pose.y, kRadius, 0.01f);  // the wheel's centre one radius above the runway
}

TEST_F(WheelColliderTest, RollsAndBrakesToAStop) {
    Steps(150);
    body_->SetVelocity({0, 0, 20});
    Steps(50);
    const float rolling = body_->velocity().z;
    EXPECT_GT(rolling, 19.0f);  // rolls freely
    EXPECT_NEAR(nose_->rpm(), rolling / kRadius * 60.0f / (2.0f * Mathf::PI), 5.0f);
    for (WheelCollider* w : wheels())
        w->brakeTorque = 2000.0f;
    int stoppedAt = -1;
    for (int i = 0; i < 300 && stoppedAt < 0; ++i) {
        Steps(1);
        if (body_->velocity().magnitude() < 0.05f) stoppedAt = i;
    }
    ASSERT_GE(stoppedAt, 0);
    // Within the grip each wheel brakes with torque / radius: 15 kN on 3 t, 5 m/s², 4 s from 20 m/s.
    EXPECT_NEAR(stoppedAt * kDt, 4.0f, 0.3f);
    Steps(100);
    EXPECT_LT(body_->velocity().magnitude(), 0.05f);  // and stays stopped
}

TEST_F(WheelColliderTest, ABrakedWheelHoldsAPushUpToItsTorqueAndSlidesBeyond) {
    // 2000 N m on a 0.4 m wheel holds 5 kN a wheel, 15 kN on the three; the grip (about 10 kN a wheel) is more.
    struct Case {
        float push;       // N, forward on the body
        float maxCreep;   // m in 10 s
        float minTravel;  // m in 10 s
    };
    for (Case c : {Case{0.0f, 0.01f, 0.0f}, Case{10000.0f, 0.02f, 0.0f}, Case{14000.0f, 0.05f, 0.0f},
                   Case{20000.0f, 1e9f, 5.0f}}) {
        jet_->transform()->SetPositionAndRotation({0, 1.1f, 0}, Quaternion::identity());
        body_->SetVelocity(Vector3::zero());
        body_->SetAngularVelocity(Vector3::zero());
        for (WheelCollider* w : wheels())
            w->brakeTorque = 2000.0f;
        Steps(100);
        const float start = jet_->transform()->position().z;
        for (int i = 0; i < 500; ++i) {
            // Pushed at the ground's height, so that the brakes hold it without tipping it onto its nose wheel.
            Vector3 at = body_->worldCenterOfMass();
            at.y = 0.0f;
            body_->AddForceAtPosition({0, 0, c.push}, at);
            Steps(1);
        }
        const float travel = jet_->transform()->position().z - start;
        EXPECT_LT(travel, c.maxCreep) << c.push;
        EXPECT_GE(travel, c.minTravel) << c.push;
        EXPECT_GT(travel, -0.01f) << c.push;  // the hold pulls back no further than where it gripped
    }
}

TEST_F(WheelColliderTest, SteersTowardItsSteerAngle) {
    struct Case {
        float steer;
        float yawSign;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{15.0f, 1.0f}, Case{-15.0f, -1.0f}}) {
        jet_->transform()->SetPositionAndRotation({0, 1.1f, 0}, Quaternion::identity());
        body_->SetVelocity(Vector3::zero());
        body_->SetAngularVelocity(Vector3::zero());
        for (WheelCollider* w : wheels())
            w->motorTorque = 0.0f;
        nose_->steerAngle = 0.0f;
        Steps(100);
        left_->motorTorque = right_->motorTorque = 1000.0f;
        nose_->steerAngle = c.steer;
        Steps(200);
        EXPECT_GT(body_->velocity().magnitude(), 3.0f) << c.steer;
        const float yaw = Mathf::DeltaAngle(0.0f, jet_->transform()->eulerAngles().y);
        if (c.yawSign == 0.0f)
            EXPECT_NEAR(yaw, 0.0f, 0.5f);
        else
            EXPECT_GT(yaw * c.yawSign, 20.0f) << c.steer;
        // The tyres hold it: little sliding sideways.
        const float sideways = Vector3::Dot(body_->velocity(), jet_->transform()->right());
        EXPECT_LT(std::fabs(sideways), 1.0f) << c.steer;
    }
}

TEST_F(WheelColliderTest, WheelInTheAirIsNotGrounded) {
    jet_->transform()->SetPosition({0, 20, 0});
    Steps(1);
    for (WheelCollider* w : wheels()) {
        EXPECT_FALSE(w->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
    }
    nose_->motorTorque = 10.0f;
    Steps(10);
    EXPECT_GT(nose_->rpm(), 0.0f);  // spins up freely
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumAndFallsToTheAsymptote) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    };
    for (Case k : {Case{0.0f, 0.0f}, Case{0.2f, 1.0f}, Case{0.4f, 2.0f}, Case{0.6f, 1.5f}, Case{0.8f, 1.0f},
                   Case{3.0f, 1.0f}, Case{-0.2f, 1.0f}})
        EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
}

}  // namespace
}  // namespace sortie::engine::test
