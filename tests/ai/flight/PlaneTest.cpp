// The AI flight model on a bare body: limiter, start, throttle, drag, commands and the angle conventions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/Plane.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

class PlaneTest : public engine::test::EngineTest {
protected:
    // Calls the overload that takes a name. The fixture's Make for planes hides the base class's
    // versions, which is why that overload is declared again below.
    void SetUp() override {
        GameObject* sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
    }

    // A plane with full steering power at every speed and no aerodynamics unless a test adds them.
    Plane* Make(const Vector3& position, const Quaternion& rotation = Quaternion::identity(), bool gravity = false) {
        GameObject* go = EngineTest::Make("AI");
        go->transform()->SetPositionAndRotation(position, rotation);
        // The member always refers to the body of the plane made last. A test with two planes has
        // to save the first body before making the second.
        body = go->AddComponent<Rigidbody>();
        body->mass = 1000.0f;
        body->useGravity = gravity;
        // Without angular drag a commanded turn rate is not worn down between steps and can be
        // compared with its nominal value.
        body->angularDrag = 0.0f;
        Plane* p = go->AddComponent<Plane>();
        p->turnSpeed = Vector3(30.0f, 12.0f, 240.0f);
        p->turnAcceleration = Vector3(90.0f, 36.0f, 720.0f);
        // A constant 1 gives full steering even at zero speed, so planes at rest can still be
        // turned in the tests below.
        p->steeringCurve = engine::AnimationCurve::Constant(0.0f, 1000.0f, 1.0f);
        p->throttleSpeed = 2.0f;
        return p;
    }

    GameObject* Make(std::string name) { return EngineTest::Make(std::move(name)); }

    Rigidbody* body = nullptr;
};

// The limiter is called directly, with the local velocity written by hand and no world step, so
// the result depends only on command, speed and limits.
TEST_F(PlaneTest, LimiterScalesTheCommandedTurnToTheLoadLimits) {
    // Full-command rates of 30, 12 and 240 degrees/s; pull limit 8 g, everything else 4 g.
    struct Case {
        const char* what;
        Vector3 command;
        float speed;
        float scale;
    };
    // The scale is the allowed acceleration divided by the commanded one, capped at 1. A push uses
    // the 4 g limit: 39.24 / 104.7 = 0.375. A pull at 100 m/s asks for only 52.4 m/s^2, less than
    // 78.48, and passes unchanged.
    const Case cases[] = {
        // 0.5236 rad/s x 200 m/s = 104.7 m/s^2 against 8 x 9.81 = 78.48.
        {"full pull at 200 m/s", {-1, 0, 0}, 200.0f, 0.75f},
        {"full push at 200 m/s", {1, 0, 0}, 200.0f, 0.375f},
        {"full yaw at 200 m/s", {0, 1, 0}, 200.0f, 39.24f / (0.20944f * 200.0f)},
        {"a roll turns no flight path", {0, 0, 1}, 200.0f, 1.0f},
        {"full pull at 100 m/s is inside the limit", {-1, 0, 0}, 100.0f, 1.0f},
        {"below 0.01 of command", {-0.009f, 0, 0}, 400.0f, 1.0f},
    };
    Plane* p = Make(Vector3(0, 5000, 0));
    p->gLimitPitch = 8.0f;
    p->gLimit = 4.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->LocalVelocity = Vector3(0, 0, c.speed);
        EXPECT_NEAR(p->CalculateGLimiter(c.command, p->turnSpeed * Mathf::Deg2Rad), c.scale, 1e-3f);
    }
}

TEST_F(PlaneTest, StartsFlyingAlongItsNoseHighUpAndKeepsTheVelocityItWasGivenLower) {
    struct Case {
        const char* what;
        float height;
        Vector3 given;
        Vector3 expected;
    };
    // Facing east puts the nose along +x, so an air start along the nose differs from the launch
    // along z in the second case.
    const Quaternion east = Quaternion::Euler(0, 90, 0);
    const Case cases[] = {
        {"2000 m: air start along the nose", 2000.0f, Vector3::zero(), Vector3(250, 0, 0)},
        {"2000 m, launched at 200 m/s: the air start wins", 2000.0f, Vector3(0, 0, 200), Vector3(250, 0, 0)},
        {"1000 m at rest stays at rest", 1000.0f, Vector3::zero(), Vector3::zero()},
        // A spawner's launch below the air-start height is kept, not zeroed.
        {"1000 m launched at 200 m/s", 1000.0f, Vector3(200, 0, 0), Vector3(200, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane* p = Make(Vector3(0, c.height, 0), east);
        // The velocity must be given before the first step, since that is when the plane decides
        // whether to replace it.
        body->SetVelocity(c.given);
        Step();
        EXPECT_TRUE(engine::test::VectorNear(body->velocity(), c.expected, 0.5f));
        world.DestroyImmediate(p->gameObject());
    }
}

TEST_F(PlaneTest, ThrottleLagsAndIsCutAtTheNeverExceedSpeed) {
    Plane* p = Make(Vector3(0, 1000, 0));
    Step();
    p->SetThrottleInput(1.0f);
    // One physics step at a time, because the expected throttle depends on the exact number of
    // steps.
    world.Step(world.fixedDeltaTime());
    // throttleSpeed 2 at a 0.02 s step closes 4 % of the gap per step.
    EXPECT_NEAR(p->Throttle, 0.04f, 1e-5f);
    world.Step(world.fixedDeltaTime());
    EXPECT_NEAR(p->Throttle, 0.04f + 0.96f * 0.04f, 1e-5f);

    // The speed equals the limit exactly, so reaching it is enough. The throttle drops to zero in
    // one step, without the lag seen above, although full throttle is still commanded.
    p->vne_ms = 100.0f;
    body->SetVelocity(Vector3(0, 0, 100));
    world.Step(world.fixedDeltaTime());
    EXPECT_EQ(p->Throttle, 0.0f);
}

TEST_F(PlaneTest, LoadFactorIsKinematic) {
    // Steady flight reads 0 g; an aircraft that only falls reads -1 g.
    Plane* level = Make(Vector3(0, 1000, 0));
    body->SetVelocity(Vector3(0, 0, 200));
    // Making the second plane overwrites the fixture's body pointer, so the first one is kept here
    // for the final speed check.
    Rigidbody* levelBody = body;
    Plane* falling = Make(Vector3(500, 1000, 0), Quaternion::identity(), true);
    body->SetVelocity(Vector3(0, 0, 200));
    Step(30);
    EXPECT_NEAR(level->GetGLoad(), 0.0f, 1e-3f);
    EXPECT_NEAR(falling->GetGLoad(), -1.0f, 1e-2f);
    EXPECT_NEAR(levelBody->velocity().z, 200.0f, 1e-3f);
}

TEST_F(PlaneTest, DragGrowsAsTheWingsLoseLift) {
    // The drag is divided by the lift factor, no further than by 0.1.
    struct Case {
        float liftFactor;
        float dragMultiple;
    };
    // Down to 0.1 the multiple is the reciprocal, so 0.5 gives 2. Below that the divisor stays at
    // 0.1: 0.05 and 0 both give 10, and no division by zero arises.
    const Case cases[] = {{1.0f, 1.0f}, {0.5f, 2.0f}, {0.1f, 10.0f}, {0.05f, 10.0f}, {0.0f, 10.0f}};
    // Each call uses a fresh plane and removes it again. The first step is spent on starting; only
    // then is the speed read on both sides of a single physics step, so the loss belongs to drag
    // alone.
    auto lossInOneStep = [&](float liftFactor) {
        Plane* p = Make(Vector3(0, 1000, 0));
        p->dragForward = engine::AnimationCurve::Constant(0.0f, 1000.0f, 0.01f);
        p->damageLiftFactor = liftFactor;
        body->SetVelocity(Vector3(0, 0, 100));
        Step();  // started
        const float before = body->velocity().z;
        world.Step(world.fixedDeltaTime());
        const float loss = before - body->velocity().z;
        world.DestroyImmediate(p->gameObject());
        return loss;
    };
    const float intact = lossInOneStep(1.0f);
    // 0.01 x 100^2 N on 1000 kg for 0.02 s.
    EXPECT_NEAR(intact, 0.002f, 2e-4f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liftFactor);
        EXPECT_NEAR(lossInOneStep(c.liftFactor) / intact, c.dragMultiple, 0.05f * c.dragMultiple);
    }
}

TEST_F(PlaneTest, CommandsTurnTheAircraftTheConventionalWay) {
    // A negative pitch pulls the nose up, a positive yaw turns right, a positive roll rolls left.
    struct Case {
        const char* what;
        Vector3 command;
        // A pointer to member lets one loop read a different angle in each case. Heading has no
        // such field and is read from the transform.
        float Plane::*angle;  // what grows, or nullptr for the heading
        float rate;           // degrees/s at full command
        int axis;
    };
    const Case cases[] = {
        {"pull", {-1, 0, 0}, &Plane::pitchAngle, 30.0f, 0},
        {"roll left", {0, 0, 1}, &Plane::bankAngle, 240.0f, 2},
        {"yaw right", {0, 1, 0}, nullptr, 12.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane* p = Make(Vector3(0, 1000, 0));
        // Both limits are raised far out of reach, so the limiter cannot scale the commanded
        // rates.
        p->gLimit = p->gLimitPitch = 100.0f;  // not the limiter's case
        Step();
        p->SetControlInput(c.command);
        // 25 steps of 0.02 s make 0.5 s. Each axis needs a third of a second to reach its rate,
        // for example 30 / 90 in pitch or 240 / 720 in roll, which leaves time to show that the
        // rate is held.
        for (int i = 0; i < 25; ++i)
            world.Step(world.fixedDeltaTime());
        // The rate is reached within its acceleration limit and held.
        const float reached = std::abs(p->LocalAngularVelocity[c.axis]) * Mathf::Rad2Deg;
        EXPECT_NEAR(reached, c.rate, 0.5f);
        EXPECT_NEAR(p->EffectiveInput[c.axis], c.command[c.axis], 1e-3f);
        const float grown = c.angle != nullptr ? p->*(c.angle) : p->transform()->eulerAngles().y;
        EXPECT_GT(grown, 0.0f);
        world.DestroyImmediate(p->gameObject());
    }
}

TEST_F(PlaneTest, AnglesReadBackSigned) {
    struct Case {
        Vector3 euler;
        float bank, pitch;
    };
    // Bank keeps the sign of the roll angle, so -30 must not read as 330. Pitch is reversed: an
    // Euler pitch of -10 raises the nose and reads +10, while 20 reads -20 whatever the heading.
    const Case cases[] = {{{0, 0, 30}, 30.0f, 0.0f},
                          {{0, 0, -30}, -30.0f, 0.0f},
                          {{-10, 0, 0}, 0.0f, 10.0f},
                          {{20, 45, 0}, 0.0f, -20.0f}};
    for (const Case& c : cases) {
        Plane* p = Make(Vector3(0, 1000, 0), Quaternion::Euler(c.euler));
        Step(2);
        EXPECT_NEAR(p->bankAngle, c.bank, 0.05f) << engine::test::Show(c.euler);
        EXPECT_NEAR(p->pitchAngle, c.pitch, 0.05f) << engine::test::Show(c.euler);
        world.DestroyImmediate(p->gameObject());
    }
}

TEST_F(PlaneTest, AnEjectedOrExplodedAircraftTakesNoMoreCommands) {
    for (const char* message : {"PilotEjected", "Explode"}) {
        SCOPED_TRACE(message);
        Plane* p = Make(Vector3(0, 1000, 0));
        p->maxThrust = 100000.0f;
        body->SetVelocity(Vector3(0, 0, 100));
        Step();
        // Both events arrive as messages by name. Either one marks the plane dead; only the
        // explosion also sets Exploded.
        p->gameObject()->SendMessage(message);
        EXPECT_TRUE(p->Dead);
        EXPECT_EQ(p->Exploded, std::string(message) == "Explode");
        // Sent after the message, these commands must leave both stored inputs at zero.
        p->SetControlInput(Vector3(-1, 0, 0));
        p->SetThrottleInput(1.0f);
        EXPECT_EQ(p->controlInput, Vector3::zero());
        EXPECT_EQ(p->throttleInput, 0.0f);
        // Written directly, because the setter no longer accepts anything. 100000 N on 1000 kg
        // would add 100 m/s each second, so even ten frames of thrust would show clearly in the
        // speed.
        p->Throttle = 1.0f;  // a lit engine gives no thrust either
        Step(10);
        EXPECT_NEAR(body->velocity().z, 100.0f, 1e-3f);
        world.DestroyImmediate(p->gameObject());
    }
}

// The factors apply per axis as the command is stored, so no step is needed: -1 x 0.5 gives -0.5,
// a factor of 0 removes yaw altogether, and roll keeps 0.8.
TEST_F(PlaneTest, DamageScalesTheCommands) {
    Plane* p = Make(Vector3(0, 1000, 0));
    p->damageControlFactor = Vector3(0.5f, 0.0f, 0.8f);
    p->SetControlInput(Vector3(-1, 1, 1));
    EXPECT_EQ(p->controlInput, Vector3(-0.5f, 0.0f, 0.8f));
}

}  // namespace
}  // namespace sortie
