// The networks on the kit F-16C: the prefab spawned on the FlightTest runway with its engine control, and a battery,
// two buses, the F110's generator, two pumps and the gates wired onto it here (the aircraft's content does not
// carry them yet). The kit steps the engine core itself, from its own start 2 s after spawn to idle.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "game/aircraft/electrical/SimBattery.h"
#include "game/aircraft/electrical/SimGenerator.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/electrical/SimPowerBusConnector.h"
#include "game/aircraft/flaps/SimAutoAirBrake.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/gear/WheelBrake.h"
#include "game/aircraft/hydraulics/SimHydraulicLG.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/aircraft/hydraulics/SimHydraulicPump.h"
#include "game/aircraft/hydraulics/SimHydraulicSPD_BRK.h"
#include "game/aircraft/hydraulics/SimHydraulicWheelBrake.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;

// Loads the scene, spawns the aircraft and wires the systems before each test, and keeps plain
// pointers to the parts the test reads. A failed ASSERT in SetUp skips the test body, so the body
// can use the pointers unchecked.
class KitF16CNetworks : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // Both settings are static and would otherwise carry over from whatever ran earlier in the
        // same process.
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::throttleControl = 0.0f;
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        ASSERT_TRUE(world.LoadScene("FlightTest")) << log.Dump();
        GameObject* prefab = engine::Resources::Load("F16C");
        ASSERT_NE(prefab, nullptr) << log.Dump();
        root = world.Instantiate(prefab, engine::Vector3(0, 3, -1400), engine::Quaternion());
        // Taken off before the first frame runs, so it cannot act on the spawned aircraft. A
        // prefab without this component is left as it is.
        if (engine::Component* hold = root->GetComponent("VantoSkyra_SnapOnTerrain")) world.DestroyImmediate(hold);
        fan = root->GetComponentInChildren<SkyralisTurbofan>();
        ASSERT_NE(fan, nullptr);
        // Has to come last, because the wiring hangs the systems under root and hands fan to the
        // generator and both pumps.
        Wire();
    }

    // The systems hang under one object that is woken once they are wired.
    void Wire() {
        GameObject* systems = Make("Systems", root, false);
        auto node = [&](const char* name) { return Make(name, systems); };
        mainPower = node("MAIN PWR")->AddComponent<Interactable_Object>();
        dc = node("DCBus")->AddComponent<SimPowerBus>();
        // Two input slots, both starting at 0 V. The same size matters on the AC bus, where the
        // test reads slot 1 directly.
        dc->bus_input_voltage = {0.0f, 0.0f};
        ac = node("ACBus")->AddComponent<SimPowerBus>();
        ac->bus_input_voltage = {0.0f, 0.0f};
        auto* battery = node("Battery")->AddComponent<SimBattery>();
        battery->battery_switch = mainPower;
        battery->batteryOutputPowerBuses = {dc};
        generator = node("Generator")->AddComponent<SimGenerator>();
        generator->turboFanEngine1 = fan;
        generator->AC_power_outputs = {ac};
        auto* tie = node("ACtoDC")->AddComponent<SimPowerBusConnector>();
        tie->input_power_bus = ac;
        tie->output_power_bus = dc;
        // The tie feeds channel 1 of the DC bus, the bus that the battery also supplies.
        tie->ouput_channel = 1;

        systemA = node("SystemA")->AddComponent<SimHydraulicLine>();
        systemB = node("SystemB")->AddComponent<SimHydraulicLine>();
        // Each line gets its own pump, named after it (SystemAPump, SystemBPump), but both pumps
        // turn with the same engine and so should build pressure together.
        for (SimHydraulicLine* line : {systemA, systemB}) {
            auto* pump = Make(line->gameObject()->name + "Pump", systems)->AddComponent<SimHydraulicPump>();
            pump->turboFanEngine1 = fan;
            pump->output_HydraulicLine = line;
        }
        gear = node("GearSystem")->AddComponent<SimLandingGear>();
        auto* gearGate = node("GearGate")->AddComponent<SimHydraulicLG>();
        // Gear and airbrake hang on system A and the wheel brake on system B, so the three gates
        // can open together only once both lines have pressure.
        gearGate->simHydraulicLine = systemA;
        gearGate->simLandingGear = gear;
        airbrake = node("Airbrake")->AddComponent<SimAutoAirBrake>();
        auto* airbrakeGate = node("AirbrakeGate")->AddComponent<SimHydraulicSPD_BRK>();
        airbrakeGate->hydraulicLine = systemA;
        airbrakeGate->simAutoAirBrake = airbrake;
        brake = node("Brakes")->AddComponent<WheelBrake>();
        auto* brakeGate = node("BrakeGate")->AddComponent<SimHydraulicWheelBrake>();
        brakeGate->simHydraulicLine = systemB;
        brakeGate->wheelBrakes = {brake};
        // Waking the parent last means no component starts with a bus, line or engine pointer
        // still null.
        systems->SetActive(true);
    }

    GameObject* root = nullptr;
    SkyralisTurbofan* fan = nullptr;
    Interactable_Object* mainPower = nullptr;
    SimPowerBus* dc = nullptr;
    SimPowerBus* ac = nullptr;
    SimGenerator* generator = nullptr;
    SimHydraulicLine* systemA = nullptr;
    SimHydraulicLine* systemB = nullptr;
    SimLandingGear* gear = nullptr;
    SimAutoAirBrake* airbrake = nullptr;
    WheelBrake* brake = nullptr;
};

// Runs 900 frames, 15 s at 60 frames a second, noting when each stage is first reached, and
// afterwards checks the gaps between stages. Recording first and judging later lets one run cover
// the whole chain from battery to brakes.
TEST_F(KitF16CNetworks, AColdCockpitComesAliveAsTheF110SpoolsToIdle) {
    // Time (s after spawn) at which each thing first happened; -1 if it never did.
    double quickStart = -1, dc24 = -1, rpmThird = -1, acChannel = -1, idle = -1, pumps = -1, gates = -1;
    // Latches the first time a condition holds. A negative value means not yet seen, so a
    // condition that drops out and returns does not move the recorded time.
    auto first = [&](double& at, bool now) {
        if (at < 0 && now) at = world.time();
    };
    for (int frame = 0; frame < 60 * 15; ++frame) {
        Step();
        first(quickStart, mainPower->selected_mode == 1);
        first(dc24, dc->bus_ouput_voltage >= 24.0f);
        // 1000 * 10 / 300 gives 33.33 rpm, the same figure that is expected below as the
        // generator's minRPM.
        first(rpmThird, fan->core.coreRPM >= 1000.0f * 10.0f / 300.0f);
        first(acChannel, ac->bus_input_voltage[1] == 115.0f);
        // Both parts are needed: the state alone could change before the core has reached 100 rpm.
        first(idle, fan->core.CurrentEngineState == EngineCore::EngineState::Active && fan->core.coreRPM >= 100.0f);
        first(pumps, systemA->hydraulicPressure == 1000.0f && systemB->hydraulicPressure == 1000.0f);
        // Needs the three flags set in the same frame, so the time belongs to the slowest gate.
        first(gates, gear->act && airbrake->act && brake->act);
    }
    // These ASSERTs guard the differences that follow. With dc24 left at -1 and quickStart at 2,
    // the gap would be -3 and would pass the upper limit of 1 s.
    ASSERT_GT(quickStart, 0) << "the engine control's quick start reached no battery";
    EXPECT_NEAR(quickStart, 2.0, 0.05);
    ASSERT_GT(dc24, 0);
    // The extra 1e-6 absorbs rounding in the subtraction of two times, so a gap of exactly 1 s
    // still passes.
    EXPECT_LE(dc24 - quickStart, 1.0 + 1e-6);
    EXPECT_NEAR(generator->minRPM, 33.333f, 1e-3f);
    ASSERT_GT(rpmThird, 0);
    ASSERT_GT(acChannel, 0);
    EXPECT_LE(acChannel - rpmThird, 0.5 + 1e-6);
    // Together with the limit above, this places the generator between 0 and 0.5 s after the core
    // reaches its threshold, never ahead of it.
    EXPECT_GE(acChannel, rpmThird);
    ASSERT_GT(idle, 0) << "core RPM " << fan->core.coreRPM;
    ASSERT_GT(pumps, 0);
    EXPECT_LE(pumps - idle, 0.5 + 1e-6);
    ASSERT_GT(gates, 0);
    EXPECT_LE(gates - pumps, 0.5 + 1e-6);
    EXPECT_EQ(ac->bus_ouput_voltage, 115.0f);
    EXPECT_EQ(dc->bus_ouput_voltage, 115.0f);  // the tie carries the AC bus onto the DC bus
    EXPECT_FALSE(log.Contains("has no receiver")) << log.Dump();
    // Stores the measured times in the test report. They are reached only when the ASSERTs above
    // have passed, so no -1 placeholder is ever recorded.
    RecordProperty("dc_24V_after_quick_start_s", std::to_string(dc24 - quickStart));
    RecordProperty("generator_on_line_s", std::to_string(acChannel));
    RecordProperty("idle_s", std::to_string(idle));
    RecordProperty("pumps_full_after_idle_s", std::to_string(pumps - idle));
}

}  // namespace
}  // namespace sortie
