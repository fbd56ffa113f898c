#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/MissileGuidance.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {
namespace {

// A missile body in flight along +z at 5 000 m without gravity or drag, guiding on a target it is locked on while
// its seeker does not search: the steering law alone, one physics step of 0.02 s per frame.
class GuidanceLawTest : public MissileTest {
protected:
    void SetUp() override {
        frame = 0.02f;
        GameObject* go = Make("Missile", nullptr, false);
        go->transform()->SetPosition({0, kAltitude, 0});
        body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->angularDrag = 0.0f;
        missile = go->AddComponent<HeatSeekMissileController>();
        go->SetActive(true);
        // The seeker's own search stays off: the lock is set by hand and holds.
        missile->CancelInvoke("SlowUpdate2");
        Step(1, frame);
    }
    // Locks and tracks a target: a point without a body, or a body flying at velocity.
    GameObject* Track(const Vector3& at, const Vector3* velocity = nullptr) {
        GameObject* target = velocity != nullptr ? Target("Target", at, {2, 2, 2}, *velocity) : Make("Point");
        target->transform()->SetPosition(at);
        missile->tTarget = target->transform();
        missile->isAct = missile->isLocked = missile->isTrack = true;
        return target;
    }
    void Fly(float speed) { body->SetVelocity({0, 0, speed}); }
    Vector3 Heading() const { return body->velocity().normalized(); }
    engine::Rigidbody* body = nullptr;
    HeatSeekMissileController* missile = nullptr;
};

// The turn of one step is min(angle to the aim point, turningGForce x 9.81 / v x 0.02 s x 2) at unchanged speed.
TEST_F(GuidanceLawTest, OneStepTurnsByTheLoadLimitTimesTheAgilityFactorAtUnchangedSpeed) {
    struct Case {
        float speed, gLimit, offDegrees;
    };
    for (const Case& c : {Case{600, 15, 90}, Case{300, 15, 45}, Case{900, 15, 10}, Case{600, 30, 90},
                          Case{600, 15, 0.3f}, Case{250, 15, -60}}) {
        missile->turningGForce = c.gLimit;
        body->SetPosition({0, kAltitude, 0});
        body->SetRotation(engine::Quaternion::identity());
        Fly(c.speed);
        const float r = c.offDegrees * engine::Mathf::Deg2Rad;
        GameObject* point = Track({2000 * std::sin(r), kAltitude, 2000 * std::cos(r)});
        Step(1, frame);
        const float limit = c.gLimit * 9.81f / c.speed * 0.02f * 2.0f * engine::Mathf::Rad2Deg;
        const float expected = std::min(std::fabs(c.offDegrees), limit);
        EXPECT_NEAR(engine::Vector3::Angle(engine::Vector3::forward(), Heading()), expected, 2e-3f)
            << c.speed << " m/s, " << c.gLimit << " g, " << c.offDegrees << " deg";
        EXPECT_NEAR(body->velocity().magnitude(), c.speed, 1e-2f);
        EXPECT_NEAR(missile->maxTurnRate, c.gLimit * 9.81f / c.speed, 1e-5f);
        EXPECT_TRUE(engine::test::VectorNear(body->transform()->forward(), Heading(), 1e-5f))
            << "the body faces its course";
        EXPECT_GT(Heading().x * c.offDegrees, 0.0f) << "turns toward the target";
        world.DestroyImmediate(point);
    }
}

// With a target body the aim point is the first-order intercept of the missile's position, velocity and speed with
// the target's position and velocity; without a body it is the target itself.
TEST_F(GuidanceLawTest, TheAimPointIsTheFirstOrderInterceptOfAMovingTargetAndTheTargetItselfWithoutABody) {
    missile->turningGForce = 10000.0f;  // no turn limit: the course is the aim
    Fly(700);
    const Vector3 at{0, kAltitude, 3000};
    const Vector3 crossing{250, 0, 0};
    Track(at, &crossing);
    const Vector3 expected = Utilities::FirstOrderIntercept({0, kAltitude, 0}, {0, 0, 700}, 700, at, crossing);
    Step(1, frame);
    EXPECT_TRUE(engine::test::VectorNear(missile->interceptPos, expected, 0.5f))
        << engine::test::Show(missile->interceptPos);
    EXPECT_GT(missile->interceptPos.x, 100.0f) << "leads the crossing target";
    EXPECT_NEAR(engine::Vector3::Angle(Heading(), (missile->interceptPos - body->position()).normalized()), 0.0f,
                0.05f);
    world.DestroyImmediate(missile->tTarget->gameObject());
    GameObject* point = Track({500, kAltitude, 3000});
    Step(1, frame);
    EXPECT_TRUE(engine::test::VectorNear(missile->interceptPos, point->transform()->position(), 1e-3f));
}

// Before tracking nothing steers; an aim point on the missile itself skips the turn, and a still missile writes no
// NaN into its body.
TEST_F(GuidanceLawTest, NothingSteersBeforeTrackingOrWithoutADirection) {
    Fly(600);
    Track({1000, kAltitude, 1000});
    missile->isTrack = false;
    Step(1, frame);
    EXPECT_TRUE(engine::test::VectorNear(Heading(), engine::Vector3::forward(), 1e-6f));
    missile->isTrack = true;
    missile->tTarget->SetPosition(body->position());
    Step(1, frame);
    EXPECT_TRUE(engine::test::VectorNear(body->velocity(), {0, 0, 600}, 1e-3f)) << engine::test::Show(body->velocity());
    Fly(0);
    missile->tTarget->SetPosition({1000, kAltitude, 1000});
    Step(1, frame);
    const Vector3 v = body->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    const Vector3 f = body->transform()->forward();
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
}

// After launch the air drag is 0.3 x density x 0.14: about 0.051 /s at sea level and 0.031 /s at 5 000 m.
TEST_F(GuidanceLawTest, ALaunchedMissilesDragFollowsTheAirDensity) {
    struct Case {
        float height, drag;
    };
    for (const Case& c : {Case{0, 0.0514f}, Case{5000, 0.0309f}, Case{11000, 0.0153f}}) {
        EXPECT_NEAR(MissileGuidance::AirDrag(c.height, 0.14f), c.drag, 2e-4f) << c.height;
        body->transform()->SetPosition({0, c.height, 0});
        body->drag = 0.0f;
        missile->fired = false;
        Step(1, frame);
        EXPECT_FLOAT_EQ(body->drag, 0.0f) << "a hanging missile keeps its drag";
        missile->fired = true;
        Step(1, frame);
        EXPECT_NEAR(body->drag, c.drag, 2e-4f) << c.height;
        EXPECT_NEAR(missile->altitude, c.height, 1e-2f);
    }
}

TEST_F(GuidanceLawTest, TheMachReadOutShowsTheCurrentAndTheHighestMachNumber) {
    EXPECT_EQ(MissileGuidance::MachText(1.84f, 2.46f), "Mach 1.8 (2.5)");
    EXPECT_EQ(MissileGuidance::MachText(0.0f, 0.0f), "Mach 0.0 (0.0)");
}

TEST_F(GuidanceLawTest, TheGimbalLimitClampsBothAnglesAndKeepsTheRoll) {
    GameObject* gimbal = Make("Gimbal");
    struct Case {
        Vector3 euler;
        float limit;
        bool exceeded;
        float x, y;
    };
    for (const Case& c : {Case{{10, 20, 5}, 40, false, 10, 20}, Case{{-30, 50, 5}, 40, true, -30, 40},
                          Case{{350, 300, 5}, 40, true, -10, -40}, Case{{0, 1.3f, 0}, 1.25f, true, 0, 1.25f}}) {
        gimbal->transform()->SetLocalEulerAngles(c.euler);
        float gx = 0, gy = 0;
        EXPECT_EQ(MissileGuidance::GimbalExceeded(*gimbal->transform(), c.limit, gx, gy), c.exceeded);
        EXPECT_NEAR(gx, c.x, 1e-3f);
        EXPECT_NEAR(gy, c.y, 1e-3f);
        const Vector3 e = gimbal->transform()->localEulerAngles();
        EXPECT_NEAR(UtilityFunctions::Convert360To180(e.x), c.x, 1e-2f);
        EXPECT_NEAR(UtilityFunctions::Convert360To180(e.y), c.y, 1e-2f);
        EXPECT_NEAR(UtilityFunctions::Convert360To180(e.z), c.euler.z, 1e-2f);
    }
}

}  // namespace
}  // namespace sortie::weaponstest
