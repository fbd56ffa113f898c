// The kinematic state machine: its transitions at the frame's start, the actions of that frame, and the motion.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ai/flight/AIAircraftFSM.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;
using State = AIAircraftFSM::AIState;

// The AI at the origin heading north; the other aircraft at a chosen place, heading north too.
class StateMachineTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        other = Make("Player");
        fsm = Make("AI")->AddComponent<AIAircraftFSM>();
        fsm->playerAircraft = other->transform();
    }

    GameObject* other = nullptr;
    AIAircraftFSM* fsm = nullptr;
};

TEST_F(StateMachineTest, APatrolThatComesNearEngagesAndStillPatrolsThatFrame) {
    other->transform()->SetPosition(Vector3(0, 0, 900));
    Step();
    EXPECT_EQ(fsm->currentState, State::Engage);
    EXPECT_TRUE(log.Contains("Patrolling..."));
    EXPECT_FALSE(log.Contains("Engaging..."));
    // Patrol speed is 80 % of the top speed, straight ahead.
    EXPECT_NEAR(fsm->transform()->position().z, 0.8f * 300.0f * kFrame, 1e-3f);
}

TEST_F(StateMachineTest, EachStateBeginsItsActionFromTheStateHeldAtTheFrameStart) {
    struct Case {
        State from;
        float distance;
        float energy;
        State to;
    };
    const Case cases[] = {
        {State::Patrol, 1200.0f, 100.0f, State::Patrol}, {State::Engage, 250.0f, 100.0f, State::Attack},
        {State::Engage, 600.0f, 40.0f, State::Evade},    {State::Engage, 600.0f, 100.0f, State::Engage},
        {State::Attack, 400.0f, 100.0f, State::Engage},  {State::Evade, 200.0f, 100.0f, State::Engage},
        {State::Evade, 100.0f, 100.0f, State::Evade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.from) << " at " << c.distance);
        fsm->transform()->SetPosition(Vector3::zero());
        other->transform()->SetPosition(Vector3(0, 0, c.distance));
        fsm->currentState = c.from;
        fsm->energyLevel = c.energy;
        Step();
        EXPECT_EQ(fsm->currentState, c.to);
    }
}

TEST_F(StateMachineTest, ALowEnergyAircraftEvadesAtOnceAndStaysAtTopSpeed) {
    other->transform()->SetPosition(Vector3(0, 0, 600));
    fsm->energyLevel = 40.0f;
    fsm->currentState = State::Engage;
    Step();
    EXPECT_EQ(fsm->currentState, State::Evade);
    Step();  // the evade action: away from the other at top speed
    EXPECT_EQ(fsm->currentSpeed, 300.0f);
    EXPECT_LT(Vector3::Dot(fsm->targetDirection, Vector3::forward()), -0.99f);
    Step(10);  // back to engaging, where nothing lowers the speed again
    EXPECT_EQ(fsm->currentSpeed, 300.0f);
    EXPECT_TRUE(log.Contains("Evading!"));
}

TEST_F(StateMachineTest, AnAttackingAircraftMovesTowardTheTargetWithoutTurningItsNose) {
    other->transform()->SetPosition(Vector3(200, 0, 100));
    fsm->currentState = State::Attack;
    Step(10);
    EXPECT_EQ(fsm->currentState, State::Attack);
    EXPECT_TRUE(engine::test::VectorNear(fsm->transform()->forward(), Vector3::forward(), 1e-5f));
    const Vector3 moved = fsm->transform()->position();
    EXPECT_GT(Vector3::Dot(moved.normalized(), Vector3(200, 0, 100).normalized()), 0.99f);
}

TEST_F(StateMachineTest, AnEngagingAircraftYawsTowardTheTarget) {
    struct Case {
        float x;
        float targetHeading;  // degrees
        float energy;
        float turn;  // sign of the heading change
    };
    // With energy: toward the side the target is on. Low on energy: by the target's heading across the line to it.
    const Case cases[] = {{500.0f, 0.0f, 100.0f, 1.0f},
                          {-500.0f, 0.0f, 100.0f, -1.0f},
                          {500.0f, 180.0f, 100.0f, 1.0f},
                          {500.0f, 0.0f, 60.0f, 1.0f},
                          {500.0f, 180.0f, 60.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " heading " << c.targetHeading << " energy " << c.energy);
        fsm->transform()->SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
        other->transform()->SetPositionAndRotation(Vector3(c.x, 0, 500),
                                                   engine::Quaternion::Euler(0, c.targetHeading, 0));
        fsm->currentState = State::Engage;
        fsm->energyLevel = c.energy;
        Step(60);
        const float heading = fsm->transform()->eulerAngles().y;
        const float signedHeading = heading > 180.0f ? heading - 360.0f : heading;
        EXPECT_NEAR(signedHeading, c.turn * 2.5f, 0.05f);
    }
}

}  // namespace
}  // namespace sortie
