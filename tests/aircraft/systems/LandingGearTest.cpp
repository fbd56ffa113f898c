// The own model's gear, wheel brakes, nose-wheel steering and arrester hook, with their hydraulic gates.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/gear/SimAircraftHookControl.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/gear/WheelBrake.h"
#include "game/aircraft/gear/WheelBrakeController.h"
#include "game/aircraft/gear/WheelColliderSteering.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/aircraft/hydraulics/SimHydraulicTailHook.h"
#include "game/aircraft/hydraulics/SimHydraulicWheelBrake.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "tests/aircraft/systems/OwnSystemsFixture.h"

namespace sortie {
namespace {

using engine::Color;
using engine::GameObject;

// The icons use these for three states: green for down and settled, yellow while moving, red for
// up. The yellow's parts are 235/255 and 4/255, written out in full because the tests compare
// colours for equality.
const Color kGreen(0, 1, 0, 1);
const Color kYellow(1, 0.92156863f, 0.015686275f, 1);
const Color kRed(1, 0, 0, 1);

// The touch panel of the gameplay scene, with the icons the systems colour.
class TouchPanel {
public:
    // The objects belong to the world, and the panel keeps plain pointers to them, so it must not
    // be used after the world is gone. It has to be built before Activate, since the systems look
    // for the panel when they start.
    explicit TouchPanel(engine::test::EngineTest& test, engine::World& world) {
        GameObject* controls = world.CreateGameObject("TouchControls");
        manager = controls->AddComponent<BasicTouchControlManager>();
        GameObject* panelObject = world.CreateGameObject("AircraftPanel", controls->transform());
        panel = panelObject->AddComponent<AdvancedTouchControlController>();
        manager->advTouchControl = panel;
        panel->imgGear = world.CreateGameObject("GearIcon", panelObject->transform())->AddComponent<engine::Image>();
        panel->imgHook = world.CreateGameObject("HookIcon", panelObject->transform())->AddComponent<engine::Image>();
        panel->buttonGear = world.CreateGameObject("GearButton", panelObject->transform());
        panel->buttonHook = world.CreateGameObject("HookButton", panelObject->transform());
        panel->buttonWheelBrake = world.CreateGameObject("BrakeButton", panelObject->transform());
        (void)test;
    }
    BasicTouchControlManager* manager = nullptr;
    AdvancedTouchControlController* panel = nullptr;
};

class OwnGearTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        OwnSystemsTest::SetUp();
        touch = std::make_unique<TouchPanel>(*this, world);
        mixer->hasGear = true;
        // The clip is 10 s long and the gear plays it at speed 3, so a normal sequence takes 10/3,
        // or about 3.33 s. The waits of 3.3, 3.4 and 4 s in the tests are chosen around that.
        Clip("gear", 10.0f);
        gear = Node("Gear")->AddComponent<SimLandingGear>();
        gear->animationMixer = mixer;
        gearWheel = Add<engine::WheelCollider>("MainWheel", Node("MainLeg"));
        // The wheel hangs below the leg, and the leg is what the gear holds. Hiding the leg
        // therefore hides the wheel, while the brake torque is set on the collider below it.
        gear->gearGOs = {gearWheel->gameObject()->parentObject()};
        root->AddComponent<test::RelayProbe>();
        // There are two probes, on the aircraft and on the gear's own object, so that the journal
        // shows where a message arrived and how often.
        gear->gameObject()->AddComponent<test::RelayProbe>();
    }
    // The button's tap, as the panel sends it down the registered object.
    void Tap() { touch->panel->TapLandingGear(); }

    std::unique_ptr<TouchPanel> touch;
    SimLandingGear* gear = nullptr;
    engine::WheelCollider* gearWheel = nullptr;
};

TEST_F(OwnGearTest, TheButtonRefusesToLowerFromTheGearSpeedOnAndRaisesAtAnySpeed) {
    Activate();
    EXPECT_EQ(touch->panel->goLandingGear.get(), gear->gameObject());
    EXPECT_TRUE(touch->panel->buttonGear->activeSelf());
    EXPECT_EQ(touch->panel->imgGear->color, kGreen);
    Run(0.1);
    EXPECT_EQ(ClipTime("gear"), 0.0f);  // put down at once
    body->fwdAirspeed = 300.0f;
    Tap();  // raising has no limit
    EXPECT_FALSE(gear->gearDown);
    // The gear has to be fully up before the cases start, because a request during a sequence is
    // dropped.
    Run(4.0);
    ASSERT_FALSE(gear->isGearDown);
    struct Case {
        float airspeed;
        bool lowers;
    };
    // The case that lowers the gear comes last, since it changes the state the others rely on. The
    // limit itself is refused: 155 is too fast and 154 is not.
    for (Case c : {Case{160.0f, false}, Case{155.0f, false}, Case{154.0f, true}}) {
        // Without this the text of the case before could pass for the answer to this tap.
        status->Clear();
        body->fwdAirspeed = c.airspeed;
        Tap();
        EXPECT_EQ(gear->gearDown, c.lowers) << c.airspeed;
        EXPECT_EQ(StatusText(), c.lowers ? "Landing gear down" : "Exceed undercarriage speed.") << c.airspeed;
    }
}

TEST_F(OwnGearTest, ASequenceTakesTheClipOverItsSpeedAndSettlesTheStateIconAndStowedBrakes) {
    Activate();
    // A torque that the gear itself does not use is put on first, so that the later 100000 and 0
    // can be seen to come from the sequence.
    gearWheel->brakeTorque = 500.0f;
    Tap();
    EXPECT_TRUE(gear->inprogress);
    // During the travel isGearDown keeps the old state; it changes when the sequence ends,
    // together with the icon and the stowed wheels' brakes.
    EXPECT_TRUE(gear->isGearDown);
    EXPECT_EQ(touch->panel->imgGear->color, kYellow);
    EXPECT_EQ(StatusText(), "Landing gear up");
    EXPECT_EQ(player->GetState("gear")->speed, 3.0f);  // forward to raise
    // Up to the relay and down the aircraft's own tree: the gear's own object hears both.
    EXPECT_EQ(journal.Count("Gear.LandingGearUp"), 2);
    EXPECT_EQ(journal.Count("Aircraft.LandingGearUp"), 1);
    // At 3.3 s the sequence is just short of its 3.33 s, and 0.1 s later it is past it, so the two
    // checks pin the end down from both sides.
    Run(3.3);
    EXPECT_TRUE(gear->inprogress);
    Run(0.1);
    EXPECT_FALSE(gear->inprogress);
    EXPECT_FALSE(gear->isGearDown);
    EXPECT_EQ(touch->panel->imgGear->color, kRed);
    EXPECT_EQ(gearWheel->brakeTorque, 100000.0f);  // stowed wheels stop spinning
    Tap();
    EXPECT_EQ(gearWheel->brakeTorque, 0.0f);  // released as lowering starts
    // The clip's start is the gear down and its end is the gear up, so lowering plays the same
    // clip backwards.
    EXPECT_EQ(player->GetState("gear")->speed, -3.0f);
    Run(3.4);
    EXPECT_TRUE(gear->isGearDown);
    EXPECT_EQ(touch->panel->imgGear->color, kGreen);
}

TEST_F(OwnGearTest, ASecondRequestDuringASequenceOnlyShakesTheCameraAndAFastOneSettlesInAThirtiethOfASecond) {
    GameObject* cameraObject = Make("MainCamera");
    // The camera is found by its tag, and its probe records the shake. Both are needed for the
    // count below.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<test::RelayProbe>();
    Activate();
    // The argument chooses the fast sequence, not the direction: false raises a gear that is down,
    // and true lowers one that is up further on.
    gear->BroadcastMessage("ToggleGear", false);
    gear->BroadcastMessage("ToggleGear", false);
    EXPECT_FALSE(gear->gearDown);  // the second was dropped
    EXPECT_EQ(journal.Count("MainCamera.ShakeCameraIn3Second"), 2);
    // "InitialStateSync" while raising announces the commanded state.
    journal.Clear();
    // isGearDown is still true at this point, so an announcement of the settled state would be the
    // wrong one. What is sent is the command, gear up.
    gear->BroadcastMessage("InitialStateSync");
    EXPECT_EQ(journal.Count("Aircraft.LandingGearUp"), 1);
    Run(4.0);
    gear->BroadcastMessage("ToggleGear", true);  // the spawn hold's fast lowering
    EXPECT_TRUE(gear->inprogress);
    // The fast sequence plays at 300 instead of 3 and takes 10/300 s, which is two frames. The
    // third frame leaves room for the end to be noticed.
    Step(1);
    Step(1);
    Step(1);
    EXPECT_FALSE(gear->inprogress);
    EXPECT_TRUE(gear->isGearDown);
    EXPECT_FLOAT_EQ(gear->TravelTime(true), 10.0f / 300.0f);
}

TEST_F(OwnGearTest, AnAIGearShowsNothingAndALostWheelHidesTheWheelObjects) {
    gear->isAI = true;  // as "SetAIAircraft" makes it
    Activate();
    // The panel exists and a local gear would have registered, so the null here comes from the AI
    // flag.
    EXPECT_EQ(touch->panel->goLandingGear.get(), nullptr);
    gear->LandingGearFailed();
    EXPECT_TRUE(log.Contains("Landing Gear Failed"));
    EXPECT_FALSE(gear->gearGOs[0]->activeSelf());
    EXPECT_TRUE(gear->gearDown);  // the states stay as they were
}

TEST_F(OwnGearTest, WithoutAuthorityTheButtonAndTheLeverDoNothingButTheEmergencyLowersOnce) {
    Activate();
    // The gear is raised while it still has authority, so that the refused button and lever have
    // something to lower.
    Tap();
    Run(4.0);
    gear->act = false;
    status->Clear();
    Tap();
    gear->ToggleGearLevelHandle();
    EXPECT_FALSE(gear->gearDown);
    EXPECT_EQ(StatusText(), "");
    gear->EmergencyGearDown();
    EXPECT_TRUE(gear->gearDown);
    // The emergency call lowers the gear without giving the authority back, so the next normal tap
    // would be refused again.
    EXPECT_FALSE(gear->act);
}

// Brakes on one wheel of a body that the test moves by its numbers.
class OwnBrakeTest : public test::OwnSystemsTest {
protected:
    // The brake reads speed, height and throttle from the body and the control, and it writes its
    // torque to the collider. The controller turns the touch messages into the brake's forceBrake.
    void SetUp() override {
        OwnSystemsTest::SetUp();
        wheel = Add<engine::WheelCollider>("MainWheel");
        brake = wheel->gameObject()->AddComponent<WheelBrake>();
        brake->aircraft = body;
        brake->aircraftControl = control;
        brake->wc = wheel;
        controller = Node("Brakes")->AddComponent<WheelBrakeController>();
        controller->wheelBrakes = {brake};
    }
    // This goes through the controller by the button's name, as a touch does, instead of setting
    // the brake's flag.
    void Hold(bool on) {
        if (on)
            controller->TouchDown("TapWheelBrake");
        else
            controller->TouchRelease("TapWheelBrake");
    }
    engine::WheelCollider* wheel = nullptr;
    WheelBrake* brake = nullptr;
    WheelBrakeController* controller = nullptr;
};

TEST_F(OwnBrakeTest, ParkedForTenSecondsThenReleasedByTheThrottleAndParkedAgainByTheButtonAtWalkingPace) {
    Activate();
    EXPECT_EQ(brake->maxBrakeTorque, 500.0f);  // doubled once
    Run(0.1);
    EXPECT_EQ(wheel->brakeTorque, 500.0f);
    // During the hold the throttle releases the brake only until the next 0.1 s hold tick.
    control->inputThrottle = 0.5f;
    // By now 2.1 s have passed with the throttle open and the brake is still parked, because the
    // hold sets it again. The 9 s that follow pass the 10 s mark, after which the throttle's
    // release lasts.
    Run(2.0);
    EXPECT_TRUE(brake->parkingBrake);
    Run(9.0);
    EXPECT_FALSE(brake->parkingBrake);
    EXPECT_EQ(wheel->brakeTorque, 0.0f);
    EXPECT_EQ(wheel->motorTorque, 0.001f);  // woken once
    // The button re-parks at 2 m/s or less, and the parking brake stays after the button lets go.
    control->inputThrottle = 0.05f;
    // At 3 m/s the button brakes but does not park, so nothing is left on once it is let go. At
    // 1.5 m/s, under the 2 m/s limit, the same press parks the aircraft.
    body->fwdGndspeed = 3.0f;
    Hold(true);
    Run(0.1);
    Hold(false);
    Run(0.1);
    EXPECT_FALSE(brake->parkingBrake);
    body->fwdGndspeed = 1.5f;
    Hold(true);
    Run(0.1);
    Hold(false);
    Run(1.0);
    EXPECT_TRUE(brake->parkingBrake);
    EXPECT_EQ(wheel->brakeTorque, 500.0f);
    // The parking brake outlives the button, so opening the throttle is what takes it off.
    control->inputThrottle = 0.2f;
    Run(0.1);
    EXPECT_FALSE(brake->parkingBrake);
}

TEST_F(OwnBrakeTest, TorqueBySpeedHeightAndButton) {
    Activate();
    Run(11.0);  // past the hold
    struct Case {
        float throttle, groundSpeed, height;
        bool button;
        float torque;
    };
    for (Case c : {Case{0.05f, 60.0f, 0.0f, false, 0.0f},      // parked above taxi speed: not applied
                   Case{0.5f, 60.0f, 0.0f, true, 500.0f},      // the button at any speed
                   Case{0.5f, 60.0f, 80.0f, false, 10000.0f},  // wheels locked in the air
                   Case{0.5f, 60.0f, 30.0f, false, 0.0f}}) {
        // The parking brake is set by hand for the idle case, because at 60 m/s the button would
        // not set it. The torque must still be 0 there: the flag alone does not brake above taxi
        // speed.
        brake->parkingBrake = c.throttle < 0.1f;
        control->inputThrottle = c.throttle;
        body->fwdGndspeed = c.groundSpeed;
        body->altitudeAGL = c.height;
        Hold(c.button);
        Run(0.1);
        EXPECT_EQ(wheel->brakeTorque, c.torque) << c.throttle << " " << c.height << " " << c.button;
        // The button is let go at the end of each case, or the 500 of the second case would carry
        // into the next ones.
        Hold(false);
    }
}

TEST_F(OwnBrakeTest, WithoutAuthorityTheLastTorqueStaysUnlessTheEmergencyBrakeIsSet) {
    Activate();
    Run(11.0);
    control->inputThrottle = 0.5f;
    // Opening the throttle past the hold brings the torque to 0, a value the brake cannot be
    // confused with when it is pressed without authority.
    Run(0.1);
    ASSERT_EQ(wheel->brakeTorque, 0.0f);
    brake->act = false;
    Hold(true);
    Run(0.2);
    EXPECT_EQ(wheel->brakeTorque, 0.0f);
    // act is still false, so the 500 that follows comes through the emergency flag and not through
    // the button that is being held.
    brake->EmergencyBrake();
    Run(0.1);
    EXPECT_EQ(wheel->brakeTorque, 500.0f);
    // After this message the brake stops writing to the wheel. Both reasons to brake are then
    // removed, yet the last torque of 500 remains.
    root->BroadcastMessage("SetAIAircraft");
    brake->EmergencyBrakeRelease();
    Hold(false);
    Run(0.2);
    EXPECT_EQ(wheel->brakeTorque, 500.0f);  // an AI aircraft's brake does nothing
}

TEST_F(OwnBrakeTest, TheControllerRegistersWithThePanelAndShowsItsButton) {
    TouchPanel touch(*this, world);
    // The button is hidden first, so that finding it active afterwards proves the controller
    // showed it.
    touch.panel->buttonWheelBrake->SetActive(false);
    Activate();
    EXPECT_EQ(touch.panel->goWheelBrakeController.get(), controller->gameObject());
    EXPECT_TRUE(touch.panel->buttonWheelBrake->activeSelf());
    touch.panel->WheelBrakeButtonDown();
    EXPECT_TRUE(brake->forceBrake);
    touch.panel->WheelBrakeButtonRelease();
    EXPECT_FALSE(brake->forceBrake);
}

class OwnSteeringTest : public test::OwnSystemsTest {};

TEST_F(OwnSteeringTest, TheWheelTakesTheAnimatedAngleBetweenMinusAndPlus180) {
    auto* wheel = Add<engine::WheelCollider>("NoseWheel");
    auto* steering = wheel->gameObject()->AddComponent<WheelColliderSteering>();
    steering->wheelCollider = wheel;
    GameObject* pose = Node("NoseWheelModel");
    steering->steeringRef = pose->transform();
    Activate();
    EXPECT_EQ(wheel->gameObject()->layer(), 25);
    struct Case {
        float pose, dir, steer;
    };
    // A pose 10 degrees left reads back as 350: the wheel must get -10, not 350.
    for (Case c : {Case{-10.0f, 1.0f, -10.0f}, Case{10.0f, 1.0f, 10.0f}, Case{-10.0f, -1.0f, 10.0f},
                   Case{0.0f, 1.0f, 0.0f}, Case{-45.0f, 1.0f, -45.0f}}) {
        // The sign is applied after the angle is brought into range: a pose of -10 reads as 350,
        // becomes 350 - 360 = -10, and with a direction of -1 gives +10.
        steering->steerDir = c.dir;
        pose->transform()->SetLocalEulerAngles({0, c.pose, 0});
        Run(0.1);
        EXPECT_NEAR(wheel->steerAngle, c.steer, 1e-3f) << c.pose << " " << c.dir;
    }
    steering->act = false;
    // The new pose of 20 must be ignored; the -45 expected below is the angle left by the last
    // case.
    pose->transform()->SetLocalEulerAngles({0, 20, 0});
    Run(0.1);
    EXPECT_NEAR(wheel->steerAngle, -45.0f, 1e-3f);  // without authority the last angle stays
}

class OwnHookTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        OwnSystemsTest::SetUp();
        touch = std::make_unique<TouchPanel>(*this, world);
        GameObject* hookObject = Node("Hook");
        auto* animator = hookObject->AddComponent<engine::Animator>();
        actuator = hookObject->AddComponent<SkyralisActuator>();
        actuator->actuatorAnimator = animator;
        actuator->actuatorType = SkyralisActuator::ActuatorType::Custom;
        actuator->evaluate = true;
        actuator->actuationSpeed = 1.0f;
        // With the motion inverted, level 1 and the Engaged state mean the hook is down, which is
        // how the tests read the actuator.
        actuator->invertMotion = true;  // engaged is level 1, the hook down
        hook = hookObject->AddComponent<SimAircraftHookControl>();
        hook->hookActuator = actuator;
        line = Add<SimHydraulicLine>("SystemB");
        gate = Add<SimHydraulicTailHook>("HookGate");
        gate->simHydraulicLine = line;
        // The gate stands between the line and the hook: it looks at the line's pressure and sets
        // the hook's act accordingly.
        gate->simAircraftHookControl = hook;
    }
    // The kit's controller steps its actuators every frame; here the test does.
    void RunHook(double seconds) {
        // Compute comes before Step, so the hook's own update in that frame already sees the new
        // level and colours the icon from it.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            actuator->Compute(kFrame);
            Step();
        }
    }
    std::unique_ptr<TouchPanel> touch;
    SkyralisActuator* actuator = nullptr;
    SimAircraftHookControl* hook = nullptr;
    SimHydraulicLine* line = nullptr;
    SimHydraulicTailHook* gate = nullptr;
};

TEST_F(OwnHookTest, TheButtonTogglesTheHookWhileTheLineHoldsMoreThan200) {
    // The pressure is there before Activate, so that the gate finds it at its first look.
    line->hydraulicPressure = 1000.0f;
    Activate();
    EXPECT_EQ(touch->panel->goHook.get(), hook->gameObject());
    EXPECT_EQ(touch->panel->imgHook->color, kRed);
    RunHook(1.1);
    touch->panel->TapHook();
    EXPECT_EQ(StatusText(), "Hook Down");
    // The actuator runs at speed 1 and is part of the way after 0.6 s, hence yellow. One more
    // second takes it to the end.
    RunHook(0.6);
    EXPECT_EQ(touch->panel->imgHook->color, kYellow);
    RunHook(1.0);
    EXPECT_EQ(actuator->actuatorState, SkyralisActuator::ActuatorState::Engaged);
    EXPECT_EQ(touch->panel->imgHook->color, kGreen);
    // Exactly 200: the wheel brakes would work, the hook does not.
    line->hydraulicPressure = 200.0f;
    // The gate does not see the drop at once, so it gets a little over a second. The limit is
    // exclusive: at exactly 200 the hook loses its authority.
    RunHook(1.1);
    EXPECT_FALSE(hook->act);
    status->Clear();
    touch->panel->TapHook();
    EXPECT_EQ(StatusText(), "");
    // The hook stays down: losing the pressure blocks new commands but does not take back the last
    // one.
    EXPECT_EQ(actuator->targetActuationLevel, 1.0f);
}

TEST_F(OwnHookTest, WithAHandleTheButtonMovesTheHandleAndItsGateDecides) {
    Interactable_Object* handle = Switch("HOOK");
    hook->switch_hook = handle;
    // The hook and the gate share one handle: the button moves it through the hook, and the gate
    // reads it to decide whether the actuator gets the command.
    gate->switch_hook = handle;
    line->hydraulicPressure = 100.0f;
    Activate();
    RunHook(1.1);
    touch->panel->TapHook();
    EXPECT_EQ(handle->selected_mode, 1);  // the handle moved...
    RunHook(1.0);
    EXPECT_EQ(actuator->targetActuationLevel, 0.0f);  // ...the hook did not
    line->hydraulicPressure = 1000.0f;
    RunHook(1.1);
    // The handle already stands at 1 from the refused attempt, so a single tap would raise it. Two
    // taps bring it back to 1, this time with pressure in the line.
    touch->panel->TapHook();  // the handle goes back up
    touch->panel->TapHook();  // and down again
    RunHook(1.5);
    EXPECT_EQ(actuator->actuatorState, SkyralisActuator::ActuatorState::Engaged);
}

}  // namespace
}  // namespace sortie
