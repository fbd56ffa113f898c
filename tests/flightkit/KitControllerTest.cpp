/*
 * Builds a small jet part by part and checks how its controller joins the parts, refuses to run
 * without one of them, and passes inputs, forces and fuel data between them. The parts are made in
 * SetUp but joined only when the controller starts on the first step, so a test changes the
 * configuration before Start and reads results after it. From there a test either steps the whole
 * engine or calls a single update by hand to watch one stage alone. Pilot commands enter through
 * static hub fields that outlive a test, so they have to be zeroed between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/SkyralisWheels.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::AnimationCurve;
using engine::GameObject;
using engine::Vector3;
using Foil = SkyralisAerofoil;
using CS = FixedComputer::ControlState;

// A small kit jet: body, core, flight computer, one wing pair, a turbofan and a tank; gravity off so that only the
// kit's own forces move it.
class KitControllerTest : public engine::test::EngineTest {
protected:
    // Must be able to run more than once in a test: MissingPartsDisableTheAircraft calls it for
    // each case. It sets every object pointer again, but it does not remove the earlier jet; the
    // caller does that first.
    void SetUp() override {
        VantoSkyra_Input::elevatorControl = VantoSkyra_Input::aileronControl = VantoSkyra_Input::rudderControl = 0;
        VantoSkyra_Input::throttleControl = 0;
        Make("SeaLevel")->tag = "SeaLevel";
        root = Make("Jet");
        root->transform()->SetPosition(Vector3(0, 3000, 0));
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        jet = root->AddComponent<FixedController>();
        jet->emptyWeight = 8000.0f;
        jet->jetFuelType = Controller::JetFuelType::JetA1;
        core = Make("Core", root)->AddComponent<SkyralisCore>();
        core->m_atmosphere.m_windState = FAtmosphere::State::Off;
        computer = Make("Computer", root)->AddComponent<FixedComputer>();
        // Lift peaks at 1.0 at 10 degrees, while the limit of 1.2 and the stall angle of 14 are
        // given separately below. The different numbers let a test tell which source the flight
        // computer read.
        section->liftCurve = AnimationCurve({{-90, -0.1f}, {-10, -1.0f}, {0, 0}, {10, 1.0f}, {90, 0.1f}});
        section->dragCurve = AnimationCurve::Constant(-90, 90, 0.01f);
        section->momentCurve = AnimationCurve::Constant(-90, 90, 0.0f);
        section->upperLiftLimit = 1.2;
        section->stallAngle = 14.0;
        left = Wing("LeftWing", -3.0f, Foil::Position::Left);
        right = Wing("RightWing", 3.0f, Foil::Position::Right);
        // The fuselage is told its two wings by hand. The surfaces being attached to the jet is
        // not enough, as spoiling case 5 shows.
        jet->m_fuselage._leftWing = left;
        jet->m_fuselage._rightWing = right;
        fan = Make("Engine", root)->AddComponent<SkyralisTurbofan>();
        fan->exitPoint = Make("Exit", fan->gameObject())->transform();
        tank = Make("Tank", root)->AddComponent<SkyralisTank>();
        tank->fuelType = SkyralisTank::FuelType::JetA1;
        tank->mode = SkyralisTank::Mode::Static;
        // With the empty weight of 8000 this gives a round 10000 in total, which the set-up test
        // expects.
        tank->_capacity = 2000.0f;
    }

    // Each panel is 4 m wide with a 2 m chord, and x is where its root sits: roots at 3 m either
    // side and 4 m panels give a 14 m span. Both wings share one section, so a change to it
    // reaches both at once.
    Foil* Wing(const char* name, float x, Foil::Position side) {
        auto* foil = Make(name, root)->AddComponent<Foil>();
        foil->transform()->SetLocalPosition(Vector3(x, 0, 0));
        foil->transform()->SetLocalScale(Vector3(4.0f, 0.1f, 2.0f));
        foil->m_position = side;
        foil->rootAirfoil = section;
        foil->tipAirfoil = section;
        return foil;
    }

    // Takes away or spoils one part, in the order of the prerequisite lines of the test below.
    void Spoil(int kind) {
        switch (kind) {
            case 0:
                world.DestroyImmediate(body);
                break;
            case 1:
                world.DestroyImmediate(core->gameObject());
                break;
            case 2:
                world.DestroyImmediate(tank->gameObject());
                break;
            case 3:
                tank->fuelType = SkyralisTank::FuelType::JP8;
                break;
            // Both panels have to go, because one alone would still leave the jet with a surface.
            case 4:
                world.DestroyImmediate(left->gameObject());
                world.DestroyImmediate(right->gameObject());
                break;
            // The surfaces stay on the jet here; only the fuselage's link to one of them is
            // cleared, which has its own message.
            case 5:
                jet->m_fuselage._rightWing = nullptr;
                break;
            case 6:
                world.DestroyImmediate(computer->gameObject());
                break;
            case 7:
                world.DestroyImmediate(fan->gameObject());
                break;
            // Kind 8: the turbofan stays attached while the controller is told to look for a
            // turbojet.
            default:
                jet->jetType = FixedController::JetType::Turbojet;
                break;
        }
    }

    // Runs the set-up the way the engine does: the controller starts on the first frame.
    void Start() { Step(1); }

    // The world owns these objects and the fixture only points at them. After DestroyImmediate a
    // pointer is left dangling, so it must be fetched again or not used.
    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    FixedController* jet = nullptr;
    SkyralisCore* core = nullptr;
    FixedComputer* computer = nullptr;
    Foil* left = nullptr;
    Foil* right = nullptr;
    SkyralisTurbofan* fan = nullptr;
    SkyralisTank* tank = nullptr;
    std::shared_ptr<SkyralisAirfoil> section = std::make_shared<SkyralisAirfoil>();
};

TEST_F(KitControllerTest, SetsUpEveryPart) {
    Start();
    ASSERT_TRUE(jet->allOk) << log.Dump();
    EXPECT_TRUE(jet->isInitialized);
    EXPECT_TRUE(jet->isControllable);
    // One flight computer fills both roles, so the two references must lead to the same object.
    EXPECT_EQ(jet->m_computer.get(), computer);
    EXPECT_EQ(jet->m_flcs.get(), computer);
    EXPECT_EQ(computer->m_aircraft.get(), jet);
    EXPECT_EQ(jet->m_wings.size(), 2u);
    EXPECT_EQ(jet->m_fans.size(), 1u);
    EXPECT_TRUE(core->initialized);
    EXPECT_TRUE(left->allOk && right->allOk);
    EXPECT_TRUE(fan->initialized);
    EXPECT_FLOAT_EQ(jet->combustionEnergy, 43500.0f);
    EXPECT_NEAR(jet->fuelLevel, 2000.0f, 1e-3f);
    Step(3);  // the tanks fill at set-up; the core weighs them on its next step
    // 8000 empty plus 2000 of fuel. The engine has not been started, so nothing has been burnt by
    // this point.
    EXPECT_FLOAT_EQ(jet->currentWeight, 10000.0f);
    EXPECT_TRUE(jet->m_fuselage.initialized);
    EXPECT_TRUE(log.Contains("Flight computer on Jet is starting in StabilityAugmentation mode")) << log.Dump();
}

TEST_F(KitControllerTest, MissingPartsDisableTheAircraft) {
    // The order must match the cases of Spoil, since the index of a line is passed to it as the
    // kind of damage.
    const std::vector<const char*> lines{
        "Prerequisites not met on Jet.... rigidbody not assigned",
        "Prerequisites not met on Jet.... control module not assigned",
        "Prerequisites not met on Aircraft Jet.... no fuel tank attached to the aircraft",
        "Prerequisites not met on Aircraft Jet.... fuel selected on controller (JetA1) not a match with loaded tank "
        "fuel (JP8)",
        "Prerequisites not met on Aircraft Jet.... aerofoil System not assigned",
        "Prerequisites not met on Aircraft Jet.... fuselage components missing",
        "Prerequisites not met on Aircraft Jet.... flight computer not connected to aircraft",
        "Prerequisites not met on Aircraft Jet.... Selected engine is Turbofan but you don't have any Turbofan "
        "engines connected",
        "Prerequisites not met on Aircraft Jet.... Selected engine is Turbojet but you don't have any Turbojet "
        "engines connected",
    };
    for (int kind = 0; kind < static_cast<int>(lines.size()); ++kind) {
        const char* line = lines[static_cast<std::size_t>(kind)];
        SCOPED_TRACE(line);
        log.Clear();
        // The jet from SetUp or from the previous case is removed first, so that only the newly
        // spoiled one is in the world and can write to the log.
        for (GameObject* go : std::vector<GameObject*>{world.Find("Jet"), world.Find("SeaLevel")})
            if (go != nullptr) world.DestroyImmediate(go);
        SetUp();
        Spoil(kind);
        // Case 0 destroyed the body, which leaves the fixture's pointer dangling. Asking the jet
        // for it again gives null in that case and the live body in the others.
        body = root->GetComponent<engine::Rigidbody>();
        // The jet is set moving so that the check on V means something: a core that was stepped
        // would read about 100 instead of 0.
        if (body != nullptr) body->SetVelocity(Vector3(0, 0, 100));
        Step(5);
        EXPECT_FALSE(jet->allOk);
        EXPECT_TRUE(log.Contains(line)) << log.Dump();
        // Case 1 destroyed the core, so there is nothing to read V from.
        if (kind != 1) {
            EXPECT_DOUBLE_EQ(core->V, 0.0);  // nothing is stepped
        }
    }
}

// The surfaces take the controller's inputs in the physics step, before they compute: a frame with two steps (30
// frames a second) hands them each step's inputs, not the first step's twice.
TEST_F(KitControllerTest, ManualInputsReachTheControllerAndTheSurfacesInTheSameStep) {
    computer->m_mode = Computer::Mode::Manual;
    Start();
    ASSERT_TRUE(jet->allOk) << log.Dump();
    // The inputs are written straight in and one physics update is called by hand. A full Step
    // would run the input stage first and overwrite them with the hub's zeros.
    jet->m_input._pitchInput = 0.5f;
    jet->m_input._rollInput = -1.0f;
    jet->ComputeFixedUpdate();
    const float shapedPitch = jet->m_input.m_pitchInput();
    // Worked through, 0.5 squared is 0.25, and the dead zone of 0.01 scales that by 0.24 / 0.99,
    // about 0.242, which leaves about 0.061.
    EXPECT_NEAR(shapedPitch, 0.25f * (0.25f - 0.01f) / 0.99f, 1e-4f);  // square curve, then the dead zone
    // The controller carries pitch and roll with the opposite sign to the pilot's input. Full roll
    // passes through at full size, so -1 becomes exactly 1.
    EXPECT_FLOAT_EQ(jet->_pitchInput, -shapedPitch);
    EXPECT_FLOAT_EQ(jet->_rollInput, 1.0f);
    EXPECT_DOUBLE_EQ(left->m_pitchInput, -shapedPitch);  // no frame step has run
    EXPECT_DOUBLE_EQ(right->m_rollInput, 1.0);
}

// Each update hands out the output the computer already holds and then works out a new one. The
// first call therefore delivers 0 and the second delivers what the first computed.
TEST_F(KitControllerTest, AugmentedOutputsArriveOneStepLate) {
    Start();
    ASSERT_EQ(computer->m_mode, Computer::Mode::Augmented);
    jet->m_input._pitchInput = 1.0f;
    jet->ComputeFixedUpdate();
    EXPECT_NEAR(jet->_pitchInput, 0.0f, 1e-6f);  // last step's output
    // Kept now because the next update replaces m_pitch.
    const double first = computer->m_pitch;
    EXPECT_LT(first, 0.0);
    EXPECT_DOUBLE_EQ(left->m_pitchInput, 0.0);
    jet->ComputeFixedUpdate();
    EXPECT_FLOAT_EQ(jet->_pitchInput, static_cast<float>(first));
    // The command passes through the controller's float on its way to the surface's double, so the
    // expected value has to be rounded to float as well.
    EXPECT_DOUBLE_EQ(left->m_pitchInput, static_cast<float>(first));  // one step later, without a frame between
}

TEST_F(KitControllerTest, SceneAutopilotSwitchesTheModeAndRestoresIt) {
    Start();
    // Set after Start to a mode other than the Augmented one it starts in, so the last checks show
    // that the earlier mode comes back and not merely the default.
    computer->m_mode = Computer::Mode::Manual;
    computer->EnableSceneAutopilot();
    EXPECT_EQ(computer->m_mode, Computer::Mode::Autonomous);
    EXPECT_EQ(computer->m_autopilot.m_lateralMode, FixedComputer::Autopilot::LateralMode::HeadingHold);
    EXPECT_EQ(computer->m_autopilot.m_longitudinalMode, FixedComputer::Autopilot::LongitudinalMode::AltitudeHold);
    EXPECT_EQ(jet->m_sceneAutopilotState, Controller::SceneAutopilotState::Active);
    computer->DisableSceneAutopilot();
    EXPECT_EQ(computer->m_mode, Computer::Mode::Manual);
    EXPECT_EQ(computer->m_autoThrottle, CS::Off);
}

TEST_F(KitControllerTest, FlightDataAndWarnings) {
    // At sea level and Mach 0 the indicated airspeed is 0; 100 m/s at sea level reads about 194 knots.
    EXPECT_NEAR(Computer::IndicatedAirspeed(0.0, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(Computer::IndicatedAirspeed(100.0 / 340.29, 0.0), 194.4, 0.5);
    // The same Mach number indicates less at height, because the static pressure there is lower
    // and so is the impact pressure.
    EXPECT_LT(Computer::IndicatedAirspeed(0.6, 6000.0), Computer::IndicatedAirspeed(0.6, 0.0));

    // No main wing with both sections: the defaults.
    left->rootAirfoil = nullptr;
    right->tipAirfoil = nullptr;
    Start();
    // The sections are changed by hand, so the wing data has to be gathered again before each set
    // of checks.
    computer->FilterWingData();
    EXPECT_DOUBLE_EQ(computer->baseStallAngle, 15.0);
    EXPECT_DOUBLE_EQ(computer->baseliftCoefficient, 1.5);
    left->rootAirfoil = section;
    right->tipAirfoil = section;
    computer->FilterWingData();
    // These come from the section's own stall angle and lift limit, not from the curve's peak of
    // 1.0 at 10 degrees. The protection angle is 0.6 of the stall angle, so 8.4 degrees here.
    EXPECT_DOUBLE_EQ(computer->baseStallAngle, 14.0);
    EXPECT_DOUBLE_EQ(computer->baseliftCoefficient, 1.2);
    EXPECT_NEAR(computer->alphaProt, 14.0 * 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(computer->alphaFloor, 2.0);
    EXPECT_NEAR(computer->wingArea, left->m_area + right->m_area, 1e-9);
}

TEST_F(KitControllerTest, StallFlagNeedsHeightAndSpeed) {
    root->transform()->SetPosition(Vector3(0, 20, 0));  // below 100 ft
    Start();
    // With the nose level, sinking at 30 while moving forward at 60 gives about 26.6 degrees, well
    // past the section's stall angle of 14.
    body->SetVelocity(Vector3(0, -30, 60));  // a steep angle of attack
    for (int i = 0; i < 3; ++i)
        jet->ComputeFixedUpdate();
    // Shows that the angle is already large, so the flag below is held back by the height of 20 m,
    // about 66 ft, and not by too small an angle.
    EXPECT_GT(computer->maximumWingAlpha, 10.0);
    EXPECT_FALSE(computer->m_stalling);
    root->transform()->SetPosition(Vector3(0, 3000, 0));
    // The same velocity is set again so that height is the only condition changed between the two
    // halves.
    body->SetVelocity(Vector3(0, -30, 60));
    for (int i = 0; i < 3; ++i)
        jet->ComputeFixedUpdate();
    EXPECT_TRUE(computer->m_stalling);
    // Stall speed from the lift equation: V = sqrt(2 n W / (ρ S CL)).
    const double expected =
        std::sqrt(2.0 * std::abs(core->n) * jet->currentWeight * 9.81 / (core->ρ * computer->wingArea * 1.2));
    EXPECT_NEAR(computer->m_stallSpeed, expected, 1e-6);
}

TEST_F(KitControllerTest, CommandsOnTheEnginesAndSurfaces) {
    // The start mode and the reheat settings go in before Start, so that set-up already sees them.
    // The engine then becomes active within the TurnOnEngines call, with no step in between.
    jet->m_startMode = Controller::StartMode::Hot;
    fan->reheatSystem = SkyralisTurbofan::ReheatSystem::Afterburning;
    fan->engineType = SkyralisTurbofan::EngineType::Mixed;
    Start();
    jet->TurnOnEngines();
    EXPECT_TRUE(fan->core.active);
    jet->EngageBoost();
    EXPECT_TRUE(fan->core.afterburnerOperative);
    EXPECT_EQ(jet->m_boostState, Controller::BoostState::Active);
    jet->DisEngageBoost();
    EXPECT_FALSE(fan->core.afterburnerOperative);
    EXPECT_FALSE(jet->boostRunning);
    jet->TurnOffEngines();
    EXPECT_TRUE(fan->core.shutdown);

    // Three notches, numbered 0 to 2. Lowering three times goes 1, 2, 2, and the single raise
    // afterwards lands on 1, which shows that the extra call was not stored up.
    for (Foil* w : {left, right}) {
        w->controlState = Foil::ControlType::Controllable;
        w->flapState = Foil::ControlState::Active;
        w->m_flapSteps = {0, 10, 20};
    }
    jet->RaiseFlaps();
    EXPECT_EQ(left->m_currentFlapStep, 0);  // never below notch 0
    jet->LowerFlaps();
    jet->LowerFlaps();
    jet->LowerFlaps();
    EXPECT_EQ(right->m_currentFlapStep, 2);
    jet->RaiseFlaps();
    EXPECT_EQ(right->m_currentFlapStep, 1);
}

TEST_F(KitControllerTest, AngularDampingFollowsSpeedAndGround) {
    Start();
    struct Case {
        double kias;
        bool grounded;
        float damping;
    };
    // The first two rows differ only in speed and the last two only in ground contact, so each
    // step in damping has one cause. The values are written in directly and ComputeData is called
    // alone to keep the rest of the update out of it.
    for (const Case& c : std::vector<Case>{{49, true, 0.05f}, {120, true, 4.0f}, {120, false, 0.1f}}) {
        computer->m_KIAS = c.kias;
        jet->m_grounded = c.grounded;
        jet->ComputeData();
        EXPECT_FLOAT_EQ(body->angularDrag, c.damping) << c.kias << " " << c.grounded;
    }
}

TEST_F(KitControllerTest, LaterGearActuatorWinsAndDrivesTheGearState) {
    // Both actuators are attached before Start, because set-up is when the controller looks for
    // them.
    std::vector<SkyralisActuator*> gears;
    for (const char* name : {"Gear1", "Gear2"}) {
        auto* a = Make(name, root)->AddComponent<SkyralisActuator>();
        a->actuatorType = SkyralisActuator::ActuatorType::LandingGear;
        gears.push_back(a);
    }
    Start();
    EXPECT_EQ(jet->gearActuator.get(), gears[1]);
    EXPECT_TRUE(log.Contains("Actuator available: LandingGear"));
}

TEST_F(KitControllerTest, FuselageGeometryAndGearDrag) {
    // Fixed gear: its coefficients must not move with the angle of attack, which the loop below
    // checks from -40 to 100 degrees.
    jet->m_gearMode = Controller::GearMode::Static;
    Start();
    const auto& f = jet->m_fuselage;
    EXPECT_NEAR(f.m_gapSpan, 6.0, 0.05);    // wing roots 3 m either side of the centre line
    EXPECT_NEAR(f.m_wingSpan, 14.0, 0.05);  // 4 m panels outboard of the gap
    EXPECT_NEAR(f.m_gapArea, 12.0, 0.1);    // 6 m by the 2 m root chord
    // Roughly 8 for each panel plus 12 for the gap between them, 28 in all.
    EXPECT_NEAR(f.m_wingArea, left->m_area + right->m_area + f.m_gapArea, 1e-9);
    EXPECT_NEAR(f.meanChord, 2.0 * 1.000005, 1e-4);
    EXPECT_NEAR(f.Lf, 2.0, 1e-6);
    EXPECT_NEAR(f.Sfront, 0.7853982, 1e-5);

    for (double α : {-40.0, 0.0, 30.0, 100.0}) {
        core->α = α;
        jet->m_fuselage.Compute();
        EXPECT_DOUBLE_EQ(jet->m_fuselage.m_CXgear, -0.0344) << α;
        EXPECT_DOUBLE_EQ(jet->m_fuselage.m_CZgear, 0.00015) << α;
        EXPECT_DOUBLE_EQ(jet->m_fuselage.m_gearNorm, 1.0);
    }
    EXPECT_NEAR(jet->m_fuselage.m_CXsb, -0.125, 1e-6);  // 100 degrees reads the 90 degree key
    core->u = 0.0;
    jet->m_fuselage.Compute();
    EXPECT_DOUBLE_EQ(jet->m_fuselage.FX, 0.0);  // not finite, stored as 0
}

TEST_F(KitControllerTest, RetractableGearDragFollowsTheCurve) {
    Start();
    auto& f = jet->m_fuselage;
    // Set by hand to the fully extended value, so the curve is read at full strength without an
    // actuator to move the gear.
    f.m_gearNorm = 1.0;
    struct Case {
        double α, CX, CZ;
    };
    // The expected pairs are one drag of 0.0344 turned through the angle of attack: at 20 degrees
    // its cosine part is 0.0323 and its sine part 0.0118, and at 90 it lies wholly along Z.
    for (const Case& c : std::vector<Case>{{0, -0.0344, 0}, {20, -0.0323, -0.0118}, {90, 0, -0.0344}}) {
        core->α = c.α;
        core->Qdyn = 1000.0;
        f.Compute();
        EXPECT_NEAR(f.m_CXgear, c.CX, 1e-6) << c.α;
        EXPECT_NEAR(f.m_CZgear, c.CZ, 1e-6) << c.α;
        // At 0 degrees this is -0.0344 times 1000 times an area of about 28, close to -963. Fx and
        // FX are separate members, so mind the case.
        EXPECT_NEAR(f.Fx, f.m_CXgear * 1000.0 * f.m_wingArea, 1e-6);
    }
}

TEST_F(KitControllerTest, FuselageWithoutRightRootSectionKeepsTheDefaultSlope) {
    section->centerLiftSlope = 6.2;
    Start();
    EXPECT_NEAR(jet->m_fuselage.liftSlope, 6.2, 1e-12);
    // Only the right root section is cleared and Initialize is run again. The left wing still
    // offers 6.2, yet one missing root is enough to fall back to 5.73.
    right->rootAirfoil = nullptr;
    jet->m_fuselage.Initialize();
    EXPECT_NEAR(jet->m_fuselage.liftSlope, 5.73, 1e-12);
}

TEST_F(KitControllerTest, ThrottleFromTheHubSpoolsTheEngineAndBurnsFuel) {
    jet->m_startMode = Controller::StartMode::Hot;
    computer->m_mode = Computer::Mode::Manual;
    Start();
    jet->TurnOnEngines();
    VantoSkyra_Input::throttleControl = 1.0f;
    const float fuel = jet->fuelLevel;
    Step(300);  // 5 s: input stage, engine inputs and spool each frame, thrust each physics step
    EXPECT_NEAR(jet->m_input._throttleInput, 1.0f, 1e-6f);
    EXPECT_NEAR(fan->core.controlInput, 1.0f, 1e-6f);
    EXPECT_TRUE(jet->m_powerState);
    EXPECT_GT(fan->engineThrust, 10000.0f);
    EXPECT_NEAR(jet->m_wowForce, fan->engineThrust, 0.01f * fan->engineThrust);  // summed before the spool step
    EXPECT_GT(jet->fuelFlow, 0.0f);
    EXPECT_LT(jet->fuelLevel, fuel);
    // Gravity is off and the jet started at rest, so this speed comes from the kit's own forces.
    EXPECT_GT(body->velocity().magnitude(), 1.0f);
    EXPECT_GT(core->V, 1.0);
    // The hub fields are static, so the throttle would stay open for whatever runs next in the
    // same program. The EXPECT checks above do not leave the test when they fail, so this line is
    // still reached.
    VantoSkyra_Input::throttleControl = 0.0f;
}

TEST_F(KitControllerTest, NonFiniteHubCommandsReadAsNoInput) {
    computer->m_mode = Computer::Mode::Manual;
    Start();
    const float nan = std::nanf("");
    VantoSkyra_Input::elevatorControl = VantoSkyra_Input::aileronControl = nan;
    VantoSkyra_Input::rudderControl = VantoSkyra_Input::throttleControl = nan;
    // Several frames, because the yaw input is eased from its last value: a NaN let in once would
    // stay in every later result.
    Step(3);
    SkyralisInput& in = jet->m_input;
    EXPECT_FLOAT_EQ(in._pitchInput, 0.0f);
    EXPECT_FLOAT_EQ(in._throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(in._yawInput, 0.0f);  // the eased yaw input keeps no NaN
    // Written past the hub, so this checks the shaping's own handling and not the filter on the
    // way in.
    in._rollInput = nan;                  // shaped as no input, not as the curve's first key
    EXPECT_FLOAT_EQ(in.m_rollInput(), 0.0f);
    VantoSkyra_Input::elevatorControl = VantoSkyra_Input::aileronControl = 0.0f;
    VantoSkyra_Input::rudderControl = 1.0f;
    VantoSkyra_Input::throttleControl = 0.0f;
    Step(3);
    // Only the direction is checked, as the eased value need not have reached 1 after three
    // frames. A NaN left over from before would also fail this comparison.
    EXPECT_GT(in._yawInput, 0.0f);
    VantoSkyra_Input::rudderControl = 0.0f;
}

}  // namespace
}  // namespace sortie
