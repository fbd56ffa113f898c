// The autopilot on an aircraft whose state the test writes: no body flies, the laws' outputs are read.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Widgets.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/StatTextManager.h"
#include "tests/aircraft/flightmodel/FlightModelTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using flightmodel_test::FlightModelMessageLog;

// Runs the autopilot, on a child of the jet, against an aircraft whose altitude, speed and climb
// the test writes itself, as there is no Rigidbody to produce them. Fly() sets that state and lets
// the slow tick pick up the bank; StartAutoPilot() then captures its set-points from it, so the
// state has to be in place before engaging. The laws' results are read from the pilot's out fields
// and from the inputs it writes into the control component, while a log on the root records the
// messages sent there.
class SimPlaneAutoPilotTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        AdvancedTouchControlController::rudderControl = 0.0f;
        root = Make("Jet", nullptr, false);
        root->tag = "Player";
        aircraft = root->AddComponent<SimAircraft>();
        aircraft->isHeli = true;
        messages = root->AddComponent<FlightModelMessageLog>();
        control = root->AddComponent<SimAircraftControl>();
        control->aircraft = aircraft;
        pilot = Make("AutoPilot", root)->AddComponent<SimPlaneAutoPilot>();
        pilot->simAircraft = aircraft;
        pilot->simAircraftControl = control;
    }
    // Both values are static, and the first is refreshed from the second every frame, so clearing
    // only the copy would let an old rudder value return in a later test.
    void TearDown() override {
        AdvancedTouchControlController::rudderControl = 0.0f;
        VantoSkyra_Input::rudderControl = 0.0f;
    }

    // Started, at a bank, height, speed and climb.
    void Fly(float bank, float altitude, float speed, float climb = 0.0f) {
        root->transform()->SetRotation(engine::Quaternion::Euler(0, 0, bank));
        root->SetActive(true);
        aircraft->altitude = altitude;
        aircraft->fwdAirspeed = speed;
        aircraft->verticalSpeed = climb;
        Step(3);  // the slow tick reads the bank
    }

    engine::GameObject* root = nullptr;
    SimAircraft* aircraft = nullptr;
    FlightModelMessageLog* messages = nullptr;
    SimAircraftControl* control = nullptr;
    SimPlaneAutoPilot* pilot = nullptr;
};

TEST_F(SimPlaneAutoPilotTest, EngagingCapturesASteepBankAndAtMost200MetresPerSecond) {
    struct Case {
        float bank, speed, heldBank, heldSpeed;
    };
    // A bank of 20 is levelled to 0, while 45 and -35 are kept with their sign. A speed of 250 is
    // cut to 200, and 199 passes unchanged.
    for (const Case& c : std::vector<Case>{{20, 250, 0, 200}, {45, 150, 45, 150}, {-35, 199, -35, 199}}) {
        Fly(c.bank, 1000, c.speed);
        pilot->StartAutoPilot();
        EXPECT_NEAR(pilot->setBankAngle, c.heldBank, 1e-3f) << c.bank;
        EXPECT_FLOAT_EQ(pilot->setAirSpeed, c.heldSpeed) << c.speed;
        EXPECT_FALSE(control->enablePilotInput);
        EXPECT_FALSE(control->enableThrottleInput);
        pilot->StopAutoPilot();
        // Disengaging has to hand both inputs back, or the pilot would be left without stick or
        // throttle.
        EXPECT_TRUE(control->enablePilotInput);
        EXPECT_TRUE(control->enableThrottleInput);
    }
}

// With no set-point ever written, holding 0 would sink the player and dive an AI aircraft: the first engagement
// captures the altitude it is at. A set-point written before is kept.
TEST_F(SimPlaneAutoPilotTest, TheFirstEngagementHoldsTheAltitudeItIsAt) {
    struct Case {
        bool ai;
        float written, held;
    };
    for (const Case& c : std::vector<Case>{{false, 0, 1500}, {true, 0, 1500}, {true, 3000, 3000}}) {
        // SetUp() overwrites the fixture's pointers without destroying the old jet, so that one is
        // switched off first and no longer runs beside the new one.
        root->SetActive(false);
        SetUp();  // a fresh aircraft for each case
        pilot->isAI = c.ai;
        // Zero stands for a set-point never written, so it is replaced by the current 1500 m,
        // while 3000 is kept.
        pilot->setASL = c.written;
        Fly(0, 1500, 180);
        pilot->StartAutoPilot();
        EXPECT_EQ(pilot->setASL, c.held) << c.ai << " " << c.written;
        Step();
        // The error is set-point minus altitude, positive when the aircraft is too low: 3000 -
        // 1500 = 1500.
        EXPECT_NEAR(pilot->altError, c.held - 1500.0f, 1e-3f);
        if (c.written == 0) {
            EXPECT_NEAR(control->inputEle, 0.0f, 1e-6f) << c.ai;  // level: no push into a dive
        }
    }
}

TEST_F(SimPlaneAutoPilotTest, TheAutoThrottleHoldsTheSpeedWithinItsLimits) {
    Fly(0, 1000, 180);
    pilot->limitThrottleMax = 0.9f;
    pilot->StartAutoPilot();
    struct Case {
        float speed, throttle;
    };
    // The speed held is the captured 180. Being 0.5 m/s slow gives a throttle of 0.5, being 10
    // slow stops at limitThrottleMax, and being 5 fast closes it to 0 instead of going negative.
    for (const Case& c : std::vector<Case>{{179.5f, 0.5f}, {170, 0.9f}, {185, 0.0f}}) {
        aircraft->fwdAirspeed = c.speed;
        Step();
        EXPECT_FLOAT_EQ(control->inputThrottle, c.throttle) << c.speed;
    }
}

// Below 10 m/s of climb the player's law works on the altitude error; faster, it takes the altitude it is at.
TEST_F(SimPlaneAutoPilotTest, ThePlayersAltitudeHoldRecapturesInAFastClimb) {
    Fly(0, 1000, 180);
    pilot->StartAutoPilot();
    // 10 m below the 1000 m captured on engaging.
    aircraft->altitude = 990.0f;
    Step();
    EXPECT_FLOAT_EQ(pilot->altError, 10.0f);
    EXPECT_FLOAT_EQ(pilot->outPitch, 0.4f);  // 2 x the limit
    // The elevator input has the opposite sign to outPitch: too low gives a positive outPitch and
    // a negative input.
    EXPECT_FLOAT_EQ(control->inputEle, -0.4f);
    // Above 10 m/s the set-point moves to the present 1100 m. With the old one the error would be
    // -100 and the aircraft would be pushed back down.
    aircraft->verticalSpeed = 12.0f;
    aircraft->altitude = 1100.0f;
    Step();
    EXPECT_EQ(pilot->setASL, 1100.0f);
    EXPECT_EQ(pilot->altError, 0.0f);
}

TEST_F(SimPlaneAutoPilotTest, TheTouchRudderBanksBeyondItsThresholdAndSteersBelowIt) {
    Fly(0, 1000, 180);
    pilot->StartAutoPilot();
    // The touch rudder as the panel carries it, copied from the hub each frame.
    VantoSkyra_Input::rudderControl = 0.2f;
    // Two frames give time for the hub's value to be copied and for the autopilot to read the
    // copy, whichever of them runs first.
    Step(2);
    EXPECT_FLOAT_EQ(pilot->outBankAngle, -60.0f);
    VantoSkyra_Input::rudderControl = -0.5f;
    Step(2);
    // A rudder of 0.2 gave -60, so at the same ratio -0.5 would ask for 150; the bank stops at 70.
    EXPECT_FLOAT_EQ(pilot->outBankAngle, 70.0f);  // clamped
    VantoSkyra_Input::rudderControl = 0.1f;
    Step(2);
    EXPECT_FLOAT_EQ(pilot->outBankAngle, 0.0f);
    // Below the threshold the value goes straight to the rudder and the bank command returns to
    // level.
    EXPECT_FLOAT_EQ(control->inputRud, 0.1f);
}

TEST_F(SimPlaneAutoPilotTest, ThePitchDampingGainFallsAtHighSpeedAndComesBack) {
    // Set before engaging, as this is the value the autopilot has to come back to.
    control->pitchGain = 10.0f;
    Fly(0, 1000, 300);
    pilot->StartAutoPilot();
    struct Case {
        float speed, gain;
    };
    // The speeds rise and fall within one engagement. 480 has to bring back the full 10, so a
    // reduced gain must never be taken for the original.
    for (const Case& c : std::vector<Case>{{500, 5.0f}, {650, 4.0f}, {600, 4.0f}, {480, 10.0f}}) {
        aircraft->fwdAirspeed = c.speed;
        Step();
        EXPECT_FLOAT_EQ(control->pitchGain, c.gain) << c.speed;
    }
    // Disengages while the gain is down to 4: stopping has to restore it, or manual flight would
    // go on with the weakened damping.
    aircraft->fwdAirspeed = 650.0f;
    Step();
    pilot->StopAutoPilot();
    EXPECT_FLOAT_EQ(control->pitchGain, 10.0f);
}

TEST_F(SimPlaneAutoPilotTest, TheAIFliesAPitchAngleAndYawsIntoItsBank) {
    pilot->isAI = true;
    // A set-point other than zero is kept on engaging, which leaves the aircraft 200 m too low.
    pilot->setASL = 1200.0f;
    Fly(0, 1000, 180);
    pilot->setBankAngle = 30.0f;
    pilot->StartAutoPilot();
    // Written again after engaging, so that 30 applies whatever engaging made of the level bank
    // the aircraft is flying at.
    pilot->setBankAngle = 30.0f;
    // Ten seconds, in which the commanded pitch angle can come within half a degree of its limit.
    Step(600);
    EXPECT_NEAR(pilot->outPitchAngle, 30.0f, 0.5f);  // 0.5 x 200 m, clamped to the largest pitch
    // A positive bank gives a negative yaw: -2 x 30 x 0.01 = -0.6, which is passed to the rudder
    // unchanged.
    EXPECT_FLOAT_EQ(pilot->outYaw, -2.0f * 30.0f * 0.01f);
    EXPECT_FLOAT_EQ(control->inputRud, pilot->outYaw);
    EXPECT_FLOAT_EQ(pilot->outPitch, 0.2f);
}

TEST_F(SimPlaneAutoPilotTest, TheButtonTogglesAndTellsTheStatusLine) {
    // The panel and the status line are made before Fly() activates the jet, because the pilot has
    // registered itself with the panel by the time Fly() returns.
    engine::GameObject* panel = Make("Panel");
    auto* touch = panel->AddComponent<AdvancedTouchControlController>();
    touch->buttonAuto = Make("ButtonAuto", panel);
    auto* line = Make("Status")->AddComponent<StatTextManager>();
    line->textStatText = Make("StatusText")->AddComponent<engine::Text>();
    Fly(0, 1000, 180);
    EXPECT_EQ(touch->goAutoPilot, pilot->gameObject());
    pilot->TouchTap("tapAuto");
    EXPECT_TRUE(pilot->activate_auto_pilot);
    EXPECT_EQ(line->textStatText->text, "AutoPilot ON");
    // The same tap name switches on and off; the present state decides which.
    pilot->TouchTap("tapAuto");
    EXPECT_FALSE(pilot->activate_auto_pilot);
    EXPECT_EQ(line->textStatText->text, "AutoPilot OFF");
    EXPECT_TRUE(control->enablePilotInput);
    EXPECT_TRUE(control->enableThrottleInput);
    // Comparing the whole list also fixes the order: the engine torque is disabled after the start
    // message and enabled again after the stop message.
    EXPECT_EQ(messages->received, (std::vector<std::string>{"StartAutoPilot", "DisableEngineTorque", "StopAutoPilot",
                                                            "EnableEngineTorque"}));
}

TEST_F(SimPlaneAutoPilotTest, ResumingUndoesATemporaryEngagementOnly) {
    Fly(0, 1000, 180);
    pilot->StartAutoPilot();
    // The autopilot was off before it was engaged, so resuming switches it off again.
    pilot->ResumeAutoPilot();
    EXPECT_FALSE(pilot->activate_auto_pilot);
    pilot->StartAutoPilot();
    pilot->StartAutoPilot();  // engaged before this engagement
    // The second start found it already on, and that is the state resuming goes back to.
    pilot->ResumeAutoPilot();
    EXPECT_TRUE(pilot->activate_auto_pilot);
}

TEST_F(SimPlaneAutoPilotTest, TheAISynchroniserIsAnsweredAndAnEjectionSwitchesItOff) {
    Fly(0, 1000, 180);
    engine::GameObject* asker = Make("Sync");
    // The log sits on a child of the asker, so the answer has to reach the asker's children too.
    // It carries the pilot's own object, not the jet.
    auto* answers = Make("Child", asker)->AddComponent<FlightModelMessageLog>();
    pilot->RequestSyncConnnect(asker);
    EXPECT_EQ(answers->received, (std::vector<std::string>{"SetAutoPilotSync(AutoPilot)"}));
    // Sent at the root, the message has to reach the pilot component on the child object, which
    // then disables itself.
    root->BroadcastMessage("PilotEjected");
    EXPECT_FALSE(pilot->enabled());
}

}  // namespace
}  // namespace sortie
