#include "apps/sortie/FlightTrace.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/engines/SimFuelConsumption.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisAirfoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/flightkit/VantoSkyra_SnapOnTerrain.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

namespace fs = std::filesystem;
using engine::AnimationCurve;
using engine::GameObject;
using engine::Vector3;
using Foil = SkyralisAerofoil;

constexpr float kSeaLevel = 100.0f;   // m, where the "SeaLevel" object stands
constexpr float kHeight = 3000.0f;    // m of the aircraft's origin
constexpr float kSpeed = 150.0f;      // m/s, straight ahead (heading 0)
constexpr std::size_t kColumns = 39;  // of every row

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');)
        out.push_back(cell);
    return out;
}

// The kit's figures at the moment the trace writes a row: a system that runs right after it in the same step.
class Snapshot : public engine::WorldSystem {
public:
    Snapshot(FlightTrace& trace, FixedController& jet) : trace_(trace), jet_(jet) {}
    int order() const override { return trace_.order() + 1; }
    void FixedStep(float) override {
        if (trace_.rows() == seen_) return;
        seen_ = trace_.rows();
        const SkyralisCore& core = *jet_.m_core;
        const SkyralisTurbofan& fan = *jet_.m_fans.front();
        // Positions are written from the sea-level reference.
        const Vector3 p = jet_.transform()->position() - Vector3(0, kSeaLevel, 0);
        const double thrust = fan.engineThrust > 0.0f ? fan.engineThrust * fan.thrustFactor : 0.0;
        rows.push_back({p.x, p.y, p.z, core.z, core.V, core.Vkts, jet_.m_computer->m_KIAS, core.m_atmosphere.M, core.α,
                        core.β, core.n, core.ф, core.θ, core.ψ, jet_.throttleInput(), thrust, jet_.fuelLevel,
                        fan.core.coreRPM, fan.core.active ? fan.mf * 3600.0 : 0.0});
    }
    // Per row: x, y, z, altitude, speed, knots, indicated knots, Mach, angle of attack, sideslip, load factor,
    // bank, pitch, heading, throttle, thrust, fuel, core RPM, fuel flow.
    std::vector<std::vector<double>> rows;

private:
    FlightTrace& trace_;
    FixedController& jet_;
    long seen_ = 0;
};

// The own model's figures when the trace writes a row, as Snapshot takes the kit's.
class OwnSnapshot : public engine::WorldSystem {
public:
    OwnSnapshot(FlightTrace& trace, GameObject& jet) : trace_(trace), jet_(jet) {}
    int order() const override { return trace_.order() + 1; }
    void FixedStep(float) override {
        if (trace_.rows() == seen_) return;
        seen_ = trace_.rows();
        const auto* aircraft = jet_.GetComponent<SimAircraft>();
        const auto* control = jet_.GetComponent<SimAircraftControl>();
        const auto* engine = jet_.transform()->Find("Engine")->GetComponent<SimTurbineEngine>();
        const auto* thrust = jet_.GetComponentInChildren<SimJetThrust>();
        const auto* fuel = jet_.GetComponentInChildren<SimFuelConsumption>();
        const Vector3 p = jet_.transform()->position();
        rows.push_back({p.x, p.y, p.z, aircraft->altitude, aircraft->vFuseAirSpeed.magnitude(),
                        aircraft->fwdIndicatedAirspeed * 1.94384, aircraft->fwdAirspeed_mach, aircraft->alpha,
                        control->inputThrottle, thrust->thrustForce, fuel->totalFuel * fuel->fuelDensity,
                        engine->engineRPM, fuel->flowRate_kg_per_hour});
    }
    // Per row: x, y, z, altitude, speed, indicated knots, Mach, angle of attack, throttle, thrust, fuel, RPM, flow.
    std::vector<std::vector<double>> rows;

private:
    FlightTrace& trace_;
    GameObject& jet_;
    long seen_ = 0;
};

// A small kit jet (body without gravity, core, flight computer, a wing pair, a turbofan and a tank) tagged as the
// player's, and a trace file of its own per test.
class FlightTraceTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = 0.0f;
        file = fs::temp_directory_path() / ("flight-trace-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv");
        GameObject* sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
        sea->transform()->SetPosition({0, kSeaLevel, 0});
    }
    void TearDown() override {
        VantoSkyra_Input::throttleControl = 0.0f;
        std::error_code ec;
        fs::remove(file, ec);
    }

    FixedController* Jet(bool player = true) {
        root = Make("Jet");
        if (player) root->tag = "Player";
        root->transform()->SetPosition({10, kHeight, -20});
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        jet = root->AddComponent<FixedController>();
        jet->emptyWeight = 8000.0f;
        jet->jetFuelType = Controller::JetFuelType::JetA1;
        core = Make("Core", root)->AddComponent<SkyralisCore>();
        core->m_atmosphere.m_windState = FAtmosphere::State::Off;
        Make("Computer", root)->AddComponent<FixedComputer>();
        section->liftCurve = AnimationCurve({{-90, -0.1f}, {-10, -1.0f}, {0, 0}, {10, 1.0f}, {90, 0.1f}});
        section->dragCurve = AnimationCurve::Constant(-90, 90, 0.01f);
        section->momentCurve = AnimationCurve::Constant(-90, 90, 0.0f);
        jet->m_fuselage._leftWing = Wing("LeftWing", -3.0f, Foil::Position::Left);
        jet->m_fuselage._rightWing = Wing("RightWing", 3.0f, Foil::Position::Right);
        fan = Make("Engine", root)->AddComponent<SkyralisTurbofan>();
        fan->exitPoint = Make("Exit", fan->gameObject())->transform();
        auto* tank = Make("Tank", root)->AddComponent<SkyralisTank>();
        tank->fuelType = SkyralisTank::FuelType::JetA1;
        tank->mode = SkyralisTank::Mode::Static;
        tank->_capacity = 2000.0f;
        body->SetVelocity({0, 0, kSpeed});
        return jet;
    }
    Foil* Wing(const char* name, float x, Foil::Position side) {
        auto* foil = Make(name, root)->AddComponent<Foil>();
        foil->transform()->SetLocalPosition(Vector3(x, 0, 0));
        foil->transform()->SetLocalScale(Vector3(4.0f, 0.1f, 2.0f));
        foil->m_position = side;
        foil->rootAirfoil = section;
        foil->tipAirfoil = section;
        return foil;
    }
    void RunTo(double t) {
        while (world.time() + 1e-9 < t)
            Step();
    }
    // The content's prefab as the player's aircraft in the flight-test scene, or nullptr (a failure is added).
    // `settle` runs the scene's first frame before the aircraft is made.
    GameObject* SpawnInFlightTest(const char* prefab, float height, bool settle = true) {
        const char* content = std::getenv("SORTIE_CONTENT");
        if (content == nullptr) {
            ADD_FAILURE() << "SORTIE_CONTENT names the content folder";
            return nullptr;
        }
        engine::ContentLibrary::Install(world, content);
        if (!world.LoadScene("FlightTest")) {
            ADD_FAILURE() << log.Dump();
            return nullptr;
        }
        if (settle) Step();
        GameObject* original = engine::Resources::Load(prefab);
        if (original == nullptr) {
            ADD_FAILURE() << log.Dump();
            return nullptr;
        }
        GameObject* made = world.Instantiate(original, {0, height, 0}, engine::Quaternion::identity());
        made->tag = "Player";
        return made;
    }

    fs::path file;
    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    FixedController* jet = nullptr;
    SkyralisCore* core = nullptr;
    SkyralisTurbofan* fan = nullptr;
    std::shared_ptr<SkyralisAirfoil> section = std::make_shared<SkyralisAirfoil>();
};

TEST_F(FlightTraceTest, HeaderNamesEveryColumnWithItsUnit) {
    FlightTrace::Install(world, file);
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);  // written at once, before any row
    const std::vector<std::string> want = {
        "time_s",     "x_m",         "y_m",        "z_m",        "altitude_m",   "speed_ms",     "speed_kts",
        "ias_kts",    "cas_kts",     "mach",       "aoa_deg",    "sideslip_deg", "load_g",       "bank_deg",
        "pitch_deg",  "heading_deg", "throttle",   "thrust_N",   "fuel_kg",      "rpm",          "fuel_flow_kg_h",
        "gear",       "flaps",       "airbrake",   "canopy",     "volt_V",       "pressure_psi", "station",
        "count",      "health_pct",  "view",       "fov_deg",    "origin_x_m",   "origin_y_m",   "origin_z_m",
        "radar_mode", "stt_range_m", "closing_ms", "seeker_lock"};
    EXPECT_EQ(Cells(lines[0]), want);
}

TEST_F(FlightTraceTest, WritesARowEveryTenthOfASecondOfGameTimeOnceThereIsAPlayer) {
    Make("Spectator")->tag = "Player";  // tagged, but no kit aircraft: passed over
    FlightTrace& trace = FlightTrace::Install(world, file);
    RunTo(1.0);
    EXPECT_EQ(trace.rows(), 0);
    Jet(false);  // not the player's yet
    RunTo(1.5);
    EXPECT_EQ(trace.rows(), 0);
    root->tag = "Player";
    RunTo(60.0 + 1e-3);            // long enough for the game clock's float steps to drift off the row times
    EXPECT_EQ(trace.rows(), 585);  // 1.6 .. 60.0

    const std::vector<std::string> lines = Lines(file);  // flushed as written
    ASSERT_EQ(lines.size(), 586u);
    double last = 0.0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double t = std::stod(Cells(lines[i])[0]);
        EXPECT_NEAR(t, 1.5 + 0.1 * static_cast<double>(i), 1e-6) << lines[i];
        if (i > 1) {
            EXPECT_NEAR(t - last, 0.1, 1e-6);
        }
        last = t;
    }
}

TEST_F(FlightTraceTest, RowsCarryTheKitsFlightState) {
    Jet();
    FlightTrace& trace = FlightTrace::Install(world, file);
    Snapshot& kit = world.AddSystem<Snapshot>(trace, *jet);
    Step();
    jet->m_startMode = Controller::StartMode::Hot;
    jet->TurnOnEngines();
    VantoSkyra_Input::throttleControl = 0.8f;
    RunTo(3.0);

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), kit.rows.size() + 1);
    ASSERT_GE(kit.rows.size(), 29u);
    // Written as the kit has them, to the decimals of each column (calibrated airspeed: checked below).
    const int column[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const double tolerance[] = {0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 5e-5, 0.005, 0.005,
                                0.05,  0.005, 0.005, 0.005, 5e-4,  0.05,  0.005, 0.05, 0.05};
    for (std::size_t r = 0; r < kit.rows.size(); ++r) {
        const std::vector<std::string> cells = Cells(lines[r + 1]);
        ASSERT_EQ(cells.size(), kColumns) << lines[r + 1];
        auto cell = [&](int i) { return std::stod(cells[static_cast<std::size_t>(i)]); };
        for (std::size_t k = 0; k < kit.rows[r].size(); ++k)
            EXPECT_NEAR(cell(column[k]), kit.rows[r][k], tolerance[k] + 1e-9) << "row " << r << " column " << column[k];

        // And the values make sense for a jet 2900 m above the reference, 150 m/s straight ahead.
        SCOPED_TRACE(lines[r + 1]);
        EXPECT_NEAR(cell(4), kHeight - kSeaLevel, 30.0);
        EXPECT_NEAR(cell(5), kSpeed, 15.0);
        EXPECT_NEAR(cell(6), cell(5) * 1.94384, 0.05);
        EXPECT_LT(cell(7), cell(6));  // thinner air: indicated below true airspeed
        EXPECT_GT(cell(7), 0.7 * cell(6));
        EXPECT_NEAR(cell(8), cell(7), 10.0);          // calibrated near indicated at this Mach
        EXPECT_NEAR(cell(9), cell(5) / 328.6, 0.01);  // speed of sound near 2900 m
        EXPECT_GE(cell(17), 0.0);
        EXPECT_GT(cell(18), 1900.0);
        EXPECT_LE(cell(18), 2000.0);
    }
    // The engine has run up: thrust, the published throttle.
    const std::vector<std::string> last = Cells(lines.back());
    EXPECT_GT(std::stod(last[17]), 1000.0);
    EXPECT_NEAR(std::stod(last[16]), 0.8, 1e-3);
    EXPECT_GT(std::stod(last[19]), 300.0);  // core RPM spooling up, of 1000 at full power
    EXPECT_GT(std::stod(last[20]), 0.0);    // kg/h
}

// The F-16C content in the flight-test scene, air-started by its spawn placement (carried level at 200 m/s).
TEST_F(FlightTraceTest, TracesTheF16CDuringItsAirStart) {
    GameObject* f16 = SpawnInFlightTest("F16C", 5000);
    ASSERT_NE(f16, nullptr);
    if (f16->GetComponent<VantoSkyra_SnapOnTerrain>() == nullptr) f16->AddComponent<VantoSkyra_SnapOnTerrain>();
    FlightTrace& trace = FlightTrace::Install(world, file);
    const double t0 = world.time();
    RunTo(t0 + 5.0);
    EXPECT_EQ(trace.rows(), 50);
    auto* kit = f16->GetComponent<FixedController>();
    ASSERT_TRUE(kit != nullptr && kit->allOk) << log.Dump();

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 51u);
    for (std::size_t r = 5; r < lines.size(); ++r) {  // past the core's first smoothing
        SCOPED_TRACE(lines[r]);
        const std::vector<std::string> cells = Cells(lines[r]);
        ASSERT_EQ(cells.size(), kColumns);
        auto cell = [&](int i) { return std::stod(cells[static_cast<std::size_t>(i)]); };
        EXPECT_NEAR(cell(4), 5000.0, 10.0);         // sea level at 0
        EXPECT_NEAR(cell(5), 200.0, 1.0);           // held at cruise speed
        EXPECT_NEAR(cell(9), 200.0 / 320.5, 0.02);  // speed of sound at 5000 m
        EXPECT_LT(std::abs(cell(10)), 5.0);         // level: little angle of attack
        EXPECT_LT(std::abs(cell(13)), 2.0);         // wings level
        EXPECT_LT(std::abs(cell(15)), 1.0);         // heading north
        EXPECT_NEAR(cell(18), 3200.0, 50.0);        // the internal tank
        EXPECT_GE(cell(16), 0.0);
        EXPECT_LE(cell(16), 1.0);
        EXPECT_EQ(lines[r].find("-0.00,"), std::string::npos);  // a zero carries no sign
        EXPECT_EQ(cells[27], "0");    // the "OFF" station, selected at the weapons' late start
        EXPECT_EQ(cells[29], "100");  // unhurt
        // No camera rig is on (the prefab's come on only for the aircraft being flown): the world never moved.
        EXPECT_EQ(cells[30], std::to_string(CameraManager::index));
        EXPECT_NEAR(cell(31), CameraZoomController::currentFOV, 0.005);
        EXPECT_EQ(cells[32] + cells[33] + cells[34], "0.000.000.00");
        // The radar is off and no seeker searches on the "OFF" station.
        EXPECT_EQ(cells[35] + "," + cells[36] + "," + cells[37] + "," + cells[38], "0,0,0.0,0");
    }
    // The gun selected: its station and its rounds; then the bombs.
    auto* weapons = f16->GetComponentInChildren<WeaponsManager>();
    ASSERT_NE(weapons, nullptr);
    weapons->SetWeapon(1);
    RunTo(world.time() + 0.25);
    std::vector<std::string> last = Cells(Lines(file).back());
    ASSERT_EQ(last.size(), kColumns);
    EXPECT_EQ(last[27], "1");
    EXPECT_EQ(last[28], "511");
    weapons->SetWeapon(4);
    RunTo(world.time() + 0.25);
    last = Cells(Lines(file).back());
    EXPECT_EQ(last[27], "4");
    EXPECT_EQ(last[28], "4");
    // The sensors: the radar's single-target track with its range and closing speed, and a hanging heat seeker's
    // lock once its display keeps it searching.
    auto* radar = f16->GetComponentInChildren<GenericRadarController>();
    ASSERT_NE(radar, nullptr);
    // Both held still (their timers off), so the cells show exactly the state set here.
    radar->SetEnabled(false);
    radar->current_mode = GenericRadarController::RADAR_MODE::STT;
    radar->STT_target_range = 1234.4f;
    radar->STT_target_closing_speed = -56.78f;
    HeatSeekMissileController* seeker = nullptr;
    for (HeatSeekMissileController* m : f16->GetComponentsInChildren<HeatSeekMissileController>())
        seeker = m;
    ASSERT_NE(seeker, nullptr) << "the AIM-9Ms on their rails";
    seeker->SetEnabled(false);
    seeker->isAct = seeker->isLocked = true;
    RunTo(world.time() + 0.15);
    last = Cells(Lines(file).back());
    EXPECT_EQ(last[35] + "," + last[36] + "," + last[37] + "," + last[38], "3,1234,-56.8,1");
}

// F16C_V1 on the own flight model, air-started by its spawn placement at 2000 m above the flight-test field (200 m/s,
// engine quick-started at idle) with the throttle at 0.8: the trace reads its SimAircraft, its engine and its fuel.
TEST_F(FlightTraceTest, TracesAnOwnModelAircraftFromItsSimAircraft) {
    GameObject* jetObject = SpawnInFlightTest("F16C_V1", 2000);
    ASSERT_NE(jetObject, nullptr);
    VantoSkyra_Input::throttleControl = 0.8f;
    FlightTrace& trace = FlightTrace::Install(world, file);
    OwnSnapshot& own = world.AddSystem<OwnSnapshot>(trace, *jetObject);
    const double t0 = world.time();
    RunTo(t0 + 10.0);
    EXPECT_EQ(trace.rows(), 99);  // the first row time only takes the load factor's reference

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), own.rows.size() + 1);
    const int column[] = {1, 2, 3, 4, 5, 7, 9, 10, 16, 17, 18, 19, 20};
    const double tolerance[] = {0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 5e-5, 0.005, 5e-4, 0.05, 0.005, 0.05, 0.05};
    for (std::size_t r = 0; r < own.rows.size(); ++r) {
        const std::vector<std::string> cells = Cells(lines[r + 1]);
        ASSERT_EQ(cells.size(), kColumns) << lines[r + 1];
        auto cell = [&](int i) { return std::stod(cells[static_cast<std::size_t>(i)]); };
        for (std::size_t k = 0; k < own.rows[r].size(); ++k)
            EXPECT_NEAR(cell(column[k]), own.rows[r][k], tolerance[k] + 1e-9) << "row " << r << " column " << column[k];

        SCOPED_TRACE(lines[r + 1]);
        EXPECT_NEAR(cell(4), 2000.0, 100.0);                   // sea level at 0; sinking slowly, the stick left alone
        EXPECT_NEAR(cell(5), 200.0, 15.0);                     // started at 200 m/s
        EXPECT_NEAR(cell(9), cell(5) / 349.2, 0.005);          // the own model's hot day: 303.4 K at 2000 m
        EXPECT_LT(cell(7), cell(6));                           // the model's indicated airspeed below the true one
        EXPECT_NEAR(cell(8), cell(6) * 0.91, 0.05 * cell(6));  // calibrated on the standard day at 2000 m
        EXPECT_LT(std::abs(cell(11)), 1.0);                    // no sideslip
        EXPECT_LT(std::abs(cell(13)), 2.0);                    // wings level
        EXPECT_LT(std::abs(cell(15)), 1.0);                    // heading north
        EXPECT_GE(cell(19), 1000.0);                           // at or above idle from the quick start on
        EXPECT_EQ(lines[r + 1].find("-0.00,"), std::string::npos);
    }
    // The load factor near 1 g in level flight, once the lift has built up; the engine spooled up and burning.
    const std::vector<std::string> last = Cells(lines.back());
    EXPECT_NEAR(std::stod(last[12]), 1.0, 0.3);
    EXPECT_NEAR(std::stod(last[16]), 0.8, 1e-3);
    EXPECT_GT(std::stod(last[17]), 20000.0);
    EXPECT_GT(std::stod(last[20]), 1000.0);
    EXPECT_NEAR(std::stod(last[18]), 3200.0, 20.0);  // full internal tank from the 5 s refill
}

// The F-16C's systems in the last columns once its air start has settled: gear and canopy travelled to up and
// closed (the canopy closes itself at speed), flaps and speed brake in, the generator's 115 V and full pressure.
TEST_F(FlightTraceTest, TheSystemsColumnsShowTheF16CsActuatorsAndNetworks) {
    GameObject* f16 = SpawnInFlightTest("F16C", 5000, false);  // ground below: the hold takes it for an air start
    ASSERT_NE(f16, nullptr);
    if (f16->GetComponent<VantoSkyra_SnapOnTerrain>() == nullptr) f16->AddComponent<VantoSkyra_SnapOnTerrain>();
    FlightTrace::Install(world, file);
    RunTo(world.time() + 30.0);  // past the spawn hold's 18 s and the gear's travel
    const std::vector<std::string> first = Cells(Lines(file)[1]);
    const std::vector<std::string> last = Cells(Lines(file).back());
    ASSERT_EQ(last.size(), kColumns);
    EXPECT_EQ(first[25], "0");     // a cold network at spawn
    EXPECT_EQ(last[21], "1.000");  // gear up
    EXPECT_EQ(last[22], "0.000");  // flaps in
    EXPECT_EQ(last[23], "0.000");  // speed brake in
    EXPECT_EQ(last[24], "1.000");  // canopy closed
    EXPECT_EQ(last[25], "115");
    EXPECT_EQ(last[26], "1000");
}

// F16C_V1 from its own systems: air-started with the gear up, it shows the gear travelling down when it is toggled,
// and its generator's bus and its pumps' lines.
TEST_F(FlightTraceTest, TheSystemsColumnsFollowAnOwnModelAircraftsMixerAndNetworks) {
    GameObject* jet = SpawnInFlightTest("F16C_V1", 2000);
    ASSERT_NE(jet, nullptr);
    VantoSkyra_Input::throttleControl = 0.8f;
    FlightTrace::Install(world, file);
    RunTo(world.time() + 2.0);
    const std::vector<std::string> before = Cells(Lines(file).back());
    ASSERT_EQ(before.size(), kColumns);
    jet->BroadcastMessage("ToggleGear", false);
    RunTo(world.time() + 1.0);
    const double moving = std::stod(Cells(Lines(file).back())[21]);
    RunTo(world.time() + 4.0);
    const std::vector<std::string> last = Cells(Lines(file).back());
    EXPECT_EQ(before[21], "1.000");  // raised by the air start
    EXPECT_GT(moving, 0.1);          // on its way
    EXPECT_LT(moving, 0.9);
    EXPECT_EQ(last[21], "0.000");  // down
    EXPECT_EQ(last[22], "0.000");  // flaps in at speed
    EXPECT_EQ(last[23], "0.000");  // airbrakes in at 0.8 throttle
    EXPECT_EQ(last[25], "115");
    EXPECT_EQ(last[26], "1000");
}

// A turbofan whose rating is not a number: its thrust reads "nan", where a zero would pass for an idle engine.
TEST_F(FlightTraceTest, AFaultInTheKitShowsInItsColumn) {
    Jet();
    fan->baseThrust_kN = std::nanf("");
    FlightTrace& trace = FlightTrace::Install(world, file);
    Step();
    jet->m_startMode = Controller::StartMode::Hot;
    jet->TurnOnEngines();
    VantoSkyra_Input::throttleControl = 0.8f;
    RunTo(2.0);
    ASSERT_GT(trace.rows(), 10);
    const std::vector<std::string> last = Cells(Lines(file).back());
    ASSERT_EQ(last.size(), kColumns);
    EXPECT_EQ(last[17], "nan");
    // No weapons manager and no damage model: no station, nothing held, whole.
    EXPECT_EQ(last[27], "-1");
    EXPECT_EQ(last[28], "0");
    EXPECT_EQ(last[29], "100");
    EXPECT_NEAR(std::stod(last[5]), kSpeed, 15.0);  // the rest of the row as before
}

TEST(FlightTraceCells, ValuesKeepThePatternsDecimalsAndFaultsShowAsTheyAre) {
    struct Case {
        double value;
        const char* pattern;
        const char* cell;
    };
    const Case cases[] = {
        {1234.5678, "0.00", "1234.57"}, {-3.25, "0.0", "-3.2"},        {-0.004, "0.00", "0.00"},
        {0.00004, "0.0000", "0.0000"},  {std::nan(""), "0.00", "nan"}, {-std::nan(""), "0.00", "nan"},
        {HUGE_VAL, "0.00", "inf"},      {-HUGE_VAL, "0.0", "-inf"},
    };
    for (const Case& c : cases) {
        std::string row;
        FlightTrace::AppendCell(row, c.value, c.pattern);
        EXPECT_EQ(row, c.cell) << c.value;
        FlightTrace::AppendCell(row, 1.0, "0");
        EXPECT_EQ(row, std::string(c.cell) + ",1");
    }
}

TEST_F(FlightTraceTest, AFileThatCannotBeOpenedIsNamedInTheError) {
    const fs::path bad = fs::temp_directory_path() / "no-such-folder-for-traces" / "trace.csv";
    try {
        FlightTrace::Install(world, bad);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.GetSystem<FlightTrace>(), nullptr);  // nothing half-installed
    FlightTrace::Install(world, file);                   // a good file still can be
    EXPECT_NE(world.GetSystem<FlightTrace>(), nullptr);
}

}  // namespace
}  // namespace sortie
