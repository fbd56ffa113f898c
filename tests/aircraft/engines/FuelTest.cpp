// The fuel system under an aircraft body: an engine, its jet thrust as the flow source, and drop tanks below the
// body. Fuel ticks every second from 1 s after the first frame; the refill at the load fraction comes at 5 s.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/engines/SimFuelConsumption.h"
#include "game/aircraft/engines/SimFuelDropTank.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/NaviText.h"
#include "game/session/MainGamePlay.h"
#include "tests/aircraft/flightmodel/FlightModelTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using flightmodel_test::FlightModelMessageLog;

class FuelTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        MainGamePlay::unlimited_fuel = 0;
        root = Make("Jet", nullptr, false);
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 10000.0f;
        control = root->AddComponent<SimAircraftControl>();
        control->enableThrottleInput = false;
        engineObject = Make("Engine", root);
        jet = engineObject->AddComponent<SimTurbineEngine>();
        jet->aircraftControl = control;
        jet->useThrottle = true;
        jet->engineON = true;
        jet->engineRPM = 1000.0f;
        engineLog = engineObject->AddComponent<FlightModelMessageLog>();
        thrust = Make("Nozzle", engineObject)->AddComponent<SimJetThrust>();
        thrust->turbineEngine = jet;
        thrust->RPM_Thurst_Ratio = 10.0f;
        fuel = Make("Fuel", root)->AddComponent<SimFuelConsumption>();
        fuel->simJetThrust = thrust;
        fuel->simTurbineEngine = jet;
        fuel->maxIntFuel = 3000.0f;
    }
    void TearDown() override { MainGamePlay::unlimited_fuel = 0; }

    SimFuelDropTank* Tank(const std::string& name, float litres) {
        engine::GameObject* store = Make(name, Make("Pylon_" + name, root));
        auto* tank = store->AddComponent<SimFuelDropTank>();
        tank->maxFuel_L = litres;
        store->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return tank;
    }
    // A fixed dry thrust, as the jet would publish it: its own tick is switched off.
    void Thrust(float newtons) {
        thrust->SetEnabled(false);
        thrust->engineThrust = newtons;
    }
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

    engine::GameObject* root = nullptr;
    engine::GameObject* engineObject = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraftControl* control = nullptr;
    SimTurbineEngine* jet = nullptr;
    FlightModelMessageLog* engineLog = nullptr;
    SimJetThrust* thrust = nullptr;
    SimFuelConsumption* fuel = nullptr;
};

TEST_F(FuelTest, TheFlowComesFromTheDryThrustAndTheConsumption) {
    root->SetActive(true);
    Thrust(50000.0f);
    Run(1.05);                                                // the first tick is 1 s after the first frame
    EXPECT_NEAR(fuel->flowRate_kg_per_hour, 10710.0f, 0.1f);  // 50 kN x 214.2
    EXPECT_NEAR(fuel->flowRate_L_per_second, 10710.0f / 0.81f / 3600.0f, 1e-4f);
    EXPECT_NEAR(fuel->flowRate_L_per_second, 3.67f, 0.01f);
    EXPECT_NEAR(fuel->currentIntFuel, 3000.0f - fuel->flowRate_L_per_second, 1e-3f);
    jet->afterBurner = true;
    fuel->TSFC_wet = 500.0f;
    Run(1.0);
    EXPECT_NEAR(fuel->flowRate_kg_per_hour, 25000.0f, 0.1f);
    // A running engine burns at least the idle flow, a stopped one nothing.
    Thrust(0.0f);
    fuel->flowRate_idle_kg_per_hour = 300.0f;
    Run(1.0);
    EXPECT_FLOAT_EQ(fuel->flowRate_kg_per_hour, 300.0f);
    jet->engineON = false;
    Run(1.0);
    EXPECT_FLOAT_EQ(fuel->flowRate_kg_per_hour, 0.0f);
}

TEST_F(FuelTest, DropTanksBurnFirstEachAShareAndTheInternalFuelWaits) {
    SimFuelDropTank* left = Tank("Left", 100.0f);
    SimFuelDropTank* right = Tank("Right", 100.0f);
    root->SetActive(true);
    Thrust(50000.0f);
    Run(5.1);  // the refill collects the tanks
    ASSERT_EQ(fuel->dropTanksList.size(), 2u);
    const float flow = fuel->flowRate_L_per_second;
    const float l0 = left->currentFuel_L, r0 = right->currentFuel_L;
    Run(3.0);
    EXPECT_NEAR(l0 - left->currentFuel_L, 1.5f * flow, 1e-3f);
    EXPECT_NEAR(r0 - right->currentFuel_L, 1.5f * flow, 1e-3f);
    EXPECT_FLOAT_EQ(fuel->currentIntFuel, 3000.0f);
    EXPECT_NEAR(fuel->currentExtFuel, left->currentFuel_L + right->currentFuel_L, 1e-3f);
    EXPECT_NEAR(fuel->totalFuel, 3000.0f + fuel->currentExtFuel, 1e-3f);

    // Dry tanks are never drawn below empty; the flow they cannot give comes from inside.
    Run(60.0);
    EXPECT_EQ(left->currentFuel_L, 0.0f);
    EXPECT_EQ(right->currentFuel_L, 0.0f);
    EXPECT_EQ(fuel->currentExtFuel, 0.0f);
    EXPECT_NEAR(fuel->currentIntFuel, 3000.0f + 200.0f - flow * 60.0f - 3.0f * flow + flow * 0.0f, 0.05f);
}

// A released tank leaves the aircraft's fuel at once; the one left then gives the whole flow, not half of it.
TEST_F(FuelTest, AfterOneOfTwoTanksIsReleasedTheOtherGivesTheWholeFlow) {
    SimFuelDropTank* left = Tank("Left", 500.0f);
    SimFuelDropTank* right = Tank("Right", 500.0f);
    root->SetActive(true);
    Thrust(50000.0f);
    Run(5.1);
    engine::GameObject* store = left->gameObject();
    store->SendMessage("JettisonDrop");
    Step();
    EXPECT_EQ(store->GetComponent<SimFuelDropTank>(), nullptr);
    const float flow = fuel->flowRate_L_per_second;
    const float r0 = right->currentFuel_L;
    Run(2.0);
    EXPECT_NEAR(r0 - right->currentFuel_L, 2.0f * flow, 1e-3f);
    EXPECT_NEAR(fuel->currentExtFuel, right->currentFuel_L, 1e-4f);
    EXPECT_EQ(fuel->dropTanksList.size(), 1u);
}

// Burned fuel, the drop in the litres on board less what left with a released tank, equals the integral of the
// flow, with the throttle moving and across a release. The comparison is made just before a fuel tick: the flow
// of a tick is what the following second burns.
TEST_F(FuelTest, FuelBurnedIsTheIntegralOfTheFlowAlsoAcrossADropTankRelease) {
    SimFuelDropTank* left = Tank("Left", 300.0f);
    Tank("Right", 300.0f);
    thrust->atmosphere = root->AddComponent<SimAtmosphere>();
    thrust->RPM_Thurst_Ratio = 30.0f;
    root->SetActive(true);
    Run(6.5);  // past the refill and the first tick that counts the collected tanks
    const float start = fuel->totalFuel;
    double integral = 0.0, released = 0.0;
    for (int frame = 0; frame < 60 * 150 - 30; ++frame) {
        const float t = frame / 60.0f;
        control->inputThrottle = 0.6f + 0.4f * std::sin(t * 0.3f);
        if (frame == 60 * 40) {
            released = left->currentFuel_L;
            left->gameObject()->SendMessage("Fire");
        }
        integral += fuel->flowRate_L_per_second * kFrame;
        Step();
    }
    const double burned = start - fuel->totalFuel - released;
    RecordProperty("burned_L", std::to_string(burned));
    RecordProperty("integral_L", std::to_string(integral));
    EXPECT_GT(burned, 800.0);
    EXPECT_NEAR(burned, integral, 0.005 * integral);
    EXPECT_LT(fuel->currentIntFuel, 3000.0f);  // the tanks ran dry on the way
}

TEST_F(FuelTest, AnEmptyAircraftStopsItsEngineEverySecondAndKeepsATankMass) {
    auto* tankBody = Make("TankBody", root)->AddComponent<engine::Rigidbody>();
    tankBody->isKinematic = true;
    fuel->fuelTankRigid = tankBody;
    root->SetActive(true);
    Thrust(50000.0f);
    Run(6.1);  // the tick after the refill weighs the full tanks
    EXPECT_NEAR(tankBody->mass, 3000.0f * 0.81f, 0.01f);
    fuel->currentIntFuel = 2.0f;  // less than one second of flow
    Run(1.0);
    EXPECT_EQ(fuel->currentIntFuel, 0.0f);
    Run(3.0);
    EXPECT_EQ(engineLog->Count("EngineOff"), 3);
    EXPECT_FALSE(jet->engineON);
    EXPECT_GT(tankBody->mass, 0.0f);
}

TEST_F(FuelTest, TheRefuelBonusFollowsTheFuelBurned) {
    struct Case {
        float to;
        int multiplier, bonus;
    };
    root->SetActive(true);
    Thrust(0.0f);
    Run(1.0);
    for (const Case& c : std::vector<Case>{{70, 1, 300}, {80, 1, 0}, {0, 1, 1000}, {30, 3, 2000}}) {
        fuel->XP_rewardMultiply = c.multiplier;
        fuel->currentIntFuel = 3000.0f * c.to / 100.0f;
        Run(1.0);
        EXPECT_EQ(fuel->refuelBonusXP, c.bonus) << c.to << " x" << c.multiplier;
    }
}

TEST_F(FuelTest, ARefuelFillsUpAndNarratesTheBonusLater) {
    auto* narrator = Make("Narrator")->AddComponent<FlightModelMessageLog>();
    Make("Banner")->AddComponent<NaviText>();
    (void)narrator;
    root->SetActive(true);
    Thrust(0.0f);
    Run(1.0);
    fuel->currentIntFuel = 1500.0f;
    Run(1.0);
    ASSERT_EQ(fuel->refuelBonusXP, 500);
    root->BroadcastMessage("ReFuel");
    EXPECT_EQ(fuel->currentIntFuel, 3000.0f);
    EXPECT_EQ(fuel->temp, 500);
    auto* banner = world.FindObjectOfType<NaviText>();
    Run(4.9);
    EXPECT_TRUE(banner->textToDisplay.empty());
    Run(0.2);
    EXPECT_EQ(banner->textToDisplay, "Refuel & Reload Bonus: 500 XP");
}

TEST_F(FuelTest, UnlimitedFuelFreezesEverythingAndHidesTheReadout) {
    engine::GameObject* panel = Make("Panel");
    auto* touch = panel->AddComponent<AdvancedTouchControlController>();
    auto* text = Make("FuelText", panel)->AddComponent<engine::Text>();
    touch->textFuelPercent = text;
    auto* tankBody = Make("TankBody", root)->AddComponent<engine::Rigidbody>();
    tankBody->isKinematic = true;
    tankBody->mass = 7.0f;
    fuel->fuelTankRigid = tankBody;
    MainGamePlay::unlimited_fuel = 1;
    root->SetActive(true);
    Thrust(50000.0f);
    Run(10.0);
    EXPECT_EQ(fuel->currentIntFuel, 3000.0f);
    EXPECT_EQ(tankBody->mass, 7.0f);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    MainGamePlay::unlimited_fuel = 0;
    fuel->SlowStart();
    EXPECT_TRUE(text->gameObject()->activeSelf());
    Thrust(0.0f);
    Run(2.0);  // the readout shows the percent of the tick before
    EXPECT_EQ(text->text, "100.0%");
}

TEST_F(FuelTest, AnAIAircraftKeepsItsFuelAndTheSpawnersLoadLastsUntilTheRefill) {
    root->SetActive(true);
    root->BroadcastMessage("SetAIAircraft");  // before the first frame, as the AI spawner does
    Thrust(50000.0f);
    Step();
    root->BroadcastMessage("SetFuelLoadPercent", 50.0f);
    EXPECT_EQ(fuel->currentIntFuel, 1500.0f);
    Run(4.0);
    EXPECT_EQ(fuel->currentIntFuel, 1500.0f);
    Run(1.1);
    EXPECT_EQ(fuel->currentIntFuel, 3000.0f);
    Run(3.0);
    EXPECT_EQ(fuel->currentIntFuel, 3000.0f);
    EXPECT_TRUE(log.Contains("**************************** SET AI DEFAULT FUEL LOAD "));
}

TEST_F(FuelTest, ATankAnswersWhoItIsAndAReloadCollectsTheTanksAgain) {
    SimFuelDropTank* tank = Tank("Left", 100.0f);
    root->SetActive(true);
    tank->gameObject()->SendMessage("DropTankIden", engine::Value(fuel->gameObject()));
    ASSERT_EQ(fuel->dropTanksList.size(), 1u);
    EXPECT_EQ(fuel->currentExtFuel, 1.0f);
    tank->DropTankIden(fuel->gameObject());
    EXPECT_EQ(fuel->dropTanksList.size(), 1u);
    root->BroadcastMessage("ReLoad");
    EXPECT_TRUE(fuel->dropTanksList.empty());
    Run(3.1);
    EXPECT_EQ(fuel->dropTanksList.size(), 1u);
}

TEST_F(FuelTest, ATanksBodyWeighsItsFuel) {
    SimFuelDropTank* tank = Tank("Left", 1000.0f);
    root->SetActive(true);
    Run(1.1);
    EXPECT_NEAR(tank->rig->mass, 50.0f + 810.0f, 1e-3f);
    tank->currentFuel_L = 100.0f;
    tank->gameObject()->SendMessage("ReFuel");
    EXPECT_EQ(tank->currentFuel_L, 1000.0f);
}

}  // namespace
}  // namespace sortie
