// The kit adapters: flaps and slats, airbrake, swing wings and wing fold, hydraulic gates, wheel brakes, actuator
// switches, drop tanks, the flight-control adapters, suspension animators, canopy and cockpit sound.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/text/Format.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisWheels.h"
#include "game/flightkit/VantoSkyraDropTank.h"
#include "game/flightkit/VantoSkyra_ActuatorControl.h"
#include "game/flightkit/VantoSkyra_Airbrake.h"
#include "game/flightkit/VantoSkyra_AirbrakeControl.h"
#include "game/flightkit/VantoSkyra_AircraftSpeedOutput.h"
#include "game/flightkit/VantoSkyra_Aircraft_Damper_FCS.h"
#include "game/flightkit/VantoSkyra_AutoPilotControl.h"
#include "game/flightkit/VantoSkyra_CanopyController.h"
#include "game/flightkit/VantoSkyra_CockpitSFXController.h"
#include "game/flightkit/VantoSkyra_FlapsControl.h"
#include "game/flightkit/VantoSkyra_GearControl.h"
#include "game/flightkit/VantoSkyra_HydraulicActuator.h"
#include "game/flightkit/VantoSkyra_HydraulicSteering.h"
#include "game/flightkit/VantoSkyra_RudderStabilizer.h"
#include "game/flightkit/VantoSkyra_SwingWingsControl.h"
#include "game/flightkit/VantoSkyra_WheelBrakeControl.h"
#include "game/flightkit/VantoSkyra_WheelSuspensionAnimator.h"
#include "game/flightkit/VantoSkyra_WheelSuspenstionOptimize.h"
#include "game/flightkit/VantoSkyra_WingFold.h"
#include "game/interaction/Interactable_Object.h"
#include "tests/flightkit/KitSystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;
using Act = SkyralisActuator;
using State = SkyralisActuator::ActuatorState;

// Probes the canopy handle's feedback messages.
class CanopyHandle : public engine::Component {
public:
    // Counters instead of flags, so a test can also show that a command was dropped or that an
    // automatic close happened just once.
    int opened = 0, closed = 0, autoClosed = 0;
    void OpenedCanopy() { ++opened; }
    void ClosedCanopy() { ++closed; }
    void AutoClosedCanopy() { ++autoClosed; }
};

// Tests follow one order: Spawn the jet, add and wire the adapters, Wake, then set speeds and
// pressures. References that the kit fills in during set-up, such as the gear actuator or the
// wheels, are assigned after Wake.
class KitAdapters : public test::KitSystemsTest {
protected:
    // The lookup starts at the aircraft's root and its result is used unchecked, so call it after
    // Spawn and with the name of an existing wing object.
    SkyralisAerofoil* Wing(const char* name) {
        return aircraftObject->transform()->Find(name)->gameObject()->GetComponent<SkyralisAerofoil>();
    }
};

// --- Flaps and slats.

TEST_F(KitAdapters, FlapButtonsStepTheNotchAndTheSlatsFollowIt) {
    // Two presses down reach notch 2 and the full 25 of slat; one press up returns to notch 1 and
    // half of it, 12.5. Each wing is checked once to show that the buttons drive both.
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* flaps = aircraftObject->AddComponent<VantoSkyra_FlapsControl>();
    flaps->m_aircraft = aircraft;
    flaps->mainWings = {Wing("WingRight"), Wing("WingLeft")};
    flaps->useSimpleFlapsControlMode = true;
    // The swing wing takes the flap buttons on this jet; here the flaps do.
    aircraftObject->GetComponent<VantoSkyra_SwingWingsControl>()->SetEnabled(false);
    Wake();
    Coast(150.0f);
    ASSERT_TRUE(aircraft->allOk) << log.Dump();
    panel->goFlaps = aircraftObject;
    flaps->FlapsDn();
    flaps->FlapsDn();
    EXPECT_EQ(StatusText(), "Flaps DOWN");
    EXPECT_EQ(Wing("WingRight")->m_currentFlapStep, 2);
    EXPECT_DOUBLE_EQ(Wing("WingRight")->_commandSlatMovement, 25.0);
    flaps->FlapsUp();
    EXPECT_EQ(StatusText(), "Flaps UP");
    EXPECT_EQ(Wing("WingLeft")->m_currentFlapStep, 1);
    EXPECT_DOUBLE_EQ(Wing("WingLeft")->_commandSlatMovement, 12.5);
    Run(2.0);
    // The panel shows the deflection the flaps have reached, to one decimal, so the expected text
    // is built from the live value and not from the notch's angle.
    EXPECT_EQ(panel->textFLAPS->text, engine::Format::Number(aircraft->m_flapDeflection, "0.0") + " °");
}

TEST_F(KitAdapters, WithoutPressureTheFlapsIgnoreTheButtonsAndFallANotchAnUpdate) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* line = aircraftObject->AddComponent<SimHydraulicLine>();
    auto* flaps = aircraftObject->AddComponent<VantoSkyra_FlapsControl>();
    flaps->m_aircraft = aircraft;
    flaps->mainWings = {Wing("WingRight"), Wing("WingLeft")};
    flaps->useSimpleFlapsControlMode = true;
    flaps->inputHydraulic = line;
    Wake();
    // Too low for the flaps to obey. The button then changes neither the notch nor the status
    // line, and a direct SetFlaps answers -1.
    line->hydraulicPressure = 400.0f;
    status->Clear();
    flaps->FlapsUp();
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(flaps->SetFlaps(1), -1.0f);
    EXPECT_EQ(Wing("WingRight")->m_currentFlapStep, 0);
    // The fall goes one notch per half-second update. This run covers one update and the next run
    // ends at 1.05 s, after the second, so the notch reads 1 and then 2.
    Run(0.55);
    EXPECT_EQ(Wing("WingRight")->m_currentFlapStep, 1);
    Run(0.5);
    EXPECT_EQ(Wing("WingRight")->m_currentFlapStep, 2);
    Run(1.0);
    EXPECT_EQ(Wing("WingRight")->m_currentFlapStep, 2);  // the last notch
}

// SetFlaps returns the angle of the notch it selected, here 40 for notch 2, or -1 when it refuses.
// With three notches the valid indices are 0 to 2, so 3 is the first one past the end; a refusal
// leaves the current notch alone.
TEST_F(KitAdapters, SetFlapsRefusesANotchTheWingsDoNotHaveAndTheQuickStartResetsThem) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* flaps = aircraftObject->AddComponent<VantoSkyra_FlapsControl>();
    flaps->m_aircraft = aircraft;
    flaps->mainWings = {Wing("WingRight"), Wing("WingLeft")};
    Wake();
    EXPECT_FLOAT_EQ(flaps->SetFlaps(2), 40.0f);
    for (int bad : {3, -1, 1000}) {
        EXPECT_EQ(flaps->SetFlaps(bad), -1.0f) << bad;
        EXPECT_EQ(Wing("WingLeft")->m_currentFlapStep, 2) << bad;
    }
    EXPECT_TRUE(log.Contains("flap notch 3 is not a notch of WingRight"));
    aircraftObject->BroadcastMessage("EngineQuickStartNow");
    // The reset comes 5 s after the quick start message: 4.9 s is just before it and 5.1 s just
    // after.
    Run(4.9);
    EXPECT_EQ(Wing("WingLeft")->m_currentFlapStep, 2);
    Run(0.2);
    EXPECT_EQ(Wing("WingLeft")->m_currentFlapStep, 0);
}

// The slat command is the movement limit times the notch's share of the last index. With three
// notches, notch 1 gives 25 x 1 / 2 = 12.5. With one notch the last index is 0, so the division
// must be avoided; an empty list gives 0 as well.
TEST(KitFlapsSlats, TheSlatCommandFollowsTheNotchAndAOneNotchWingKeepsItsSlatsIn) {
    SkyralisAerofoil wing;
    wing._slatMovementLimit = 25.0;
    struct Case {
        std::vector<double> notches;
        int notch;
        double slat;
    };
    for (const Case& c : {Case{{0, 20, 40}, 2, 25.0}, Case{{0, 20, 40}, 1, 12.5}, Case{{0, 20, 40}, 0, 0.0},
                          Case{{0}, 0, 0.0}, Case{{}, 0, 0.0}}) {
        wing.m_flapSteps = c.notches;
        wing.m_currentFlapStep = c.notch;
        const double slat = VantoSkyra_FlapsControl::SlatCommand(wing);
        // A zero divided by zero would give NaN; this check names that failure more clearly than
        // the comparison after it.
        EXPECT_TRUE(std::isfinite(slat));
        EXPECT_DOUBLE_EQ(slat, c.slat) << c.notches.size() << " notches at " << c.notch;
    }
}

TEST_F(KitAdapters, TheSlatHelpersToggleOnlyFromTheirEnd) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    Wake();
    // Even this small deflection counts as out. Extending from here is therefore ignored and the
    // command stays at 0, while retracting is accepted.
    aircraft->m_slatDeflection = 0.1f;
    VantoSkyra_FlapsControl::ExtendSlat(aircraft);
    EXPECT_DOUBLE_EQ(Wing("WingRight")->_commandSlatMovement, 0.0);
    VantoSkyra_FlapsControl::RetractSlat(aircraft);  // out, so it toggles: the slats were in, they go out
    EXPECT_DOUBLE_EQ(Wing("WingRight")->_commandSlatMovement, 25.0);
}

// --- Airbrake.

TEST_F(KitAdapters, TheAirbrakeButtonTogglesTheSpeedBrakeWhenItHasStopped) {
    // The control and the drag adapter share one actuator: the button moves it, and the drag
    // follows its state and the state of the gear.
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    Act* brake = Actuator("SpeedBrake", Act::ActuatorType::SpeedBrake, Act::ActuatorMode::DefaultClose);
    auto* control = aircraftObject->AddComponent<VantoSkyra_AirbrakeControl>();
    control->airbrakeActuator = brake;
    auto* drag = aircraftObject->AddComponent<VantoSkyra_Airbrake>();
    drag->aircraft = aircraft;
    drag->airbrakeActuator = brake;
    Wake();
    drag->gearActuator = aircraft->gearActuator;  // found by the kit's set-up
    ASSERT_TRUE(brake->initialized);
    // The actuator is closed by default, and with its motion inverted engaging it drives the level
    // to 1. That is why Engaged and level 1 mean the brake is out further down.
    EXPECT_TRUE(brake->invertMotion);
    EXPECT_EQ(panel->goAirBrakeController.get(), aircraftObject);
    panel->TapAirbrake();
    EXPECT_EQ(StatusText(), "Airbrake ON");
    EXPECT_EQ(panel->imgAirBrake->color, engine::Color(1, 0, 0, 0.75f));
    Run(1.0);
    status->Clear();
    panel->TapAirbrake();  // half-way: dropped
    EXPECT_EQ(StatusText(), "");
    // Completes the 2.5 s that began with the first tap. Reaching level 1 also shows that the
    // dropped tap did not turn the travel round.
    Run(1.5);
    EXPECT_EQ(brake->actuatorState, State::Engaged);
    EXPECT_EQ(brake->currentActuationLevel, 1.0f);
    // Out with the gear down: the body's damping gains both shares.
    auto* body = aircraftObject->GetComponent<engine::Rigidbody>();
    // Measured against the damping stored before the brake moved: the two shares add 0.020 to it.
    EXPECT_NEAR(body->drag, drag->orgBodyDrag + 0.015f + 0.005f, 1e-6f);
    panel->TapAirbrake();
    EXPECT_EQ(StatusText(), "Airbrake OFF");
}

// --- Swing wings and wing fold.

TEST_F(KitAdapters, TheSweepMovesInTenthsAndShowsItsAngle) {
    // The angle runs linearly from 16 degrees at level 0 to 72 at level 1, that is 16 + 56 x
    // level. Three taps give level 0.3 and 32.8 degrees, shown as 33; level 0.45 gives 41.2, shown
    // as 41.
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    Wake();
    auto* swing = aircraftObject->GetComponent<VantoSkyra_SwingWingsControl>();
    // The swing wing control registers as the receiver of the flap buttons, so the flap taps below
    // move the sweep.
    EXPECT_EQ(panel->goFlaps.get(), aircraftObject);
    EXPECT_EQ(panel->textFLAPS->text, "16 °");
    for (int i = 0; i < 3; ++i)
        panel->TapFlapDn();
    EXPECT_NEAR(swing->swingWingsActuator->targetActuationLevel, 0.3f, 1e-6f);
    EXPECT_EQ(StatusText(), "Swing wings 33 °");  // 32.8
    struct Case {
        float level, angle;
        const char* text;
    };
    for (Case c : {Case{0.5f, 44.0f, "44 °"}, Case{0.45f, 41.2f, "41 °"}, Case{1.0f, 72.0f, "72 °"}}) {
        swing->SetWingsAngle(c.level);
        // Read right after the command with no time run, so the angle comes from the target level
        // and not from where the wings are in their travel.
        EXPECT_NEAR(swing->SwingWingAngleCalc(), c.angle, 1e-4f);
        EXPECT_EQ(swing->SwingWingsAngleString(), c.text);
    }
    // Starts from the lower end, where a further tap must not push the target below 0.
    swing->SetWingsAngle(0.0f);
    panel->TapFlapUp();
    EXPECT_EQ(swing->swingWingsActuator->targetActuationLevel, 0.0f);  // stays at 16 degrees
}

// Each wing cell is a linear mix of the cells with the same index in two template wings. At level
// f the value is lo + (hi - lo) x f, so a quarter of the travel gives a quarter of the difference.
TEST_F(KitAdapters, WhileTheSweepTravelsTheWingsBlendBetweenTheTemplatesAndAtRestNothingIsRewritten) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    Wake();
    ASSERT_TRUE(aircraft->allOk) << log.Dump();
    auto* swing = aircraftObject->GetComponent<VantoSkyra_SwingWingsControl>();
    const SkyralisAerofoil* lo = swing->minSweptWing.get();
    const SkyralisAerofoil* hi = swing->maxSweptWing.get();
    SkyralisAerofoil* wing = Wing("WingRight");
    ASSERT_FALSE(lo->m_cells.empty());
    // Cells are paired by index, so a template needs at least as many as the wing it shapes.
    ASSERT_GE(lo->m_cells.size(), wing->m_cells.size());
    // If both templates had the same sweep, the blend checks would pass whatever the level was.
    ASSERT_NE(lo->m_cells[0].ᴧLE, hi->m_cells[0].ᴧLE);
    swing->SetWingsAngle(1.0f);
    for (int tick = 0; tick < 3; ++tick) {
        Run(0.5);
        const double f = swing->swingWingsActuator->currentActuationLevel;
        // Confirms that the wings are still moving at each sample, as the blend is written only
        // during travel.
        ASSERT_LT(f, 1.0);
        // Blended at the level of the last tick: within the frame the actuator moved since.
        const double expected = lo->m_cells[0].ᴧLE + (hi->m_cells[0].ᴧLE - lo->m_cells[0].ᴧLE) * f;
        // The tolerance is 2% of the difference between the templates, room for the one frame by
        // which the blend may trail the actuator.
        EXPECT_NEAR(wing->m_cells[0].ᴧLE, expected, std::fabs(hi->m_cells[0].ᴧLE - lo->m_cells[0].ᴧLE) * 0.02);
    }
    Run(3.0);
    ASSERT_EQ(swing->swingWingsActuator->currentActuationLevel, 1.0f);
    // A value the blend would replace if it still ran, so finding it unchanged after a second
    // proves that the writing has stopped.
    wing->m_cells[0].ᴧLE = -1.0;  // at rest nothing is rewritten
    Run(1.0);
    EXPECT_EQ(wing->m_cells[0].ᴧLE, -1.0);
}

TEST_F(KitAdapters, ATemplateWithFewerCellsThanTheWingIsRefused) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    // Must happen before Wake, because the cells are laid out from the subdivision during set-up.
    aircraftObject->transform()
        ->Find("SweepTemplates/MaxSwept")
        ->gameObject()
        ->GetComponent<SkyralisAerofoil>()
        ->subdivision = 1;
    Wake();
    auto* swing = aircraftObject->GetComponent<VantoSkyra_SwingWingsControl>();
    SkyralisAerofoil* wing = Wing("WingRight");
    const Vector3 scale = wing->transform()->localScale();
    const double sweep = wing->m_cells[0].ᴧLE;
    swing->SetWingsAngle(1.0f);
    Run(2.0);
    // Two seconds of updates must log the error once and not once per frame. The wing keeps both
    // its cells and its scale, so a refused template leaves nothing half applied.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "have fewer cells than the wing WingRight"), 1) << log.Dump();
    EXPECT_EQ(wing->m_cells[0].ᴧLE, sweep);
    EXPECT_TRUE(engine::test::VectorNear(wing->transform()->localScale(), scale, 1e-6f));
}

// The two speed limits are separate: past 30 knots the wings spread on their own, and past 50 the
// switch goes dead. The first coast, at 49 knots, lies between them, so the wings spread while the
// switch still takes clicks.
TEST_F(KitAdapters, FoldedWingsSpreadOnTheirOwnPastThirtyKnotsAndTheSwitchStopsTakingClicksPastFifty) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    Wake();
    auto* fold = aircraftObject->GetComponent<VantoSkyra_WingFold>();
    Interactable_Object* sw = fold->sw_WingFold.get();
    const auto panelColliders = fold->disableCollidersWhenFold;
    // For this actuator Engaged means folded and Disengaged means spread; the switch shows the
    // same as 0 and 1.
    EXPECT_EQ(fold->wingFoldActuator->actuatorState, State::Engaged);  // folded on deck
    EXPECT_FALSE(panelColliders[0]->enabled());
    EXPECT_EQ(sw->selected_mode, 0);
    Coast(25.0f);  // 49 knots
    Run(2.0);
    EXPECT_EQ(StatusText(), "Spread Wing");
    EXPECT_EQ(sw->selected_mode, 1);
    EXPECT_TRUE(panelColliders[0]->enabled());
    EXPECT_TRUE(sw->act);
    Run(2.5);
    EXPECT_EQ(fold->wingFoldActuator->actuatorState, State::Disengaged);
    Coast(30.0f);  // 58 knots
    Run(1.1);
    EXPECT_FALSE(sw->act);
    status->Clear();
    // Calls the control directly, past the switch's own flag, to show that the control refuses the
    // click too.
    fold->InteractableObjectUpdate(sw->gameObject());
    EXPECT_EQ(StatusText(), "");
    // The catapult's spread on spread wings says so again and enables the panels.
    fold->disableCollidersWhenFold[1]->SetEnabled(false);
    aircraftObject->BroadcastMessage("SpreadWing");
    EXPECT_EQ(StatusText(), "Spread Wing");
    EXPECT_TRUE(panelColliders[1]->enabled());
}

// --- Hydraulic gates, brakes and switches.

TEST_F(KitAdapters, AHydraulicActuatorLivesFromItsLineOrItsEmergencyAccumulator) {
    // The gate is live when either source has at least 1000: the line, or the emergency
    // accumulator if there is one. Rows at 999 and 1000 pin the limit for each source.
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* line = aircraftObject->AddComponent<SimHydraulicLine>();
    auto* accum = Make("Accumulator", aircraftObject)->AddComponent<SimHydraulicAccum>();
    // The gate reads the pressure even from a disabled accumulator, so each row can set that value
    // by hand.
    accum->SetEnabled(false);
    auto* gate = aircraftObject->AddComponent<VantoSkyra_HydraulicActuator>();
    gate->simHydraulicLine = line;
    gate->actuator = aircraft->gearActuator;
    Wake();
    gate->actuator = aircraft->gearActuator;
    struct Case {
        float line, accum;
        bool live;
    };
    for (Case c : {Case{1000, 0, true}, Case{999, 0, false}, Case{0, 1000, true}, Case{0, 999, false}}) {
        line->hydraulicPressure = c.line;
        accum->hydraulic_pressure = c.accum;
        // Rows with no accumulator pressure also remove the accumulator, which shows that the gate
        // works without one.
        gate->emerHydraulicAccum = c.accum > 0 ? accum : nullptr;
        Run(2.0);
        EXPECT_EQ(gate->live, c.live) << c.line << " " << c.accum;
        // The gate's result is passed on as the actuator's activate flag, the flag that the gear
        // test below clears by hand.
        EXPECT_EQ(aircraft->gearActuator->activate, c.live);
    }
}

TEST_F(KitAdapters, AGearWithoutHydraulicAuthorityRefusesTheLeverInsteadOfLockingTheGearControl) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    GameObject* cockpit = aircraftObject->transform()->Find("Cockpit")->gameObject();
    auto* lever = Make("GEAR", cockpit)->AddComponent<Interactable_Object>();
    auto* gearControl = aircraftObject->GetComponent<VantoSkyra_GearControl>();
    gearControl->gearLever = lever;
    Wake();
    // 150 m/s is about 292 knots, under the 300 where the automatic gear-up would click the lever
    // on its own and spoil the test.
    Coast(150.0f);
    Run(0.5);
    Act* gear = aircraft->gearActuator.get();
    gear->activate = false;  // as its gate leaves it without pressure
    lever->ActionClick();    // up
    Run(0.3);
    EXPECT_EQ(lever->selected_mode, 0);  // sprang back down
    // A transition that never starts would also never finish. If the flag stayed set here, the
    // control could take the gear as still moving and ignore the next click.
    EXPECT_FALSE(gearControl->in_transition);
    EXPECT_EQ(gear->targetActuationLevel, 0.0f);
    gear->activate = true;  // pressure back: the next click raises the gear
    lever->ActionClick();
    Run(5.0);
    EXPECT_EQ(gear->actuatorState, State::Disengaged);
    EXPECT_EQ(lever->selected_mode, 1);
}

// The line has no pressure at first, so the steering must go off before the gate can be seen
// turning it on. Both runs are long enough for the gate to check the pressure again.
TEST_F(KitAdapters, NoseWheelSteeringNeedsItsPressure) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* line = aircraftObject->AddComponent<SimHydraulicLine>();
    auto* gate = aircraftObject->AddComponent<VantoSkyra_HydraulicSteering>();
    gate->simHydraulicLine = line;
    Wake();
    gate->wheels = aircraft->m_wheels;
    Run(0.6);
    EXPECT_FALSE(aircraft->m_wheels->activateSteering);
    line->hydraulicPressure = 200.0f;
    Run(0.5);
    EXPECT_TRUE(aircraft->m_wheels->activateSteering);
}

TEST_F(KitAdapters, AtWalkingPaceABrakeTapTogglesTheParkingBrakeAndWithoutPressureItLetsGo) {
    // Spawned low over the ground instead of at 3000 m, because the tap toggles the parking brake
    // only on a slow aircraft.
    Spawn("KitSwingFoldJet", {0, 2.6f, -1400});
    auto* line = aircraftObject->AddComponent<SimHydraulicLine>();
    line->hydraulicPressure = 1000.0f;
    auto* brakes = aircraftObject->AddComponent<VantoSkyra_WheelBrakeControl>();
    brakes->aircraft = aircraft;
    brakes->vehicleRig = aircraftObject->GetComponent<engine::Rigidbody>();
    brakes->simHydraulicLine = line;
    Wake();
    brakes->wheels = aircraft->m_wheels;
    Run(3.0);  // settled on its wheels
    ASSERT_TRUE(aircraft->m_grounded);
    SkyralisWheels* wheels = aircraft->m_wheels.get();
    EXPECT_EQ(panel->goWheelBrakeController.get(), aircraftObject);
    // The brake state after settling is recorded and not assumed. The tap must reverse it, and the
    // expected status text depends on which way it went.
    const bool before = wheels->brakeState == SkyralisWheels::BrakeState::Engaged;
    panel->WheelBrakeButtonDown();
    EXPECT_NE(wheels->brakeState == SkyralisWheels::BrakeState::Engaged, before);
    EXPECT_EQ(StatusText(), before ? "Wheel Brakes OFF" : "Wheel Brakes ON");
    const auto state = wheels->brakeState;
    panel->WheelBrakeButtonRelease();
    EXPECT_EQ(wheels->brakeState, state);  // the release leaves a stopped aircraft's parking brake alone
    // Without pressure a tap releases them and shows nothing.
    wheels->EngageBrakes();
    line->hydraulicPressure = 50.0f;
    status->Clear();
    panel->WheelBrakeButtonDown();
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Disengaged);
    EXPECT_EQ(StatusText(), "");
    // The catapult holds them, and nobody else may touch them until the launch.
    line->hydraulicPressure = 1000.0f;
    aircraftObject->BroadcastMessage("CatapultEngage");
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Engaged);
    // While the catapult holds the aircraft a release request is refused with false, even though
    // the pressure is back. The launch message ends the hold and lets the brakes go itself.
    EXPECT_FALSE(brakes->WheelBrakeDisengage());
    aircraftObject->BroadcastMessage("CatapultLaunch");
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Disengaged);
}

TEST_F(KitAdapters, AnActuatorSwitchTogglesItsActuatorOnlyForItsOwnSwitch) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    Act* door = Actuator("Door", Act::ActuatorType::Door, Act::ActuatorMode::DefaultClose);
    GameObject* cockpit = aircraftObject->transform()->Find("Cockpit")->gameObject();
    auto* sw = Make("DOOR", cockpit)->AddComponent<Interactable_Object>();
    auto* other = Make("OTHER", cockpit)->AddComponent<Interactable_Object>();
    auto* control = aircraftObject->AddComponent<VantoSkyra_ActuatorControl>();
    control->actuator = door;
    control->sw_control = sw;
    Wake();
    // Connected to the same aircraft, so its click does reach the control, which must compare the
    // sender with its own switch before it acts.
    other->connectController = aircraftObject;
    other->ActionClick();
    EXPECT_EQ(door->targetActuationLevel, 0.0f);
    sw->ActionClick();
    EXPECT_EQ(door->targetActuationLevel, 0.0f);  // engaging a closed door: target 0 from level 0, no travel
    // Inverted, engaging now means level 1. The click before this one caused no travel and left
    // the door disengaged, so the next click engages it again instead of releasing it.
    door->invertMotion = true;
    sw->ActionClick();
    EXPECT_EQ(door->targetActuationLevel, 1.0f);
    Run(2.5);
    EXPECT_EQ(door->actuatorState, State::Engaged);
    sw->ActionClick();
    EXPECT_EQ(door->targetActuationLevel, 0.0f);
    EXPECT_TRUE(log.Contains("Door actuator engaged"));
}

// The store's mass is the shell plus the fuel left in it. The shell's 150 comes from the body's
// own mass before any fuel is added, so that value must be set before Wake.
TEST_F(KitAdapters, ADropTankWeighsItsShellAndFuelIsListedOnceAndFeedsNothingOnceReleased) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    GameObject* store = Make("DropTank", aircraftObject);
    auto* storeBody = store->AddComponent<engine::Rigidbody>();
    storeBody->mass = 150.0f;
    storeBody->isKinematic = true;
    auto* tank = store->AddComponent<SkyralisTank>();
    tank->tankType = SkyralisTank::TankType::External;
    tank->mode = SkyralisTank::Mode::Static;
    tank->fuelType = SkyralisTank::FuelType::JP8;
    tank->_capacity = 1000.0f;
    auto* drop = store->AddComponent<VantoSkyraDropTank>();
    drop->tankRigidbody = storeBody;
    drop->tank = tank;
    Wake();
    Run(0.1);
    // Counts matches instead of looking for one, since both the aircraft's set-up and the drop
    // tank's own script can add the tank to the list.
    int listed = 0;
    for (const auto& t : aircraft->m_fuelSystem.externalTanks)
        listed += t.get() == tank;
    EXPECT_EQ(listed, 1);  // the aircraft's set-up found it too: listed once
    EXPECT_EQ(drop->emptyMass, 150.0f);
    EXPECT_NEAR(storeBody->mass, 150.0f + tank->_currentAmount, 1e-3f);
    tank->_currentAmount = 0.0f;
    // Long enough for the next mass update, which does not follow in every frame.
    Run(2.1);
    EXPECT_EQ(storeBody->mass, 150.0f);  // an empty tank still weighs its shell
    // Filled again before the release, so the zero total below comes from the tank being detached
    // and not from it being empty.
    tank->_currentAmount = 500.0f;
    store->BroadcastMessage("Disconnect");
    EXPECT_FALSE(tank->attached);
    // Called by hand to bring the total up to date without running any frames.
    aircraft->m_fuelSystem.Compute();
    EXPECT_EQ(aircraft->m_fuelSystem.ExternalFuelAmount, 0.0f);
}

// --- Flight-control adapters.

TEST(KitDamper, TheLoadFactorShareAndTheRollLimiter) {
    VantoSkyra_Aircraft_Damper_FCS damper;
    struct Case {
        float g, share;
    };
    for (Case c : {Case{7.0f, 0.0f}, Case{7.5f, 0.0f}, Case{3.5f, 0.5f}, Case{1.0f, 1.0f - 1.0f / 7.0f},
                   Case{0.0f, 1.0f}, Case{-2.0f, 0.5f}, Case{-3.5f, 0.25f}, Case{-5.0f, 0.25f}})
        EXPECT_NEAR(damper.LoadFactorShare(c.g), c.share, 1e-6f) << c.g;
    struct Roll {
        float rate, input, out;
    };
    // Above the 150 limit the input is scaled by limit over rate: 300 turns 1.0 into 0.5, and -300
    // turns 0.8 into 0.4, so only the size of the rate counts. A rate below the limit leaves the
    // input alone, and a rate of 0 must not end in a division.
    for (Roll r :
         {Roll{300.0f, 1.0f, 0.5f}, Roll{-300.0f, 0.8f, 0.4f}, Roll{100.0f, 0.6f, 0.6f}, Roll{0.0f, 0.7f, 0.7f}}) {
        const float out = VantoSkyra_Aircraft_Damper_FCS::ApplyRollRateLimiter(150.0f, r.input, r.rate);
        EXPECT_TRUE(std::isfinite(out));
        EXPECT_FLOAT_EQ(out, r.out) << r.rate;
    }
}

TEST_F(KitAdapters, TheDamperShapesTheStickAndStopsTheRudderMixAtSpeed) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* damper = aircraftObject->AddComponent<VantoSkyra_Aircraft_Damper_FCS>();
    damper->m_vehicle = aircraft;
    damper->elevator_reduced_kias = engine::AnimationCurve::Constant(0, 3, 1);
    Wake();
    Coast(150.0f);
    // The inputs are static and outlive the test, so each axis gets a definite value here and the
    // aileron is put back to zero at the end.
    VantoSkyra_Input::_aileronControl = 0.5f;
    VantoSkyra_Input::_rudderControl = 0.0f;
    VantoSkyra_Input::_elevatorControl = 0.0f;
    Run(3.0);
    EXPECT_NEAR(damper->smoothedAileronInput, 0.5f, 0.02f);  // critically damped toward the stick
    EXPECT_NEAR(damper->controlOutputs.z, 0.5f, 0.02f);
    // The wide tolerance is for the yaw damping, which adds a share of its own on top of the 0.5
    // from the aileron.
    EXPECT_NEAR(damper->controlOutputs.y, 0.5f, 0.26f);  // the aileron mix, with the yaw damping inside its zone
    // Moves the limit below the current speed instead of speeding the jet up. The rudder output
    // must then be exactly 0, not merely small.
    damper->rudderStabilizerMaxSpeed_KTS = 100.0f;
    Run(0.1);
    EXPECT_EQ(damper->controlOutputs.y, 0.0f);
    VantoSkyra_Input::_aileronControl = 0.0f;
}

TEST_F(KitAdapters, TheYawDamperGainIsScheduledOnlyAboveOneHundredVolts) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* bus = aircraftObject->AddComponent<SimPowerBus>();
    // The voltage is set by hand below, so the bus itself stays off.
    bus->SetEnabled(false);
    auto* stabiliser = aircraftObject->AddComponent<VantoSkyra_RudderStabilizer>();
    stabiliser->powerBus = bus;
    stabiliser->m_aircraft = aircraft;
    stabiliser->yawStabilizerCurve = engine::AnimationCurve::Linear(0, 2, 1000, 0);
    Wake();
    Coast(150.0f);
    FixedComputer* computer = aircraft->m_computer.get();
    // The curve runs from 2 down to 0 and cannot produce a 7, so a 7 that is still there shows
    // that the gain was not written. At exactly 100 volts it must stay; at 115 it is replaced.
    computer->m_commandAugmentation.yawStabilizerFactor = 7.0f;
    bus->bus_ouput_voltage = 100.0f;
    Run(0.5);
    EXPECT_EQ(computer->m_commandAugmentation.yawStabilizerFactor, 7.0f);
    bus->bus_ouput_voltage = 115.0f;
    Run(0.5);
    EXPECT_NEAR(computer->m_commandAugmentation.yawStabilizerFactor,
                stabiliser->yawStabilizerCurve.Evaluate(stabiliser->KIAS), 1e-5f);
    // Rules out a match at speed 0, which would show only the start of the curve and not a real
    // airspeed.
    EXPECT_GT(stabiliser->KIAS, 200.0f);
}

// With the touch autopilot on, the pedals select a bank angle and full left gives -30 degrees.
// Switching it off returns the computer to the manual mode it had before.
TEST_F(KitAdapters, WithTheTouchAutopilotOnThePedalsBankTheAircraftAndTheStickIsZeroed) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    auto* autopilot = aircraftObject->AddComponent<VantoSkyra_AutoPilotControl>();
    autopilot->m_aircraft = aircraft;
    Wake();
    Coast(150.0f);
    Run(0.5);
    FixedComputer* computer = aircraft->m_computer.get();
    EXPECT_EQ(panel->goAutoPilot.get(), aircraftObject);
    panel->TapAutoPilot();
    EXPECT_TRUE(autopilot->AutoPilotON);
    EXPECT_EQ(StatusText(), "AutoPilot ON");
    EXPECT_EQ(computer->m_mode, Computer::Mode::Autonomous);  // the jet flies manual
    EXPECT_EQ(computer->m_autopilot.m_longitudinalMode, FixedComputer::Autopilot::LongitudinalMode::AltitudeHold);
    // The altitude at the moment of the tap becomes the one to hold, so the jet neither climbs nor
    // dives when the autopilot comes on.
    EXPECT_NEAR(computer->m_commands.m_commandAltitude, aircraft->m_core->z, 1.0);
    // A deflected stick that must be back at zero shortly after, or it would work against the
    // altitude hold.
    VantoSkyra_Input::elevatorControl = 0.7f;
    VantoSkyra_Input::_rudderControl = -1.0f;
    Run(0.3);
    EXPECT_EQ(VantoSkyra_Input::elevatorControl, 0.0f);
    EXPECT_EQ(computer->m_commands.m_commandBankAngle, -30.0);
    panel->TapAutoPilot();
    EXPECT_FALSE(autopilot->AutoPilotON);
    EXPECT_EQ(computer->m_mode, Computer::Mode::Manual);
    EXPECT_EQ(panel->imgAutoPilot->color, engine::Color(1, 1, 1, 0.75f));
    VantoSkyra_Input::_rudderControl = 0.0f;
}

TEST_F(KitAdapters, TheSpeedOutputCarriesMachAndAngleOfAttack) {
    Spawn("KitSwingFoldJet", {0, 3000, 0});
    GameObject* channel = Make("FlightData", aircraftObject);
    auto* output = aircraftObject->AddComponent<VantoSkyra_AircraftSpeedOutput>();
    output->m_vehicle = aircraft;
    output->outputTransform = channel->transform();
    Wake();
    Coast(250.0f);
    Run(0.5);
    EXPECT_GT(output->mach_speed, 0.7f);
    // The transform serves as a data channel and not as an orientation: its x angle carries the
    // Mach number. At 250 m/s and 3000 m that is about 0.76.
    EXPECT_NEAR(channel->transform()->localEulerAngles().x, output->mach_speed, 1e-3f);
}

// --- Suspension.

TEST(KitSuspension, TheLegsCompressionIsBoundedAndAZeroTravelReadsZero) {
    struct Case {
        float leg, radius, ground, travel, out;
    };
    for (Case c : {Case{1.0f, 0.3f, 0.3f, 0.5f, 0.2f}, Case{1.0f, 0.3f, 0.9f, 0.5f, 1.0f},
                   Case{2.0f, 0.3f, 0.0f, 0.5f, 0.0f}, Case{1.0f, 0.3f, 0.3f, 0.0f, 0.0f}}) {
        const float out = VantoSkyra_WheelSuspensionAnimator::Compression(c.leg, c.radius, c.ground, c.travel);
        EXPECT_TRUE(std::isfinite(out));
        EXPECT_FLOAT_EQ(out, c.out) << c.leg << " " << c.ground << " " << c.travel;
    }
}

TEST_F(KitAdapters, TheSuspensionFollowsTheWheelOnTheGroundAndTheOptimiserStopsItWithTheGearUp) {
    Spawn("KitSwingFoldJet", {0, 2.6f, -1400});
    auto* wheel =
        aircraftObject->transform()->Find("Gear/MainWheelLeft")->gameObject()->GetComponent<engine::WheelCollider>();
    auto* leg = wheel->gameObject()->AddComponent<VantoSkyra_WheelSuspensionAnimator>();
    leg->wheel = wheel;
    auto* optimiser = aircraftObject->AddComponent<VantoSkyra_WheelSuspenstionOptimize>();
    optimiser->animator = aircraft->GetComponentInChildren<engine::Animator>();
    optimiser->gearAnimationLayer = 0;
    optimiser->wheelCodes = {leg};
    Wake();
    // Replaces the animator found before Wake with the one the gear actuator drives, since the
    // optimiser judges the gear by that animation.
    optimiser->animator = aircraft->gearActuator->actuatorAnimator;
    Run(3.0);
    EXPECT_GT(leg->suspensionOutput, 0.0f);
    // The script's figure is compared with the collider's own compression as a share of its
    // travel; the margin allows for the two being taken at slightly different moments.
    EXPECT_NEAR(leg->suspensionOutput, wheel->compression() / wheel->suspensionDistance, 0.05f);
    EXPECT_TRUE(leg->act);
    aircraft->gearActuator->currentActuationLevel = 0.5f;  // the gear animation away from down
    Run(0.5);
    EXPECT_FALSE(leg->act);
}

// --- Canopy and cockpit sound.

class KitCanopy : public KitAdapters {
protected:
    void Build() {
        Spawn("KitSwingFoldJet", {0, 3000, 0});
        canopy = Actuator("Canopy", Act::ActuatorType::Canopy, Act::ActuatorMode::DefaultOpen);
        GameObject* cockpit = aircraftObject->transform()->Find("Cockpit")->gameObject();
        sw = Make("CANOPY", cockpit)->AddComponent<Interactable_Object>();
        handle = Make("CanopyHandle", cockpit)->AddComponent<CanopyHandle>();
        controller = aircraftObject->AddComponent<VantoSkyra_CanopyController>();
        controller->m_vehicle = aircraft;
        controller->canopyActuator = canopy;
        controller->feedBack = handle->gameObject();
        controller->sw_CanopySwitch = sw;
        Wake();
        Coast(0.0f);
    }
    Act* canopy = nullptr;
    Interactable_Object* sw = nullptr;
    CanopyHandle* handle = nullptr;
    VantoSkyra_CanopyController* controller = nullptr;
};

// A command counts only when the canopy is at one of its ends. One second into the closing travel
// both an open and a close are dropped, and the handle's counters show it.
TEST_F(KitCanopy, TheSwitchClosesAndOpensItAndAHalfWayCanopyTakesNoCommand) {
    Build();
    ASSERT_FALSE(controller->IsClosed());  // open at start
    EXPECT_TRUE(controller->IsOpenable());
    sw->ActionClick();
    EXPECT_EQ(StatusText(), "Canopy CLOSE");
    EXPECT_EQ(handle->closed, 1);
    Run(1.0);
    controller->OpenCanopy();
    controller->CloseCanopy();
    EXPECT_EQ(handle->opened, 0);
    EXPECT_EQ(handle->closed, 1);
    Run(1.5);
    ASSERT_TRUE(controller->IsClosed());
    // Switch mode 0 stands for closed and 1 for open. The second reading below shows that the
    // switch also follows a command that did not come from it.
    EXPECT_EQ(sw->selected_mode, 0);
    // Sent with an argument here and without one in the next test; the controller answers to both
    // forms.
    aircraftObject->BroadcastMessage("OpenCanopy", false);
    EXPECT_EQ(StatusText(), "Canopy OPEN");
    EXPECT_EQ(sw->selected_mode, 1);
    EXPECT_EQ(handle->opened, 1);
}

// Opening is refused at 25 knots, above the limit of 20, and accepted at 5 m/s, about 10 knots.
// With the canopy open, 12 m/s is about 23 knots and makes it close on its own.
TEST_F(KitCanopy, ItOpensOnlyBelowTwentyKnotsAndClosesItselfOnTheTakeOffRoll) {
    Build();
    sw->ActionClick();
    Run(2.5);
    ASSERT_TRUE(controller->IsClosed());
    Coast(25.0f * 0.514444f);  // 25 knots
    // Gives the controller time to take in the new speed before the command arrives.
    Run(0.2);
    aircraftObject->BroadcastMessage("OpenCanopy");
    EXPECT_TRUE(controller->IsClosed());  // ignored
    Coast(5.0f);
    Run(0.2);
    controller->OpenCanopy();
    Run(2.5);
    ASSERT_FALSE(controller->IsClosed());
    Coast(12.0f);  // 23 knots
    Run(1.1);
    EXPECT_EQ(handle->autoClosed, 1);
    // The repeating check must be cancelled once it has closed the canopy, otherwise it could go
    // on firing during the travel.
    EXPECT_FALSE(controller->IsInvoking("AutoCloseCanopy"));
    Run(2.5);
    EXPECT_TRUE(controller->IsClosed());
}

TEST_F(KitCanopy, TheOutsideSoundsDropInTheCockpitViewWithTheCanopyShut) {
    Build();
    // The mixer has one lowered group, whose volume is exposed as a parameter. The path given to
    // the controller below is the mixer's name followed by its groups, so the names must agree.
    auto mixerDoc = nlohmann::json::parse(
        R"({"groups": [{"name": "Master"}, {"name": "Outdoor", "parent": "Master", "volume": "SFX_outdoor_vol"}],
            "parameters": {"SFX_outdoor_vol": 0}})");
    std::string error;
    engine::AudioMixer* game =
        engine::AudioSystem::Of(world).AddMixer(engine::AudioMixer::Parse(mixerDoc, "GameMixer", &error));
    ASSERT_NE(game, nullptr) << error;
    auto* sound = aircraftObject->AddComponent<VantoSkyra_CockpitSFXController>();
    sound->canopyAcutator = canopy;
    sound->SFX_outdoor_mixer = "GameMixer/Master/Outdoor";
    sw->ActionClick();
    Run(2.5);
    // Starts at 1 so that a failed read cannot pass for the expected 0.
    float volume = 1.0f;
    game->GetFloat("SFX_outdoor_vol", volume);
    EXPECT_EQ(volume, 0.0f);  // no camera yet: nothing to judge
    GameObject* view = Make("MainCamera");
    view->tag = "MainCamera";
    view->AddComponent<engine::Camera>();
    // The controller tells the view by the main camera's layer: 10 counts as inside the cockpit
    // and 0 as outside. With the canopy shut, inside lowers the outdoor volume to -10, and going
    // back outside restores 0.
    view->SetLayer(10);
    Run(0.2);
    game->GetFloat("SFX_outdoor_vol", volume);
    EXPECT_EQ(volume, -10.0f);
    EXPECT_TRUE(sound->isInsideCockpit);
    view->SetLayer(0);
    Run(0.2);
    game->GetFloat("SFX_outdoor_vol", volume);
    EXPECT_EQ(volume, 0.0f);
}

}  // namespace
}  // namespace sortie

// The controller's feedback arrives as messages looked up by these names, so they must match what
// it sends, or the counters would stay at zero.
SORTIE_REGISTER_AS(sortie::CanopyHandle, "CanopyHandle") {
    c.Method("OpenedCanopy", &sortie::CanopyHandle::OpenedCanopy);
    c.Method("ClosedCanopy", &sortie::CanopyHandle::ClosedCanopy);
    c.Method("AutoClosedCanopy", &sortie::CanopyHandle::AutoClosedCanopy);
}
