/*
 * Checks the flight kit's engine core, turbofan, tanks and fuel system on a small aircraft
 * assembled by hand, calling their update methods directly instead of flying a full prefab. The
 * controller is the meeting point: it supplies the frame length, fuel level and start mode to the
 * engine, and the fuel system takes its flow and tank list from it and writes the level, capacity
 * and low-fuel flag back. Parts are wired before Initialize is called, since that call checks the
 * links and derives the starting values. The expected numbers are worked out in the tests from the
 * same constants the kit uses, so changing a kit constant means changing them here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/EngineCore.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisFuelSystem.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/interaction/DebugInfo.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;

// The raw pointers refer to components owned by their game objects, so the fixture deletes
// nothing. engineCore is a plain member and runs without a turbofan around it.
class KitAircraftTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        root = Make("Jet");
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        aircraft = root->AddComponent<Controller>();
        aircraft->m_rigidbody = body;
        aircraft->fuelLevel = 3000.0f;
        // Spool turns seconds into frames at 60 a second, so this step and the factor there have
        // to change together.
        aircraft->_timestep = 1.0f / 60.0f;
        aircraft->_fixedTimestep = 0.02f;
        core = Make("Core", root)->AddComponent<SkyralisCore>();
        core->controller = aircraft;
        // The link between controller and core is set by hand in both directions; setting one side
        // does not fill in the other here.
        aircraft->m_core = core;
        engineCore.Initialize(aircraft, nullptr);
    }

    // Frames of the engine core alone.
    void Spool(EngineCore& e, double seconds) {
        // The cast truncates: 0.1 s gives 6 calls, and anything under a sixtieth of a second gives
        // none.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i)
            e.Compute();
    }

    // Builds a fully connected fan. The exit point, controller and computer are assigned before
    // Initialize because it decides allOk from them; TurbofanPrerequisites shows what a missing
    // link does.
    SkyralisTurbofan* Turbofan() {
        auto* fan = Make("Engine", root)->AddComponent<SkyralisTurbofan>();
        auto* exit = Make("Exit", fan->gameObject());
        fan->exitPoint = exit->transform();
        fan->controller = aircraft;
        fan->computer = core;
        fan->Initialize();
        return fan;
    }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    Controller* aircraft = nullptr;
    SkyralisCore* core = nullptr;
    EngineCore engineCore;
};

TEST_F(KitAircraftTest, CoreLimitsFromTheOverspeedAllowance) {
    EXPECT_FLOAT_EQ(engineCore.minimumRPM, 970.0f);
    // The two limits lie 30 either side of 1000, an allowance of 3 percent.
    EXPECT_FLOAT_EQ(engineCore.maximumRPM, 1030.0f);
    EXPECT_FLOAT_EQ(engineCore.gFactor, 1.0f);
}

TEST_F(KitAircraftTest, ColdStartClutchesUntilRunEngine) {
    engineCore.StartEngine();
    EXPECT_TRUE(engineCore.start);
    // Two minutes is far longer than the spool-up needs, which proves that the core waits in
    // Starting, at 270 rpm with full corePower, until RunEngine is called.
    Spool(engineCore, 120);
    EXPECT_EQ(engineCore.CurrentEngineState, EngineCore::EngineState::Starting);
    EXPECT_NEAR(engineCore.corePower, 1.0f, 1e-6f);
    EXPECT_NEAR(engineCore.coreRPM, 270.0f * engineCore.corePower, 1.0f);
    EXPECT_FLOAT_EQ(engineCore.EGT_target, engineCore.EGT_startup);

    engineCore.RunEngine();
    engineCore.controlInput = 1.0f;
    Spool(engineCore, 60);
    EXPECT_EQ(engineCore.CurrentEngineState, EngineCore::EngineState::Active);
    EXPECT_NEAR(engineCore.coreRPM, 1030.0f, 1.0f);
    EXPECT_NEAR(engineCore.coreFactor, 1.0f, 1e-3f);
}

TEST_F(KitAircraftTest, HotStartRunsAtOnceAndFallsBackToCold) {
    aircraft->m_startMode = Controller::StartMode::Hot;
    engineCore.controlInput = 0.5f;
    engineCore.StartEngine();
    // No Compute has run yet: a hot start reaches Active inside StartEngine itself, skipping the
    // Starting state.
    EXPECT_EQ(engineCore.CurrentEngineState, EngineCore::EngineState::Active);
    EXPECT_TRUE(engineCore.active);
    // The target runs linearly from 100 at zero input to the maximum of 1030, so half input gives
    // 100 + 930 * 0.5 = 565.
    EXPECT_FLOAT_EQ(engineCore.norminalRPM, 100.0f + 930.0f * 0.5f);
    Spool(engineCore, 30);
    // The hot mode is used up by the start. A test that starts another engine on the same aircraft
    // has to set it again.
    EXPECT_EQ(aircraft->m_startMode, Controller::StartMode::Cold);
    EXPECT_EQ(engineCore.CurrentEngineState, EngineCore::EngineState::Active);
}

TEST_F(KitAircraftTest, LowFuelRefusesAStartAndStopsARunningEngine) {
    aircraft->fuelLevel = 1.0f;
    engineCore.StartEngine();
    EXPECT_FALSE(engineCore.start);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Engine Default Engine cannot start due to low fuel"), 1);

    aircraft->fuelLevel = 3000.0f;
    aircraft->m_startMode = Controller::StartMode::Hot;
    engineCore.controlInput = 1.0f;
    engineCore.StartEngine();
    Spool(engineCore, 60);
    const float running = engineCore.coreRPM;
    // Stops the test unless the engine is really near its 1030 maximum, so that the later
    // comparison with half of this value shows a true spool-down.
    ASSERT_GT(running, 900.0f);
    aircraft->fuelLevel = 4.0f;  // below 5 kg: the engine shuts down and spools down
    Spool(engineCore, 1);
    EXPECT_EQ(engineCore.CurrentEngineState, EngineCore::EngineState::Off);
    EXPECT_FALSE(engineCore.active);
    Spool(engineCore, 20);
    EXPECT_LT(engineCore.coreRPM, running * 0.5f);
    EXPECT_LT(engineCore.corePower, 0.5f);
}

TEST_F(KitAircraftTest, OverspeedDamagesTheEngine) {
    struct Case {
        double mach;
        bool damaged;
    };
    for (const Case& c : std::vector<Case>{{2.5, false}, {3.2, true}}) {
        // A new engine core for each case keeps the damage flag and state of one Mach number out
        // of the next.
        EngineCore e;
        e.Initialize(aircraft, nullptr);
        aircraft->m_startMode = Controller::StartMode::Hot;
        e.StartEngine();
        // The Mach number is raised after the start, so the case covers a running engine meeting
        // overspeed and not a refused start. The two values bracket the limit.
        core->m_atmosphere.M = c.mach;
        Spool(e, 0.1);
        EXPECT_EQ(e.damaged, c.damaged) << c.mach;
        // Comparing two booleans checks both directions: at 2.5 the engine must not be Off, at 3.2
        // it must be.
        EXPECT_EQ(e.CurrentEngineState == EngineCore::EngineState::Off, c.damaged) << c.mach;
    }
}

TEST_F(KitAircraftTest, AfterburnerNeedsAMixedAfterburningEngine) {
    struct Case {
        SkyralisTurbofan::EngineType type;
        SkyralisTurbofan::ReheatSystem reheat;
        bool burns;
    };
    // The first row meets both conditions and each of the others breaks just one, so a failure
    // points at the condition that was ignored.
    const std::vector<Case> cases{
        {SkyralisTurbofan::EngineType::Mixed, SkyralisTurbofan::ReheatSystem::Afterburning, true},
        {SkyralisTurbofan::EngineType::Unmixed, SkyralisTurbofan::ReheatSystem::Afterburning, false},
        {SkyralisTurbofan::EngineType::Mixed, SkyralisTurbofan::ReheatSystem::noReheat, false},
    };
    for (const Case& c : cases) {
        // This fan gets no exit point. The test calls SlowCompute and not Compute, which is the
        // call that pushes on the body.
        auto* fan = Make("Engine", root)->AddComponent<SkyralisTurbofan>();
        fan->engineType = c.type;
        fan->reheatSystem = c.reheat;
        fan->controller = aircraft;
        fan->computer = core;
        fan->Initialize();
        aircraft->m_startMode = Controller::StartMode::Hot;
        fan->core.StartEngine();
        fan->EngageAfterburner();
        // The burner factor builds up over many frames. At 1/60 s a frame, 600 calls are 10 s,
        // enough to pass 0.5 if the burner lights at all.
        for (int i = 0; i < 600; ++i)
            fan->SlowCompute();
        EXPECT_EQ(fan->core.burnerFactor > 0.5f, c.burns) << static_cast<int>(c.type);
        fan->DisEngageAfterburner();
        EXPECT_FALSE(fan->core.afterburnerOperative);
    }
}

TEST_F(KitAircraftTest, ThrustFallsWithHeightAndFuelFlowFollowsIt) {
    struct Case {
        double height;
        float coreFactor, burnerFactor;
        bool wet;
        double kN;
    };
    // The height factor falls by 0.65 per 10000 m from 1.225 and is divided by 1.225. At 5000 m it
    // is 0.9 / 1.225 = 0.735, so 80 kN dry becomes about 58.8 kN.
    const double f5000 = (1.225 - 0.65 * 0.5) / 1.225;
    // Full dry thrust is 80 kN and full burner raises it to 130. The factor reaches zero at about
    // 18846 m, where the remainder of roughly 0.65 N fits the tolerances. At 25000 m the formula
    // would go negative, so that row requires thrust to be held at zero.
    const std::vector<Case> cases{
        {0, 0.5f, 0.0f, false, 40.0},    {5000, 1.0f, 0.0f, false, 80.0 * f5000}, {0, 1.0f, 1.0f, true, 130.0},
        {18846, 1.0f, 0.0f, false, 0.0}, {25000, 1.0f, 1.0f, true, 0.0},
    };
    SkyralisTurbofan* fan = Turbofan();
    ASSERT_TRUE(fan->allOk);
    for (const Case& c : cases) {
        core->m_height = c.height;
        fan->core.coreFactor = c.coreFactor;
        fan->core.burnerFactor = c.burnerFactor;
        fan->core.afterburnerOperative = c.wet;
        // Cleared for each case because low thrust leaves mf untouched; otherwise the zero-thrust
        // rows would show the flow of the row before.
        fan->mf = 0.0f;
        fan->AnalyseThermodynamics();
        EXPECT_NEAR(fan->currentThrust, c.kN, 1e-3) << c.height;
        EXPECT_NEAR(fan->engineThrust, 1000.0 * c.kN, 1.0) << c.height;
        // Flow is thrust times 80 dry or 200 wet, per hour, hence the 3600. Sea level at half core
        // gives 40 * 80 / 3600 = 0.889 kg/s, and full burner gives 130 * 200 / 3600 = 7.22 kg/s.
        const double flow = c.kN > 1.0 ? c.kN * (c.wet ? 200.0 : 80.0) / 3600.0 : 0.0;
        EXPECT_NEAR(fan->mf, flow, 1e-4) << c.height;
    }
    // Thrust of 0.5 kN leaves the last fuel flow standing.
    fan->mf = 1.25f;
    core->m_height = 0;
    // 0.5 / 80 of the 80 kN dry thrust is 0.5 kN, below the 1 kN from which the flow is
    // recalculated.
    fan->core.coreFactor = 0.5f / 80.0f;
    fan->core.burnerFactor = 0.0f;
    fan->AnalyseThermodynamics();
    EXPECT_NEAR(fan->currentThrust, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(fan->mf, 1.25f);
}

TEST_F(KitAircraftTest, ThrustActsAlongTheExitPoint) {
    SkyralisTurbofan* fan = Turbofan();
    // Written directly, since Compute applies the stored thrust without working it out again. The
    // exit point keeps its default rotation, so the force lies along world z.
    fan->engineThrust = 50000.0f;
    fan->core.EGT_target = 800.0f;
    fan->Compute(0.02f);
    EXPECT_NEAR(body->accumulated().force.z, 50000.0f, 1.0f);
    // One call brings EGT to a thousandth of its target, 0.8 out of 800, so it lags behind the
    // target instead of jumping to it.
    EXPECT_NEAR(fan->EGT, 800.0f * 0.001f, 1e-4f);
    fan->thrustFactor = -0.25f;  // reverse
    fan->Compute(0.02f);
    // No physics step runs between the two calls, so the forces add up: 50000 - 0.25 * 50000 =
    // 37500.
    EXPECT_NEAR(body->accumulated().force.z, 50000.0f - 12500.0f, 1.0f);
}

TEST_F(KitAircraftTest, TurbofanPrerequisites) {
    // This fan lacks both links, yet the message names the core, so the core is checked first. The
    // aircraft message appears once a computer is set.
    auto* lonely = Make("Lonely")->AddComponent<SkyralisTurbofan>();
    lonely->Initialize();
    EXPECT_FALSE(lonely->allOk);
    EXPECT_TRUE(log.Contains("Prerequisites not met on Engine Lonely....Core not connected"));
    auto* unbodied = Make("Unbodied")->AddComponent<SkyralisTurbofan>();
    unbodied->computer = core;
    unbodied->Initialize();
    EXPECT_TRUE(log.Contains("Prerequisites not met on Engine Unbodied....Aircraft not connected"));
    unbodied->SlowCompute();
    EXPECT_FLOAT_EQ(unbodied->engineThrust, 0.0f);
}

TEST_F(KitAircraftTest, IgnitionClearsTheRequestsHalfASecondLater) {
    SkyralisTurbofan* fan = Turbofan();
    fan->core.StartEngine();
    fan->core.Compute();  // Off -> Starting sends the ignition message
    EXPECT_EQ(fan->core.CurrentEngineState, EngineCore::EngineState::Starting);
    EXPECT_TRUE(fan->core.start);
    // Ten steps fall short of the half second and the further thirty go past it, so the request
    // must outlive the first check and be gone by the second.
    Step(10);
    EXPECT_TRUE(fan->core.start);
    Step(30);
    EXPECT_FALSE(fan->core.start);
    EXPECT_FALSE(fan->core.shutdown);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();

    // The message needs its handler: an engine object without a turbofan is reported.
    EngineCore bare;
    bare.Initialize(aircraft, nullptr);
    bare.engine = Make("BareEngine", root)->transform();
    bare.StartEngine();
    bare.Compute();
    // The failed message is logged but does not hold back the state change.
    EXPECT_EQ(bare.CurrentEngineState, EngineCore::EngineState::Starting);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SendMessage ReturnIgnition has no receiver! (sent to 'BareEngine')"),
              1)
        << log.Dump();
}

TEST(KitTank, LoadsByModeAndUnit) {
    struct Case {
        SkyralisTank::Mode mode;
        SkyralisTank::FuelUnit unit;
        SkyralisTank::FuelType type;
        float capacity, fill;
        double kg;
    };
    // Weights need only a unit factor, while volumes also need the density of the fuel: 370 US
    // gallons are 1400.6 litres, and at 790 kg per cubic metre that is 1106.5 kg. The factors are
    // the tank's own. The more exact 0.45359237 for the pound would shift the second row by 0.27
    // kg, well outside its tolerance of 0.016 kg.
    const std::vector<Case> cases{
        {SkyralisTank::Mode::Static, SkyralisTank::FuelUnit::Kilogram, SkyralisTank::FuelType::JP8, 3200, 100, 3200},
        {SkyralisTank::Mode::Static, SkyralisTank::FuelUnit::Pounds, SkyralisTank::FuelType::JP8, 7000, 50,
         7000 * 0.4535147547721863 * 0.5},
        {SkyralisTank::Mode::Static, SkyralisTank::FuelUnit::USLiquidGallon, SkyralisTank::FuelType::JetA1, 370, 100,
         370 * 3.785409927368164 * 0.001 * 790},
        {SkyralisTank::Mode::Static, SkyralisTank::FuelUnit::ImperialGallon, SkyralisTank::FuelType::JetB, 100, 80,
         100 * 4.546090126037598 * 0.001 * 781 * 0.8},
    };
    for (const Case& c : cases) {
        engine::World world;
        auto* t = world.CreateGameObject("Tank")->AddComponent<SkyralisTank>();
        t->mode = c.mode;
        t->fuelUnit = c.unit;
        t->fuelType = c.type;
        t->_capacity = c.capacity;
        t->m_fillLevel = c.fill;
        t->Initialize();
        EXPECT_NEAR(t->_actualAmount, c.kg, c.kg * 1e-5) << static_cast<int>(c.unit);
        EXPECT_FLOAT_EQ(t->currentAmount(), t->_actualAmount);
    }
    engine::World world;
    // Mode and fill level keep their defaults, so the amount comes from the shape: depth times the
    // mean of the two areas, 0.5 * (2 + 1) / 2 = 0.75 cubic metres, or 607.5 kg at 810.
    auto* box = world.CreateGameObject("Box")->AddComponent<SkyralisTank>();
    box->m_depth = 0.5f;
    box->m_topArea = 2.0f;
    box->m_bottomArea = 1.0f;
    box->fuelType = SkyralisTank::FuelType::JP6;
    box->Initialize();
    EXPECT_NEAR(box->m_volume, 0.75f, 1e-6f);
    EXPECT_NEAR(box->_actualAmount, 0.75 * 810, 1e-3);
}

class FuelSystemTest : public KitAircraftTest {
protected:
    void SetUp() override {
        KitAircraftTest::SetUp();
        aircraft->_timestep = 0.02f;  // frames of 50 a second: the flow is drawn over each
    }
    // Creates a full tank and adds it to the aircraft. Capacity and mode are set before
    // Initialize, which derives the amount from them. Call order matters: the first tank
    // registered gives the system its fuel type name and carries the alert sound.
    SkyralisTank* Tank(const char* name, SkyralisTank::TankType type, SkyralisTank::TankPosition at, float kg,
                       SkyralisTank::FuelType fuel = SkyralisTank::FuelType::JetB) {
        auto* t = Make(name, root)->AddComponent<SkyralisTank>();
        t->tankType = type;
        t->tankPosition = at;
        t->fuelType = fuel;
        t->mode = SkyralisTank::Mode::Static;
        t->_capacity = kg;
        t->Initialize();
        aircraft->m_fuelTanks.emplace_back(t);
        return t;
    }
    // Hands the system a copy of the tank list, so a tank made later is not seen until this is
    // called again. The returned reference is to the same system each time.
    SkyralisFuelSystem& Fuel() {
        SkyralisFuelSystem& f = aircraft->m_fuelSystem;
        f.controller = aircraft;
        f.fuelTanks = aircraft->m_fuelTanks;
        f.Initialize();
        return f;
    }
    // These values are static and outlive the test. A leftover unlimited_fuel of 1 would stop the
    // tanks from draining in the tests that follow.
    void TearDown() override {
        MainGamePlay::unlimited_fuel = 0;
        DebugInfo::internal_fuel_left = DebugInfo::internal_fuel_right = DebugInfo::internal_fuel_center = 0.0f;
        DebugInfo::external_fuel = DebugInfo::external_fuel_center = 0.0f;
    }

    using Type = SkyralisTank::TankType;
    using Pos = SkyralisTank::TankPosition;
};

TEST_F(FuelSystemTest, DropTanksDrainCentreFirstThenWingsHalfEach) {
    auto* internal = Tank("Main", Type::Internal, Pos::Center, 3000);
    auto* left = Tank("LeftDrop", Type::External, Pos::Left, 1000);
    auto* right = Tank("RightDrop", Type::External, Pos::Right, 1000);
    auto* centre = Tank("CentreDrop", Type::External, Pos::Center, 10);
    SkyralisFuelSystem& fuel = Fuel();
    EXPECT_FLOAT_EQ(aircraft->fuelCapacity, 5010.0f);
    aircraft->fuelFlow = 5.0f;  // kg/s
    fuel.Compute();
    EXPECT_NEAR(centre->_currentAmount, 10.0f - 0.1f, 1e-5f);  // the whole flow for one physics step
    EXPECT_FLOAT_EQ(left->_currentAmount, 1000.0f);
    // Emptied by hand, as burning 10 kg at 0.1 kg a frame would take 100 frames.
    centre->_currentAmount = 0.0f;
    fuel.Compute();
    EXPECT_NEAR(left->_currentAmount, 1000.0f - 0.05f, 1e-4f);  // n = 3 - 1
    EXPECT_NEAR(right->_currentAmount, 1000.0f - 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(internal->_currentAmount, 3000.0f);
    // A dropped tank is neither counted nor drained.
    left->attached = false;
    // The released tank still holds 999.95 kg. With the other wing tank dry, the internal tank has
    // to supply the full 0.1 kg.
    right->_currentAmount = 0.0f;
    fuel.Compute();
    EXPECT_NEAR(internal->_currentAmount, 3000.0f - 0.1f, 1e-3f);
    EXPECT_NEAR(left->_currentAmount, 1000.0f - 0.05f, 1e-4f);
}

// The debug overlay shows where the fuel is: the sums of each frame's draw, attached drop tanks only.
TEST_F(FuelSystemTest, TheDebugOverlayReceivesTheSumsOfEachSide) {
    Tank("Left", Type::Internal, Pos::Left, 700);
    Tank("Right", Type::Internal, Pos::Right, 600);
    Tank("Centre", Type::Internal, Pos::Center, 500);
    Tank("WingDrop", Type::External, Pos::Left, 400);
    auto* centreDrop = Tank("CentreDrop", Type::External, Pos::Center, 300);
    auto* released = Tank("Released", Type::External, Pos::Right, 200);
    released->attached = false;
    SkyralisFuelSystem& fuel = Fuel();
    // Zero flow lets Compute publish the sums without changing any tank.
    aircraft->fuelFlow = 0.0f;
    fuel.Compute();
    EXPECT_FLOAT_EQ(DebugInfo::internal_fuel_left, 700.0f);
    EXPECT_FLOAT_EQ(DebugInfo::internal_fuel_right, 600.0f);
    EXPECT_FLOAT_EQ(DebugInfo::internal_fuel_center, 500.0f);
    // The total is 400 + 300: the centre drop tank counts here as well as in its own figure, and
    // the released 200 kg is left out.
    EXPECT_FLOAT_EQ(DebugInfo::external_fuel, 700.0f);
    EXPECT_FLOAT_EQ(DebugInfo::external_fuel_center, 300.0f);
    // The sums before this frame's draw: the centre drop tank is drained after they are taken.
    aircraft->fuelFlow = 6.0f;
    fuel.Compute();
    EXPECT_FLOAT_EQ(DebugInfo::external_fuel_center, 300.0f);
    fuel.Compute();
    EXPECT_NEAR(DebugInfo::external_fuel_center, 300.0f - 6.0f * 0.02f, 1e-4f);
    // The overlay trails the tank by one draw. After two frames at 0.12 kg it shows 299.88 while
    // the tank holds 299.76.
    EXPECT_FLOAT_EQ(DebugInfo::external_fuel_center, centreDrop->_currentAmount + 6.0f * 0.02f);
}

// Dividing by the number of drop tanks less one, as with three tanks, would divide by zero here. A
// lone tank must give the undivided 2 * 0.02 = 0.04 kg.
TEST_F(FuelSystemTest, OneWingDropTankSuppliesTheWholeFlow) {
    Tank("Main", Type::Internal, Pos::Center, 3000);
    auto* drop = Tank("Drop", Type::External, Pos::Right, 500);
    SkyralisFuelSystem& fuel = Fuel();
    aircraft->fuelFlow = 2.0f;
    fuel.Compute();
    EXPECT_NEAR(drop->_currentAmount, 500.0f - 0.04f, 1e-4f);
}

// Drawn over the frame, so the burn per second does not depend on the frame rate (nor on the physics step).
TEST_F(FuelSystemTest, FlowPerFrameIsFlowTimesTheFrame) {
    auto* main = Tank("Main", Type::Internal, Pos::Center, 3000);
    SkyralisFuelSystem& fuel = Fuel();
    aircraft->fuelFlow = 3.0f;
    // The physics step matches neither frame length. A draw tied to it would be 0.06 kg both
    // times, instead of 0.1 and 0.0208.
    aircraft->_fixedTimestep = 0.02f;
    for (float frame : {1.0f / 30.0f, 1.0f / 144.0f}) {
        aircraft->_timestep = frame;
        const float before = main->_currentAmount;
        fuel.Compute();
        EXPECT_NEAR(before - main->_currentAmount, 3.0f * frame, 1e-4f);
        EXPECT_NEAR(fuel.fuelFlow, 3.0f * frame, 1e-6f);
        EXPECT_FLOAT_EQ(fuel.timeFactor, frame);
    }
}

TEST_F(FuelSystemTest, WingTanksShareWhenTheCentreIsEmpty) {
    auto* left = Tank("L", Type::Internal, Pos::Left, 1000);
    auto* right = Tank("R", Type::Internal, Pos::Right, 1000);
    auto* centre = Tank("C", Type::Internal, Pos::Center, 0);
    SkyralisFuelSystem& fuel = Fuel();
    EXPECT_EQ(fuel.LeftTanks.size(), 1u);
    EXPECT_EQ(fuel.CentralTanks.size(), 1u);
    aircraft->fuelFlow = 1.0f;
    fuel.Compute();
    // The flow of 0.02 kg a frame is halved between the sides because the centre tank, though
    // listed, is empty.
    EXPECT_NEAR(left->_currentAmount, 1000.0f - 0.01f, 1e-4f);
    EXPECT_NEAR(right->_currentAmount, 1000.0f - 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(centre->_currentAmount, 0.0f);
    // Selecting one side drains that side alone, and returns to automatic when it runs dry.
    fuel.fuelSelector = SkyralisFuelSystem::FuelSelector::Left;
    fuel.Compute();
    // The earlier 0.01 kg plus the whole 0.02 kg of this frame, now that one side carries all the
    // flow.
    EXPECT_NEAR(left->_currentAmount, 1000.0f - 0.03f, 1e-4f);
    left->_currentAmount = 0.0f;
    fuel.Compute();
    EXPECT_EQ(fuel.fuelSelector, SkyralisFuelSystem::FuelSelector::Automatic);
}

TEST_F(FuelSystemTest, UnlimitedFuelKeepsTheTanksButNotTheWarning) {
    auto* main = Tank("Main", Type::Internal, Pos::Center, 40);
    SkyralisFuelSystem& fuel = Fuel();
    MainGamePlay::unlimited_fuel = 1;  // the room's rule
    aircraft->fuelFlow = 5.0f;
    for (int i = 0; i < 10; ++i)
        fuel.Compute();
    EXPECT_FLOAT_EQ(main->_currentAmount, 40.0f);
    // The tank is full at 40 of 40 and still raises the warning, so the threshold is in kilograms
    // and not a share of the capacity.
    EXPECT_TRUE(aircraft->fuelLow);
    EXPECT_TRUE(fuel.fuelAlertActivated);
    // Ten times the tank's capacity: the system takes the amount as it stands and does not limit
    // it.
    main->_currentAmount = 400.0f;
    fuel.Compute();
    EXPECT_FALSE(fuel.fuelAlertActivated);
    EXPECT_TRUE(aircraft->fuelLow);  // stays raised
    EXPECT_FLOAT_EQ(aircraft->fuelLevel, 400.0f);
}

TEST_F(FuelSystemTest, SetUpErrors) {
    SkyralisFuelSystem& empty = Fuel();
    EXPECT_FALSE(empty.initialized);
    EXPECT_TRUE(log.Contains("No fuel tank is assigned to aircraft!!"));
    Tank("A", Type::Internal, Pos::Center, 100, SkyralisTank::FuelType::JetA1);
    Tank("B", Type::Internal, Pos::Left, 100, SkyralisTank::FuelType::JP8);
    // The same system as empty, so this call must also turn initialized from false to true. Mixed
    // fuels are logged as an error but do not stop the set-up, and the first tank's type is used.
    SkyralisFuelSystem& mixed = Fuel();
    EXPECT_TRUE(mixed.initialized);
    EXPECT_EQ(mixed.fuelType, "JetA1");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Fuel Type Selection not uniform"), 1);
}

TEST_F(FuelSystemTest, LowFuelAlertSoundsFromTheFirstTank) {
    auto* main = Tank("Main", Type::Internal, Pos::Center, 100);
    // The clip is assigned before Fuel() because the alert's audio source is looked for right
    // after set-up, before any Compute.
    aircraft->m_fuelSystem.fuelAlert = engine::AudioClip::Create("fuel_low", 1.0f);
    SkyralisFuelSystem& fuel = Fuel();
    engine::Transform* point = main->transform()->Find("Alert Point");
    ASSERT_NE(point, nullptr);
    auto* source = point->gameObject()->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    EXPECT_FLOAT_EQ(source->maxDistance, 50.0f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source->dopplerLevel, 0.0f);
    EXPECT_FALSE(source->isPlaying());
    main->_currentAmount = 40.0f;
    fuel.Compute();
    EXPECT_TRUE(source->isPlaying());
    main->_currentAmount = 80.0f;
    fuel.Compute();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(FuelSystemTest, NegativeAmountsAreClearedAfterTheTotal) {
    auto* main = Tank("Main", Type::Internal, Pos::Center, 100);
    SkyralisFuelSystem& fuel = Fuel();
    aircraft->fuelFlow = 0.0f;
    main->_currentAmount = -3.0f;
    fuel.Compute();
    // The total is summed before the tank is cleared, so the negative amount shows in fuelLevel
    // for this one frame.
    EXPECT_FLOAT_EQ(aircraft->fuelLevel, -3.0f);
    EXPECT_FLOAT_EQ(main->_currentAmount, 0.0f);
}

}  // namespace
}  // namespace sortie
