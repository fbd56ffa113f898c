// The control stage and the pitch torque on a body without gravity, with one surface for each channel.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimTorqueControl.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using Panel = AdvancedTouchControlController;

class SimAircraftControlTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        Publish(0, 0, 0, 0);
        root = Make("Jet", nullptr, false);
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 1000.0f;
        aircraft = root->AddComponent<SimAircraft>();
        aircraft->isHeli = true;
        aircraft->myRigid = body;
        aircraft->transformCG = Make("CG", root)->transform();
        control = root->AddComponent<SimAircraftControl>();
        control->aircraft = aircraft;
        // A curve that is not the identity, so that the tests see it used: 0.5 of the stick gives 0.3.
        control->AilInputCurve = control->EleInputCurve = control->RudInputCurve =
            engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.3f}, {1.0f, 1.0f}});
        for (const char* name : {"AilL", "AilR", "EleL", "EleR", "Fin", "Fin2"})
            surfaces.push_back(Make(name, root)->AddComponent<SimAirfoil>());
        control->ailLeft = surfaces[0];
        control->ailRight = surfaces[1];
        control->eleLeft = surfaces[2];
        control->eleRight = surfaces[3];
        control->rudder = surfaces[4];
        control->rudder2 = surfaces[5];
    }
    void TearDown() override { Publish(0, 0, 0, 0); }
    // The pilot-input hub's published commands (pitch nose up positive).
    static void Publish(float roll, float pitch, float yaw, float throttle) {
        VantoSkyra_Input::aileronControl = roll;
        VantoSkyra_Input::elevatorControl = pitch;
        VantoSkyra_Input::rudderControl = yaw;
        VantoSkyra_Input::throttleControl = throttle;
    }
    void Go() {
        root->SetActive(true);
        Step(3);
    }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraft* aircraft = nullptr;
    SimAircraftControl* control = nullptr;
    std::vector<SimAirfoil*> surfaces;
};

// The hub's commands reach the panel each frame, the pitch flipped: the panel's stick is forward positive.
TEST_F(SimAircraftControlTest, TheHubsCommandsReachThePanelAndThroughTheCurvesTheSurfaces) {
    Publish(0.5f, 1.0f, -0.5f, 0.7f);
    Go();
    EXPECT_EQ(Panel::aileronControl, 0.5f);
    EXPECT_EQ(Panel::elevatorControl, -1.0f);
    EXPECT_EQ(Panel::rudderControl, -0.5f);
    EXPECT_EQ(Panel::throttleControl, 0.7f);
    EXPECT_FLOAT_EQ(control->inputAil, 0.3f);
    EXPECT_FLOAT_EQ(control->inputEle, -1.0f);  // the whole curve for a pull
    EXPECT_FLOAT_EQ(control->inputRud, -0.3f);
    EXPECT_FLOAT_EQ(control->inputThrottle, 0.7f);
    EXPECT_FLOAT_EQ(surfaces[0]->controlTab, -0.3f * 5.0f);
    EXPECT_FLOAT_EQ(surfaces[1]->controlTab, 0.3f * 5.0f);
    EXPECT_FLOAT_EQ(surfaces[2]->alpha_control, 50.0f);
    EXPECT_FLOAT_EQ(surfaces[3]->alpha_control, 50.0f);
    EXPECT_FLOAT_EQ(control->RuddInputGain, -5.0f);  // halved at start
    EXPECT_FLOAT_EQ(surfaces[4]->controlTab, -0.3f * -5.0f);
    EXPECT_FLOAT_EQ(surfaces[5]->controlTab, surfaces[4]->controlTab);

    Publish(0, -0.5f, 0, 0);  // a push: three quarters of the curve
    Step(2);                  // the panel is copied after the frame's physics steps
    EXPECT_FLOAT_EQ(control->inputEle, 0.75f * 0.3f);
}

TEST_F(SimAircraftControlTest, StickValuesThatAreNotNumbersCountAsCentred) {
    Publish(NAN, INFINITY, NAN, NAN);
    Go();
    EXPECT_EQ(control->inputAil, 0.0f);
    EXPECT_EQ(control->inputEle, 0.0f);
    EXPECT_EQ(control->inputRud, 0.0f);
    EXPECT_EQ(control->inputThrottle, 0.0f);
}

TEST_F(SimAircraftControlTest, RateDampingWorksInRadiansPerSecondAgainstEachRotation) {
    Go();
    body->SetAngularVelocity(Vector3(0.05f, 0.2f, -0.02f));  // nose down, yawing right, rolling right
    Step(2);
    EXPECT_NEAR(control->v_angle_Right, 0.05f, 1e-3f);
    EXPECT_NEAR(control->v_angle_Up, 0.2f, 1e-3f);
    EXPECT_NEAR(control->v_angle_Forward, -0.02f, 1e-3f);
    EXPECT_NEAR(surfaces[2]->alpha_control, 0.05f * 10.0f, 1e-2f);  // less tail angle: nose up
    EXPECT_NEAR(surfaces[4]->controlTab, 0.2f * 1.0f, 1e-2f);       // the fin pushes the tail right
    EXPECT_NEAR(surfaces[0]->controlTab, 0.02f * 0.5f, 1e-3f);      // the left wing loses lift
    body->SetAngularVelocity(Vector3(2.0f, 3.0f, -1.0f));
    Step(2);
    EXPECT_FLOAT_EQ(surfaces[2]->alpha_control, 1.0f);  // each within its limit
    EXPECT_FLOAT_EQ(surfaces[4]->controlTab, 1.0f);
    EXPECT_FLOAT_EQ(surfaces[0]->controlTab, 0.05f);
}

TEST(SimAircraftControlLimiter, TheRollCommandShrinksBeyondTheLimitedRate) {
    struct Case {
        float rate, expected;
    };
    for (const Case& c : std::vector<Case>{{300, 0.5f}, {-300, 0.5f}, {100, 1.0f}, {150, 1.0f}, {0, 1.0f}})
        EXPECT_FLOAT_EQ(SimAircraftControl::ApplyRollRateLimiter(150.0f, 1.0f, c.rate), c.expected) << c.rate;
}

TEST_F(SimAircraftControlTest, TheAnimationOutputsShrinkAboveMachOne) {
    Publish(1.0f, 1.0f, 1.0f, 0);
    Go();
    struct Case {
        float mach, k;
    };
    for (const Case& c : std::vector<Case>{{0.9f, 1.0f}, {1.3f, 0.7f}, {1.8f, 0.4f}, {2.5f, 0.4f}}) {
        aircraft->fwdAirspeed_mach = c.mach;
        control->FixedUpdate();
        EXPECT_NEAR(control->ouputEle, -surfaces[2]->alpha_control * c.k, 1e-4f) << c.mach;
        EXPECT_NEAR(control->ouputAil, -surfaces[0]->controlTab * c.k, 1e-4f) << c.mach;
        EXPECT_NEAR(control->ouputRud, -surfaces[4]->controlTab * c.k, 1e-4f) << c.mach;
    }
}

TEST_F(SimAircraftControlTest, AfterAnEjectionTheStickNoLongerReachesTheSurfacesButTheDampingStays) {
    Go();
    root->BroadcastMessage("PilotEjected");
    Publish(1.0f, 1.0f, 1.0f, 1.0f);
    body->SetAngularVelocity(Vector3(0.05f, 0, 0));
    Step(3);
    EXPECT_EQ(control->inputAil, 0.0f);
    EXPECT_EQ(control->inputThrottle, 0.0f);
    EXPECT_NEAR(surfaces[2]->alpha_control, 0.5f, 1e-2f);
}

TEST_F(SimAircraftControlTest, AMissingSurfaceIsSkippedAndARightOneNeedsItsLeftPartner) {
    control->ailLeft = nullptr;
    control->rudder = nullptr;
    Publish(1.0f, 0, 1.0f, 0);
    Go();
    EXPECT_EQ(surfaces[1]->controlTab, 0.0f);
    EXPECT_NE(surfaces[5]->controlTab, 0.0f);
    EXPECT_TRUE(log.Contains("SimAircraftControl on Jet: a right surface copies its left partner, which is not set"));
}

// The torque eases toward the command times the forward airspeed and acts about the body's right axis: a pull
// (negative command) turns the nose up.
TEST_F(SimAircraftControlTest, ThePitchTorqueEasesTowardTheCommandTimesTheAirspeed) {
    auto* torque = root->AddComponent<SimTorqueControl>();
    torque->aircraftControl = control;
    torque->aircraft = aircraft;
    control->pitchGain = 0.0f;
    Publish(0, 1.0f, 0, 0);
    Go();
    aircraft->fwdAirspeed = 100.0f;
    body->SetAngularVelocity(Vector3::zero());
    for (int i = 0; i < 50; ++i)
        torque->FixedUpdate();
    const float expected = -1.0f * 100.0f * 100.0f * (1.0f - std::pow(1.0f - 0.02f * 0.5f, 50.0f));
    EXPECT_NEAR(torque->elevatorTorque, expected, 0.02f * std::fabs(expected));
    Step(3);
    EXPECT_LT(body->angularVelocity().x, 0.0f);  // negative about x: nose up
}

}  // namespace
}  // namespace sortie
