/*
 * Builds small hydraulic networks on a test aircraft and checks how pressure passes from engine
 * RPM through pumps, lines, joins, valves and accumulators to the gates that set each consumer's
 * act flag. A test wires the components through their fields, calls Activate, then writes an RPM,
 * a pressure or a switch position and lets simulated time pass with Run. The wait is needed
 * because components work on ticks of up to half a second, so a change takes about one tick per
 * stage to travel downstream. The shared state is the line's hydraulicPressure, which a test
 * writes directly when no pump would overwrite it. Switch clicks act at once, so their effects are
 * read without a Run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Register.h"
#include "game/aircraft/flaps/SimAutoAirBrake.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/gear/WheelBrake.h"
#include "game/aircraft/gear/WheelColliderSteering.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLG.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/aircraft/hydraulics/SimHydraulicLineDualInput.h"
#include "game/aircraft/hydraulics/SimHydraulicONOFF.h"
#include "game/aircraft/hydraulics/SimHydraulicPump.h"
#include "game/aircraft/hydraulics/SimHydraulicSPD_BRK.h"
#include "game/aircraft/hydraulics/SimHydraulicSteering.h"
#include "game/aircraft/hydraulics/SimHydraulicValve.h"
#include "game/aircraft/hydraulics/SimHydraulicWheelBrake.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace test {

// Notes every "ToggleGear" the gear hears; the gear itself runs the sequence.
class GearSequenceProbe : public engine::Component {
public:
    // The flag becomes part of the text, and the journal puts the object's name in front, so a
    // normal toggle on the gear is counted as "Gear.ToggleGear(normal)". Changing either word here
    // breaks those exact matches.
    void ToggleGear(bool fast) {
        engine::test::Journal::Note(this, std::string("ToggleGear(") + (fast ? "fast" : "normal") + ")");
    }
};

}  // namespace test

namespace {

using engine::GameObject;

// An aircraft with hydraulic system A: two kit engines' pumps into a dual-input line, and every gated consumer.
class Hydraulics : public test::SystemsTest {
protected:
    SimHydraulicLine* Line(const char* name) { return Add<SimHydraulicLine>(name); }
    // Passing null for the engine leaves the turbofan field empty; a test can then set simEngine
    // and simEngine2 instead, or leave the pump with no engine.
    SimHydraulicPump* Pump(const char* name, SkyralisTurbofan* engine, SimHydraulicLine* line) {
        auto* pump = Add<SimHydraulicPump>(name);
        pump->turboFanEngine1 = engine;
        pump->output_HydraulicLine = line;
        return pump;
    }
    // Only the input is wired. The output stays unassigned until a test sets it, and the gates see
    // this accumulator only if their own accumulator field is pointed at it.
    SimHydraulicAccum* Accumulator(SimHydraulicLine* input) {
        auto* accum = Add<SimHydraulicAccum>("Accumulator");
        accum->inputHydraulic = input;
        return accum;
    }

    // The gated consumers on one line.
    void Consumers(SimHydraulicLine* line) {
        // Call this before Activate, once per test. A null line is accepted and handed to each
        // gate as it is, which lets a test check a gate without a supply.
        gear = Add<SimLandingGear>("Gear");
        // The probe must sit on the gear's own object, so that a message sent there reaches the
        // probe as well as the gear.
        gear->gameObject()->AddComponent<test::GearSequenceProbe>();
        lever = Switch("GEAR LEVER");
        gearGate = Add<SimHydraulicLG>("GearGate");
        gearGate->simHydraulicLine = line;
        gearGate->simLandingGear = gear;
        gearGate->sw_level_landing_gear = lever;

        airbrake = Add<SimAutoAirBrake>("Airbrake");
        auto* airbrakeGate = Add<SimHydraulicSPD_BRK>("AirbrakeGate");
        airbrakeGate->hydraulicLine = line;
        airbrakeGate->simAutoAirBrake = airbrake;

        steering = Add<WheelColliderSteering>("NoseWheel");
        steeringGate = Add<SimHydraulicSteering>("SteeringGate");
        steeringGate->simHydraulicLine = line;
        steeringGate->simSteering = steering;

        leftBrake = Add<WheelBrake>("LeftBrake");
        rightBrake = Add<WheelBrake>("RightBrake");
        brakeGate = Add<SimHydraulicWheelBrake>("BrakeGate");
        brakeGate->simHydraulicLine = line;
        // One gate serves both brakes, so the left and right act flags are expected to change
        // together.
        brakeGate->wheelBrakes = {leftBrake, rightBrake};
    }

    // These stay null until Consumers has run; tests that build only pumps, valves or lines must
    // not read them.
    SimLandingGear* gear = nullptr;
    Interactable_Object* lever = nullptr;
    SimHydraulicLG* gearGate = nullptr;
    SimAutoAirBrake* airbrake = nullptr;
    WheelColliderSteering* steering = nullptr;
    SimHydraulicSteering* steeringGate = nullptr;
    WheelBrake* leftBrake = nullptr;
    WheelBrake* rightBrake = nullptr;
    SimHydraulicWheelBrake* brakeGate = nullptr;
};

// Below the rated RPM the pressure is 1000 x (rpm / minRPM)^4. With minRPM 100, 50 RPM gives 1000
// x 0.5^4 = 62.5 and 25 RPM gives 3.90625; from 100 RPM upward the result is capped at 1000.
TEST_F(Hydraulics, APumpGivesFullPressureFromItsRatedRpmAndTheFourthPowerBelow) {
    SkyralisTurbofan* fan = KitEngine();
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicPump* pump = Pump("Pump", fan, line);
    Activate();
    EXPECT_EQ(pump->minRPM, 100.0f);  // a kit engine's idle with functional RPM 1000 and idle 10 %
    struct Case {
        float rpm, pressure;
    } cases[] = {{0.0f, 0.0f}, {25.0f, 3.90625f}, {50.0f, 62.5f}, {100.0f, 1000.0f}, {270.0f, 1000.0f}};
    for (const Case& c : cases) {
        fan->core.coreRPM = c.rpm;
        // Half a second is enough for one pump tick, which is all that is needed because the line
        // is written by the pump itself.
        Run(0.5);
        EXPECT_NEAR(line->hydraulicPressure, c.pressure, 1e-3f) << c.rpm << " RPM";
        // Exact equality holds here because the pump writes to the line the same value it keeps,
        // while the comparison with the table needs a tolerance for rounding.
        EXPECT_EQ(pump->currentHydPress, line->hydraulicPressure);
        EXPECT_EQ(pump->rpm, c.rpm);
    }
}

// The rating comes from the engine's idle, here 1000 RPM, so 500 RPM is half of it and gives 62.5.
// One engine at 500 and the other stopped still gives 62.5; a mean of 250 RPM would give only
// about 3.9.
TEST_F(Hydraulics, AnOwnEnginePumpIsRatedAtItsIdleAndTakesTheFasterOfTwo) {
    SimTurbineEngine* left = OwnEngine("Left");
    SimTurbineEngine* right = OwnEngine("Right");
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicPump* pump = Pump("Pump", nullptr, line);
    pump->simEngine = left;
    pump->simEngine2 = right;
    Activate();
    EXPECT_EQ(pump->minRPM, 1000.0f);
    struct Case {
        float left, right, pressure;
    } cases[] = {{500.0f, 0.0f, 62.5f}, {0.0f, 500.0f, 62.5f}, {1000.0f, 0.0f, 1000.0f}, {3000.0f, 750.0f, 1000.0f}};
    for (const Case& c : cases) {
        left->engineRPM = c.left;
        right->engineRPM = c.right;
        Run(0.5);
        EXPECT_NEAR(line->hydraulicPressure, c.pressure, 1e-3f) << c.left << " and " << c.right << " RPM";
    }
}

TEST_F(Hydraulics, APumpWithoutAnEngineGivesNothing) {
    SimHydraulicLine* line = Line("SystemA");
    // The line starts with pressure so the test can tell a pump that writes zero from one that
    // merely leaves the line alone.
    line->hydraulicPressure = 300.0f;
    Pump("Pump", nullptr, line);
    Activate();
    Run(0.6);
    EXPECT_EQ(line->hydraulicPressure, 0.0f);
}

// One pump at 1000 and one at 0 give (1000 + 0) / 2 = 500. That sits exactly on the steering and
// airbrake limits, where one comparison includes 500 and the other does not.
TEST_F(Hydraulics, ADualLineIsTheMeanSoOneStoppedPumpOpensOnlyTheLowGates) {
    SkyralisTurbofan* left = KitEngine("LeftEngine");
    SkyralisTurbofan* right = KitEngine("RightEngine");
    SimHydraulicLine* a = Line("LeftLine");
    SimHydraulicLine* b = Line("RightLine");
    SimHydraulicLine* joined = Line("Joined");
    Pump("LeftPump", left, a);
    Pump("RightPump", right, b);
    auto* dual = Add<SimHydraulicLineDualInput>("Dual");
    dual->inputHydraulic_1 = a;
    dual->inputHydraulic_2 = b;
    dual->outputHydraulic = joined;
    Consumers(joined);
    Activate();
    left->core.coreRPM = 100.0f;
    right->core.coreRPM = 0.0f;
    Run(1.6);  // pump, dual line, gate: up to half a second each
    EXPECT_EQ(joined->hydraulicPressure, 500.0f);
    EXPECT_EQ(dual->hydraulic_pressure, 500.0f);
    EXPECT_FALSE(gear->act);      // 1000, at or above
    EXPECT_FALSE(airbrake->act);  // 500, strictly above
    EXPECT_TRUE(steering->act);   // 500, at or above
    EXPECT_TRUE(leftBrake->act);  // 200, at or above
    EXPECT_TRUE(rightBrake->act);

    // With both pumps at their rated RPM the mean rises to 1000, which opens the two gates that
    // 500 left closed.
    right->core.coreRPM = 100.0f;
    Run(1.6);
    EXPECT_EQ(joined->hydraulicPressure, 1000.0f);
    EXPECT_TRUE(gear->act);
    EXPECT_TRUE(airbrake->act);
}

// No pump is attached, so the line keeps whatever the test writes. The rows walk down through each
// limit and just past it: 1000 and 999 for the gear, 500.5 and 500 for the airbrake, 500 and 499
// for the steering, 200 and 199 for the brakes.
TEST_F(Hydraulics, EachGateHasItsOwnThreshold) {
    SimHydraulicLine* line = Line("SystemA");
    Consumers(line);
    Activate();
    struct Case {
        float pressure;
        bool gear, airbrake, steering, brakes;
    } cases[] = {
        {1000.0f, true, true, true, true},    {999.0f, false, true, true, true},   {500.5f, false, true, true, true},
        {500.0f, false, false, true, true},   {499.0f, false, false, false, true}, {200.0f, false, false, false, true},
        {199.0f, false, false, false, false}, {0.0f, false, false, false, false},
    };
    for (const Case& c : cases) {
        line->hydraulicPressure = c.pressure;
        // One gate tick is enough, since the pressure is already on the line the gates read.
        Run(0.5);
        EXPECT_EQ(gear->act, c.gear) << c.pressure;
        EXPECT_EQ(airbrake->act, c.airbrake) << c.pressure;
        EXPECT_EQ(steering->act, c.steering) << c.pressure;
        EXPECT_EQ(leftBrake->act, c.brakes) << c.pressure;
        EXPECT_EQ(rightBrake->act, c.brakes) << c.pressure;
    }
}

TEST_F(Hydraulics, AColdAircraftLosesItsAuthorityHalfASecondAfterTheGatesStart) {
    SkyralisTurbofan* fan = KitEngine();
    SimHydraulicLine* line = Line("SystemA");
    Pump("Pump", fan, line);
    Consumers(line);
    Activate();
    EXPECT_TRUE(gear->act);  // the consumers' own default until the first tick
    EXPECT_TRUE(leftBrake->act);
    // The first gate tick finds an unpressurised line and clears the flags that were true by
    // default. Code that reads act before this moment sees authority the aircraft does not really
    // have.
    Run(0.5);
    EXPECT_FALSE(gear->act);
    EXPECT_FALSE(airbrake->act);
    EXPECT_FALSE(steering->act);
    EXPECT_FALSE(leftBrake->act);

    // The engine reaches idle: full pressure within half a second, the gates open within the next half.
    fan->core.coreRPM = 100.0f;
    Run(0.5);
    EXPECT_EQ(line->hydraulicPressure, 1000.0f);
    Run(0.5);
    EXPECT_TRUE(gear->act);
    EXPECT_TRUE(airbrake->act);
    EXPECT_TRUE(steering->act);
    EXPECT_TRUE(leftBrake->act);
    // Losing and regaining pressure is normal operation, so the whole cycle must pass without an
    // error in the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

// With no line to read, the gate leaves act at its default of true instead of treating the gap as
// zero pressure. Two seconds covers several gate ticks, so a late withdrawal would show.
TEST_F(Hydraulics, AGearGateWithoutALineNeverTakesTheGearsAuthority) {
    Consumers(nullptr);
    Activate();
    Run(2.0);
    EXPECT_TRUE(gear->act);
}

TEST_F(Hydraulics, TheGearLeverFollowsTheGearWhileItHasAuthority) {
    SimHydraulicLine* line = Line("SystemA");
    Consumers(line);
    Activate();
    line->hydraulicPressure = 1000.0f;
    Run(0.5);
    EXPECT_EQ(lever->selected_mode, 1);  // down
    // The field is written directly, with no toggle and no click, so the lever can only move
    // because the gate copies the gear's position on its tick.
    gear->gearDown = false;
    Run(0.5);
    EXPECT_EQ(lever->selected_mode, 0);
    line->hydraulicPressure = 0.0f;
    // Gear and lever now disagree on purpose: the gear says down, the lever still shows 0. A gate
    // that kept copying without pressure would move the lever to 1.
    gear->gearDown = true;
    Run(0.5);
    EXPECT_EQ(lever->selected_mode, 0);  // without pressure the lever stays where it is
}

TEST_F(Hydraulics, TheGearLeverMovesTheGearOnlyWithPressure) {
    SimHydraulicLine* line = Line("SystemA");
    Consumers(line);
    Activate();
    // This tick is needed: act is true by default, and until the gate has seen the empty line the
    // click below would still reach the gear.
    Run(0.5);
    lever->ActionClick();
    EXPECT_EQ(journal.Count("Gear.ToggleGear(normal)"), 0);
    line->hydraulicPressure = 1000.0f;
    // The gate gives the gear its authority back and sets the lever to match the gear, which is
    // down, so the next click asks for a raise.
    Run(0.5);
    lever->ActionClick();
    EXPECT_EQ(journal.Count("Gear.ToggleGear(normal)"), 1);
    EXPECT_FALSE(gear->gearDown);
}

TEST_F(Hydraulics, AChargedAccumulatorLowersTheGearOnceWithoutPressure) {
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicAccum* accum = Accumulator(line);
    Consumers(line);
    Interactable_Object* emergency = Switch("EMER GEAR");
    gearGate->emerHydraulicAccum = accum;
    gearGate->sw_emer_landing_gear = emergency;
    Activate();
    // Pressurised once, with the gear raised; then every pump stops.
    line->hydraulicPressure = 1000.0f;
    // One tick does two jobs: it charges the accumulator to 1000 and opens the gear gate, so the
    // lever click can raise the gear.
    Run(0.5);
    lever->ActionClick();
    ASSERT_FALSE(gear->gearDown);
    line->hydraulicPressure = 0.0f;
    Run(4.0);                                       // the raise (3.33 s) has ended
    EXPECT_EQ(accum->hydraulic_pressure, 1000.0f);  // the charge never falls by itself
    EXPECT_FALSE(gear->act);
    // The raise was also a normal toggle; clearing the journal leaves only the emergency lowering
    // to be counted.
    journal.Clear();

    emergency->ActionClick();  // to 1
    EXPECT_EQ(journal.Count("Gear.ToggleGear(normal)"), 1);
    EXPECT_TRUE(gear->gearDown);
    EXPECT_FALSE(gear->act);  // the authority was lent for the one sequence only
    EXPECT_EQ(accum->hydraulic_pressure, 0.0f);

    // A second attempt finds no charge: it falls back to the lever, which does nothing without pressure.
    emergency->ActionClick();
    // The switch already stood at 1, so it has to leave that position and be selected again. The
    // count stays at 1 because the first lowering emptied the accumulator.
    emergency->ActionClick();
    EXPECT_EQ(journal.Count("Gear.ToggleGear(normal)"), 1);
}

// The gate sends no toggle, since that would raise a gear that is already down, yet the charge
// still drops to zero. The emergency supply is therefore good for one selection, whether or not
// the gear moves.
TEST_F(Hydraulics, AnEmergencyLoweringOfAGearAlreadyDownStillSpendsTheCharge) {
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicAccum* accum = Accumulator(line);
    Consumers(line);
    Interactable_Object* emergency = Switch("EMER GEAR");
    gearGate->emerHydraulicAccum = accum;
    gearGate->sw_emer_landing_gear = emergency;
    // The charge is written straight into the accumulator while the line stays at zero, so no pump
    // or earlier tick is needed.
    accum->hydraulic_pressure = 1000.0f;
    Activate();
    emergency->ActionClick();
    EXPECT_EQ(journal.Count("Gear.ToggleGear(normal)"), 0);
    EXPECT_EQ(accum->hydraulic_pressure, 0.0f);
}

// The line has no pressure throughout, so an act flag that is true here can only come from the
// accumulator. Unlike the emergency gear lowering, these two gates read the charge without
// spending it.
TEST_F(Hydraulics, EmergencySteeringAndBrakesRunFromTheAccumulatorWithoutDrawingIt) {
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicAccum* accum = Accumulator(line);
    Consumers(line);
    Interactable_Object* steerSwitch = Switch("EMER STEER", 3);
    Interactable_Object* brakeSwitch = Switch("EMER BRAKE", 3);
    steeringGate->simHydraulicAccum = accum;
    steeringGate->switch_emerg_steering = steerSwitch;
    // Steering is told to answer to position 2, while the brake gate keeps its default, position
    // 1. That is why the row with both switches at 1 gives brakes only and the row with both at 2
    // gives steering only.
    steeringGate->switch_emerg_selected_mode = 2;
    brakeGate->simHydraulicAccum = accum;
    brakeGate->switch_emerg_wheel_brake = brakeSwitch;
    accum->hydraulic_pressure = 1000.0f;
    Activate();
    // Neither switch was connected by the test: on activation each gate enters its own object as
    // the receiver of its switch's messages.
    EXPECT_EQ(steerSwitch->connectController.get(), steeringGate->gameObject());
    EXPECT_EQ(brakeSwitch->connectController.get(), brakeGate->gameObject());
    struct Case {
        int steerMode, brakeMode;
        bool steering, brakes;
    } cases[] = {{0, 0, false, false}, {1, 1, false, true}, {2, 2, true, false}};
    for (const Case& c : cases) {
        steerSwitch->UpdateRender(c.steerMode);  // read on each tick, no click needed
        brakeSwitch->UpdateRender(c.brakeMode);
        Run(0.5);
        EXPECT_EQ(steering->act, c.steering) << c.steerMode;
        EXPECT_EQ(leftBrake->act, c.brakes) << c.brakeMode;
    }
    EXPECT_EQ(accum->hydraulic_pressure, 1000.0f);
}

// The charge keeps the highest pressure seen: 600 is stored, and when the line falls to 400 the
// output still gets 600.
TEST_F(Hydraulics, AnAccumulatorFeedsItsOutputFromItsCharge) {
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicLine* backup = Line("Backup");
    SimHydraulicAccum* accum = Accumulator(line);
    accum->outputHydraulic = backup;
    Activate();
    line->hydraulicPressure = 600.0f;
    Run(0.5);
    line->hydraulicPressure = 400.0f;
    Run(0.5);
    EXPECT_EQ(accum->hydraulic_pressure, 600.0f);
    EXPECT_EQ(backup->hydraulicPressure, 600.0f);
    accum->hydraulic_pressure = -100.0f;  // a canopy drew it below zero
    Run(0.5);
    // A charge of -100 is below the line's 400, so the backup line receives 400 and not the
    // negative value.
    EXPECT_EQ(backup->hydraulicPressure, 400.0f);
}

TEST_F(Hydraulics, AClosedValveBleedsItsOutputTowardZeroAndAnOpenOnePassesTheLine) {
    SimHydraulicLine* in = Line("SystemA");
    SimHydraulicLine* out = Line("Utility");
    Interactable_Object* sw = Switch("HYD VALVE", 3);
    auto* valve = Add<SimHydraulicValve>("Valve");
    valve->in_hydraulicLine = in;
    valve->out_hydraulicLine = out;
    valve->sw_control = sw;
    in->hydraulicPressure = 1000.0f;
    // Both sides start equal, so a fall on the output must come from the closed valve and not from
    // the supply.
    out->hydraulicPressure = 1000.0f;
    Activate();
    float last = out->hydraulicPressure;
    for (int tick = 0; tick < 40; ++tick) {
        Run(0.5);
        // The check is strict on each tick: a bleed that stalls or skips a tick stops the test.
        // Forty ticks at 59/60 leave about 1000 x 0.51 = 510, inside the range tested below.
        ASSERT_LT(out->hydraulicPressure, last) << "tick " << tick;
        last = out->hydraulicPressure;
    }
    // About 1/60 of the rest bleeds each tick: still well above zero after 20 s.
    EXPECT_GT(out->hydraulicPressure, 400.0f);
    EXPECT_LT(out->hydraulicPressure, 600.0f);

    sw->ActionClick();  // to 1: open
    // The click sets valve_on at once, but the pressure passes only on the valve's next tick,
    // hence the Run before the output is read.
    EXPECT_TRUE(valve->valve_on);
    Run(0.5);
    EXPECT_EQ(out->hydraulicPressure, 1000.0f);
    sw->ActionClick();  // to 2: closed again
    EXPECT_FALSE(valve->valve_on);
}

TEST_F(Hydraulics, AValveHearsAnySwitchMessage) {
    SimHydraulicLine* in = Line("SystemA");
    SimHydraulicLine* out = Line("Utility");
    Interactable_Object* sw = Switch("HYD VALVE");
    Interactable_Object* other = Switch("OTHER");
    auto* valve = Add<SimHydraulicValve>("Valve");
    valve->in_hydraulicLine = in;
    valve->out_hydraulicLine = out;
    valve->sw_control = sw;
    Activate();
    sw->UpdateRender(1);
    // The second switch is pointed at the valve by hand. Its click opens the valve although it is
    // not the valve's sw_control, so another switch must not be connected to a valve's object by
    // accident.
    other->connectController = valve->gameObject();
    other->ActionClick();
    EXPECT_TRUE(valve->valve_on);
}

TEST_F(Hydraulics, APressureLampShowsFromTheLineOrTheAccumulatorAtOnce) {
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicAccum* accum = Accumulator(line);
    // Disabled so that it cannot charge itself from the line at 1000; the value written near the
    // end is then its only charge.
    accum->SetEnabled(false);
    GameObject* lamp = Node("HydLamp");
    auto* gate = Add<SimHydraulicONOFF>("LampGate");
    gate->simHydraulicLine = line;
    gate->controlledObject = lamp;
    Activate();
    Step();  // the first check runs on the frame after the gate starts
    EXPECT_FALSE(lamp->activeSelf());
    line->hydraulicPressure = 1000.0f;
    Run(0.5);
    EXPECT_TRUE(lamp->activeSelf());
    line->hydraulicPressure = 999.0f;
    Run(0.5);
    EXPECT_FALSE(lamp->activeSelf());
    // The line stays at 999, just under the limit, so the lamp can light again only through the
    // accumulator.
    gate->emerHydraulicAccum = accum;
    accum->hydraulic_pressure = 1000.0f;
    Run(0.5);
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(Hydraulics, ADisabledComponentKeepsItsLastValues) {
    SkyralisTurbofan* fan = KitEngine();
    SimHydraulicLine* line = Line("SystemA");
    SimHydraulicPump* pump = Pump("Pump", fan, line);
    Activate();
    fan->core.coreRPM = 100.0f;
    Run(0.5);
    // A disabled pump stops writing to the line and does not reset it. Were it still running, the
    // stopped engine would bring the pressure to zero within the two seconds.
    pump->SetEnabled(false);
    fan->core.coreRPM = 0.0f;
    Run(2.0);
    EXPECT_EQ(line->hydraulicPressure, 1000.0f);
}

}  // namespace
}  // namespace sortie

// Binds the method to its message name, so a "ToggleGear" sent by name to the gear's object can
// find the probe.
SORTIE_REGISTER_AS(sortie::test::GearSequenceProbe, "GearSequenceProbe") {
    c.Method("ToggleGear", &sortie::test::GearSequenceProbe::ToggleGear);
}
