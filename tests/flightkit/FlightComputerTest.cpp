/*
 * Checks the flight computer's control laws and the wheel component, each on objects built in
 * code. The computer tests write speed, attitude and rates straight into the core, then step the
 * computer in 0.02 s steps and read its commands and outputs. The autopilot tests add a loop in
 * which those outputs drive the core's state, so that holds can converge. The wheel tests run real
 * physics steps on a small runway instead. Each fixture must link its components before it
 * initializes the one under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisWheels.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using CS = FixedComputer::ControlState;
using AP = FixedComputer::Autopilot;

// A flight computer over a core whose state the test writes, so the control laws can be fed a table of inputs or
// closed around a small plant.
class FlightComputerTest : public engine::test::EngineTest {
protected:
    // The references between hub, core and computer are set by hand, in both directions. Air comes
    // last because it writes through the core. The computer is left uninitialized so that a test
    // can choose presets and limiters before calling Init.
    void SetUp() override {
        root = Make("Jet");
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        jet = root->AddComponent<FixedController>();
        jet->m_rigidbody = body;
        jet->currentWeight = 10000.0f;
        core = Make("Core", root)->AddComponent<SkyralisCore>();
        core->controller = jet;
        core->m_atmosphere.Initialize();
        jet->m_core = core;
        jet->m_input.Initialize();
        computer = Make("Computer", root)->AddComponent<FixedComputer>();
        computer->controller = jet;
        computer->m_aircraft = jet;
        jet->m_flcs = computer;
        jet->m_computer = computer;
        Air(3000.0, 200.0);
    }

    // V is in m/s and Vkts holds the same speed in knots, so both must change together: 200 m/s
    // gives 388.768. The density is copied from the atmosphere because these tests never step the
    // core themselves.
    void Air(double height, double V) {
        core->z = core->m_height = height;
        core->V = V;
        core->Vkts = V * 1.94384;
        core->m_atmosphere.Compute(height, V, 0.0);
        core->ρ = core->m_atmosphere.ρ;
        core->n = 1.0;
    }

    // The law is chosen before Initialize, which can then set up the limits that belong to it.
    void Init(FixedComputer::AugmentationType type) {
        computer->m_augmentation = type;
        computer->Initialize();
    }

    // Plain pointers to objects made through Make; the fixture never deletes them. GoogleTest
    // builds a new fixture for each TEST_F, so one test's settings don't reach the next.
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    FixedController* jet = nullptr;
    SkyralisCore* core = nullptr;
    FixedComputer* computer = nullptr;
};

// Runs the cases in sequence on one computer, so any state it keeps carries over from case to
// case. The last case has a neutral stick at an extreme attitude, which leaves the augmentation as
// the only source of output.
TEST_F(FlightComputerTest, StabilityAugmentationStaysWithinItsAuthority) {
    Init(FixedComputer::AugmentationType::StabilityAugmentation);
    struct Case {
        float stick;
        double θ, q, ф, p;
    };
    const std::vector<Case> cases{
        {0.0f, 0, 0, 0, 0},       {1.0f, 40, 2, 80, 3},    {-1.0f, -40, -2, -80, -3},
        {0.3f, 10, 0.5, 20, 0.5}, {0.0f, 90, 10, 170, 10},
    };
    for (const Case& c : cases) {
        jet->m_input._pitchInput = c.stick;
        jet->m_input._rollInput = c.stick;
        core->θ = c.θ;
        core->q = c.q;
        core->ф = c.ф;
        core->p = c.p;
        for (int i = 0; i < 50; ++i)
            computer->Compute(0.02);
        const auto& sas = computer->m_stabilityAugmentation;
        EXPECT_LE(std::abs(computer->m_pitch), 1.0) << c.θ;
        EXPECT_LE(std::abs(computer->m_roll), 1.0) << c.ф;
        EXPECT_LE(std::abs(sas.δe), sas.m_pitchSASLimit + 1e-12);
        EXPECT_LE(std::abs(sas.δa), sas.m_rollSASLimit + 1e-12);
        // The output is the pilot's input plus the augmentation, clamped to ±1: with the input at
        // 1.0, a term of the same sign adds nothing.
        EXPECT_NEAR(computer->m_pitch, std::clamp(computer->b_pitchInput + sas.δe, -1.0, 1.0), 1e-12);
    }
    // A pitch-up attitude adds a nose-down term: the leveler works against the attitude.
    jet->m_input._pitchInput = 0.0f;
    core->θ = 10.0;
    // With both rates at zero no damping is mixed in, so the total δe below must equal the leveler
    // term alone.
    core->q = core->δθ = 0.0;
    for (int i = 0; i < 50; ++i)
        computer->Compute(0.02);
    EXPECT_DOUBLE_EQ(computer->m_stabilityAugmentation.δeθ, 0.4);  // 10 x 0.15, held to the leveler authority
    EXPECT_NEAR(computer->m_stabilityAugmentation.δe, 0.4, 1e-6);
}

// Full stick asks for 8 g one way and -3 g the other, turned into a pitch rate at the current
// speed. At 200 m/s (656.16 ft/s), 8 g gives 8 x 1845 / 656.16, about 22.5, and -3 g gives about
// -8.4. The command is read after 200 steps, 4 s.
TEST_F(FlightComputerTest, CommandAugmentationPitchCommandsTheLoadLimits) {
    Init(FixedComputer::AugmentationType::CommandAugmentation);
    EXPECT_EQ(computer->m_lateralAutopilot, CS::Off);
    EXPECT_EQ(computer->m_longitudinalAutopilot, CS::Off);
    struct Case {
        float stick;  // the hub's pitch; the computer takes it negated
        double g;
    };
    for (const Case& c : std::vector<Case>{{1.0f, 8.0}, {-1.0f, -3.0}, {0.0f, 0.0}}) {
        jet->m_input._pitchInput = c.stick;
        for (int i = 0; i < 200; ++i)
            computer->Compute(0.02);
        const double rate = c.g * 1845.0 / (200.0 * 3.2808);
        EXPECT_NEAR(computer->m_commands.m_commandPitchRate, rate, 1e-3) << c.stick;
    }
}

TEST_F(FlightComputerTest, CommandAugmentationSlowAndRollLaws) {
    Init(FixedComputer::AugmentationType::CommandAugmentation);
    // Air takes m/s, so the 70 knots are divided back to about 36 m/s.
    Air(3000.0, 70.0 / 1.94384);  // 70 knots: the roll output is the raw input
    jet->m_input._rollInput = 0.8f;
    computer->Compute(0.02);
    EXPECT_NEAR(computer->m_roll, computer->b_rollInput, 1e-12);
    // The hub's stick is +0.8, so this also fixes the sign: the computer's roll input is opposite
    // to the hub's.
    EXPECT_LT(computer->m_roll, 0.0);

    // Fast and in cruise: full stick commands the law's maximum roll rate.
    Air(3000.0, 200.0);
    jet->m_gearState = Controller::GearState::Up;
    for (int i = 0; i < 50; ++i)
        computer->Compute(0.02);
    // The stick is still the 0.8 set above. The expected rate therefore uses the hub's own shaped
    // reading as the share of 220, and stays right if the shaping curve changes.
    const float shaped = jet->m_input.m_rollInput();
    EXPECT_NEAR(computer->m_commandAugmentation.m_rollRateCommand, shaped * 220.0, 0.5);
}

// The turn-rate limit follows the bank limit: every new bank limit, and the speed, give the limit anew.
TEST_F(FlightComputerTest, TheTurnRateLimitFollowsTheBankLimit) {
    Init(FixedComputer::AugmentationType::StabilityAugmentation);
    // The steps change the bank alone, the speed alone, the bank again, then both. Returning to
    // the first pair would expose a limit kept from an earlier step. The limit is about 1.6 deg/s
    // at 30 degrees and 200 m/s, and about 4.9 at 60 degrees.
    const struct { double bank, V; } cases[] = {{30, 200}, {60, 200}, {60, 150}, {33, 150}, {30, 200}};
    for (const auto& c : cases) {
        computer->maximumTurnBank = c.bank;
        Air(3000.0, c.V);
        computer->Compute(0.02);
        // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so the rounded 57.29578 matters
        // here: a more exact conversion factor would fail the comparison.
        const double expected = core->m_atmosphere.g * std::tan(computer->maximumTurnBank / 57.29578) / c.V * 57.29578;
        EXPECT_DOUBLE_EQ(computer->maximumTurnRate, expected) << c.bank << " deg at " << c.V << " m/s";
    }
}

// The preset and the limiter are set before Init, and the first three checks show the limits in
// force after it: 33 degrees, 2.5 g and an active g limiter. A bank of 30 stays inside and latches
// nothing.
TEST_F(FlightComputerTest, AirlinerBankLimiterLatchesPastItsBank) {
    computer->m_commandAugmentation.m_commandPreset = FixedComputer::CommandAugmentation::CommandPreset::Airliner;
    computer->bankLimiter = CS::Active;
    Init(FixedComputer::AugmentationType::CommandAugmentation);
    EXPECT_DOUBLE_EQ(computer->maximumTurnBank, 33.0);
    EXPECT_DOUBLE_EQ(computer->maximumLoadFactor, 2.5);
    EXPECT_EQ(computer->gLimiter, CS::Active);
    using Bank = FixedComputer::CommandAugmentation::BankLimitState;
    core->ф = 30.0;
    jet->m_input._rollInput = -0.5f;  // b_roll +: the stick toward the right latch
    computer->Compute(0.02);
    EXPECT_EQ(computer->m_commandAugmentation.m_bankState, Bank::Off);
    // One degree past the limit. The first step below still works with the 30 sensed earlier; only
    // the second sees -34 and latches. A negative ф with a negative stick gives the Right latch.
    core->ф = -34.0;
    computer->Compute(0.02);  // the autopilot senses the bank after the law has run
    computer->Compute(0.02);
    EXPECT_EQ(computer->m_commandAugmentation.m_bankState, Bank::Right);
    EXPECT_DOUBLE_EQ(computer->m_commandAugmentation.presetRollAngle, 33.0);
    jet->m_input._rollInput = 1.0f;  // hard against the latch releases it
    computer->Compute(0.02);
    EXPECT_EQ(computer->m_commandAugmentation.m_bankState, Bank::Off);
}

// Closes the autopilot around a plant: body rates follow the surface outputs, attitudes integrate the rates.
class AutopilotHoldTest : public FlightComputerTest {
protected:
    // The minus signs close the loop: a positive output turns the body negatively, at 1 rad/s² per
    // unit. Rates are updated before the attitudes that use them. p and q are in radians, while θ,
    // ф and their rates are in degrees. The climb follows pitch alone, as if the angle of attack
    // were zero: 5 degrees at 200 m/s gives about 17.4 m/s. Speed and air density stay as Air left
    // them.
    void Fly(double seconds) {
        const double dt = 0.02;
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            computer->Compute(dt);
            const double pDot = -1.0 * computer->m_roll, qDot = -1.0 * computer->m_pitch;  // rad/s²
            core->δp = pDot;
            core->δq = qDot;
            core->p += pDot * dt;
            core->q += qDot * dt;
            core->δф = core->p * 57.29578;
            core->δθ = core->q * 57.29578;
            core->ф += core->δф * dt;
            core->θ += core->δθ * dt;
            core->δz = core->V * std::sin(core->θ / 57.29578);
            core->z = core->m_height = core->z + core->δz * dt;
        }
    }

    void SetUp() override {
        FlightComputerTest::SetUp();
        computer->m_mode = Computer::Mode::Autonomous;
        // Fly never changes the speed, so an active speed loop would have nothing to act on.
        computer->m_autoThrottle = CS::Off;
        Init(FixedComputer::AugmentationType::StabilityAugmentation);
        // Proportional gain only, kept small to suit the simple plant in Fly; the holds'
        // tolerances depend on both together.
        for (FPID* s : {&computer->m_autopilot.m_rollRateSolver, &computer->m_autopilot.m_pitchRateSolver}) {
            s->m_Kp = 0.05;
            s->m_Kd = 0.0;
        }
    }
};

TEST_F(AutopilotHoldTest, BankAndPitchAttitudeHoldsConverge) {
    computer->m_commands.m_commandBankAngle = 20.0;
    computer->m_commands.m_commandPitchAngle = 5.0;
    Fly(20.0);
    EXPECT_NEAR(core->ф, 20.0, 1.0);
    EXPECT_NEAR(core->θ, 5.0, 1.0);
    // A roll rate near zero shows that the bank has settled and isn't just passing through 20.
    EXPECT_NEAR(core->p, 0.0, 0.02);
    // A pitch command past the limit is held at the limit.
    computer->m_commands.m_commandPitchAngle = 60.0;
    Fly(30.0);
    // The stored command itself is cut from 60 to 30, not only the attitude flown.
    EXPECT_DOUBLE_EQ(computer->m_commands.m_commandPitchAngle, 30.0);
    EXPECT_NEAR(core->θ, 30.0, 1.5);
}

TEST_F(AutopilotHoldTest, AltitudeHoldClimbsToTheCommand) {
    computer->m_autopilot.m_longitudinalMode = AP::LongitudinalMode::AltitudeHold;
    computer->m_commands.m_commandAltitude = 3100.0;
    computer->m_commands.m_commandBankAngle = 0.0;
    Fly(120.0);
    EXPECT_NEAR(core->z, 3100.0, 10.0);
    // Level flight at the end rules out a climb that merely crosses 3100 m at this moment.
    EXPECT_NEAR(core->δz, 0.0, 1.0);
}

TEST_F(AutopilotHoldTest, BelowTakeoffSpeedTheAltitudeHoldKeepsTheStartHeight) {
    Air(3000.0, 30.0);
    // The autopilot is initialized again at the new state, 30 m/s (about 58 knots) and 3000 m. The
    // 2000 m of altitude error must then give no climb rate at all.
    computer->m_autopilot.Initialize();
    computer->m_autopilot.m_longitudinalMode = AP::LongitudinalMode::AltitudeHold;
    computer->m_commands.m_commandAltitude = 5000.0;
    computer->Compute(0.02);
    EXPECT_DOUBLE_EQ(computer->m_commands.m_commandClimbRate, 0.0);
    EXPECT_DOUBLE_EQ(computer->m_autopilot.m_baseAltitude, 3000.0);
}

TEST_F(AutopilotHoldTest, RadiusHoldFliesAtLeastTheBankLimitedRadius) {
    computer->m_autopilot.m_lateralMode = AP::LateralMode::RadiusHold;
    computer->m_commands.m_commandRadius = 10.0;
    computer->Compute(0.02);
    // Read after the step, which works out the indicated airspeed. The smallest radius grows with
    // its square: at 300 knots the formula gives about 4220, far above the 10 asked for, so the
    // command is raised.
    const double kias = computer->m_KIAS;
    const double smallest = kias * kias * 29.5325755 / (std::tan(30.0 / 57.29578) * 1091.0);
    EXPECT_NEAR(computer->m_commands.m_commandRadius, smallest, 1e-6);
    EXPECT_LE(std::abs(computer->m_commands.m_commandBankAngle), 30.0);
}

TEST_F(AutopilotHoldTest, AutothrottleEngagesTheBurnerOnlyWithALargeSpeedError) {
    computer->m_autoThrottle = CS::Active;
    computer->m_throttleAugmentation.m_throttleSolver.m_Kp = 1.0;
    computer->m_throttleAugmentation.m_throttleSolver.m_Kd = 0.0;
    struct Case {
        double command;
        bool boost;
    };
    // With a gain of 1, an error of 4 knots already drives the throttle to its 1.02 ceiling, as
    // does 50. Throttle alone can't tell the cases apart; only the size of the error decides the
    // burner.
    for (const Case& c : std::vector<Case>{{core->Vkts + 4.0, false}, {core->Vkts + 50.0, true}}) {
        jet->m_boostState = Controller::BoostState::Off;
        computer->m_commands.m_commandSpeed = c.command;
        computer->Compute(0.02);
        EXPECT_NEAR(computer->m_throttleAugmentation.m_throttle, 1.02, 1e-12);
        EXPECT_EQ(jet->m_boostState == Controller::BoostState::Active, c.boost) << c.command;
    }
    EXPECT_NEAR(computer->m_throttleInput, 1.02, 1e-12);  // handed over on the next autopilot step
}

// Three wheels under a free body on a runway, with the kit's wheel component.
class KitWheelsTest : public engine::test::EngineTest {
protected:
    // The runway's top lies at y = 0. The wheel mounts start 1.0 above it, more than the 0.9 of
    // radius plus suspension travel, so the jet first has to drop and settle. The wheels must be
    // listed before Initialize runs.
    void SetUp() override {
        auto* ground = Make("Ground");
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(400, 1, 400);
        root = Make("Jet");
        root->transform()->SetPosition(Vector3(0, 1.5f, 0));
        root->AddComponent<engine::BoxCollider>()->size = Vector3(2, 1, 6);
        body = root->AddComponent<engine::Rigidbody>();
        body->mass = 3000.0f;
        jet = root->AddComponent<FixedController>();
        jet->m_rigidbody = body;
        wheels = Make("Gear", root)->AddComponent<SkyralisWheels>();
        Wheel("Nose", Vector3(0, -0.5f, 2), true);
        Wheel("Left", Vector3(-1.5f, -0.5f, -1), false);
        Wheel("Right", Vector3(1.5f, -0.5f, -1), false);
        wheels->controller = jet;
        wheels->aircraft = body;
        wheels->Initialize();
    }

    // The list takes a copy of the descriptor, but the collider pointer in it is shared. Order
    // matters: the nose wheel is added first, and the steering test reads it as entry 0.
    void Wheel(const char* name, Vector3 at, bool steerable) {
        auto* go = Make(name, root);
        go->transform()->SetLocalPosition(at);
        auto* w = go->AddComponent<engine::WheelCollider>();
        w->radius = 0.4f;
        w->suspensionDistance = 0.5f;
        w->suspensionSpring = {35000.0f, 6000.0f, 0.2f};
        SkyralisWheels::WheelSystem s;
        s.Identifier = name;
        s.collider = w;
        s.steerable = steerable;
        wheels->wheelSystem.push_back(s);
    }

    // Physics runs first so that the wheel component reads the contacts of the step just made.
    // Each frame is 0.02 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step(1, 0.02f);
            wheels->ComputeUpdate();
        }
    }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    FixedController* jet = nullptr;
    SkyralisWheels* wheels = nullptr;
};

// The jet gets 3 s to settle before it is pushed to 15 m/s. Released, it may lose less than 2 m/s
// in 1 s; braked, it has 12 s to stop. The last check uses the whole velocity, so sideways sliding
// or bouncing would fail it too.
TEST_F(KitWheelsTest, BrakesStopARollingBodyAndReleasedItRolls) {
    wheels->ReleaseBrakes();
    Frames(150);
    EXPECT_TRUE(jet->m_grounded);
    EXPECT_TRUE(wheels->GroundCheck());
    body->SetVelocity(Vector3(0, 0, 15));
    Frames(50);
    EXPECT_GT(body->velocity().z, 13.0f);  // rolls freely
    wheels->EngageBrakes();
    Frames(600);
    EXPECT_LT(body->velocity().magnitude(), 0.1f);
}

// Full tiller gives 40 degrees and full pedals 6, the latter only with the linkage engaged. Both
// together give 40, not 46. Half tiller to the left gives -0.5 x 40 = -20.
TEST_F(KitWheelsTest, SteeringFromPedalsAndTiller) {
    struct Case {
        float yaw, tiller;
        bool linkage;
        float angle;
    };
    for (const Case& c :
         std::vector<Case>{{1, 1, true, 40}, {1, 0, true, 6}, {1, 0, false, 0}, {0, -0.5f, false, -20}}) {
        jet->_yawInput = c.yaw;
        jet->_tillerInput = c.tiller;
        wheels->pedalLinkageEngaged = c.linkage;
        wheels->ComputeUpdate();
        EXPECT_FLOAT_EQ(wheels->currentSteerAngle, c.angle) << c.yaw << " " << c.tiller;
        EXPECT_FLOAT_EQ(wheels->wheelSystem[0].collider->steerAngle, c.angle);
    }
    // Under the autopilot the nose wheel stays where it was.
    auto* computer = Make("Computer", root)->AddComponent<FixedComputer>();
    computer->m_mode = Computer::Mode::Autonomous;
    jet->m_flcs = computer;
    // Full tiller would give 40 by hand, so the -20 left by the last case shows that the input is
    // ignored.
    jet->_tillerInput = 1.0f;
    wheels->ComputeUpdate();
    EXPECT_FLOAT_EQ(wheels->currentSteerAngle, -20.0f);
}

// The first toggle releases the brakes. A second one that worked would engage them again, so the
// unchanged state shows that it was refused without an aircraft, and the log names the component's
// object, Gear.
TEST_F(KitWheelsTest, BrakeCommandsNeedAnAircraft) {
    wheels->ToggleBrakes();
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Disengaged);
    wheels->aircraft = nullptr;
    wheels->ToggleBrakes();
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Disengaged);
    EXPECT_TRUE(log.Contains("Aircraft for Gear has not been assigned"));
}

}  // namespace
}  // namespace sortie
