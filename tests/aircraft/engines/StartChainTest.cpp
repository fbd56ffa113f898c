// The cockpit start chain on a small aircraft: a DC bus on the battery, an AC bus, the APU (the own engine model
// without a throttle) and its controller, the main engine's start controller, and their switches.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Register.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/aircraft/electrical/SimBattery.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimAPUController.h"
#include "game/aircraft/engines/SimEngineController.h"
#include "game/aircraft/engines/SimJFSController.h"
#include "game/aircraft/engines/SimTHR_IDLE_OFF_Controller.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/foundation/GlobalInput.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace {

// Notes the switch clicks and camera shakes that reach its object.
class ChainProbe : public engine::Component {
public:
    void InteractableObjectUpdate(engine::GameObject* sw) {
        engine::test::Journal::Note(this, "InteractableObjectUpdate(" + (sw ? sw->name : std::string("none")) + ")");
    }
    void ShakeCameraIn3Second(float amplitude) {
        engine::test::Journal::Note(this, "ShakeCameraIn3Second(" + std::to_string(amplitude) + ")");
    }
};

class StartChain : public test::SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::throttleControl = 0.0f;
    }
    void TearDown() override {
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::throttleControl = 0.0f;
    }

    // The aircraft; the APU and the engine spool unless told not to (the test then sets their figures).
    void Build(bool spool = true) {
        mainPower = Switch("MAIN PWR");
        apuSwitch = Switch("APU");
        genSwitch = Switch("APU GEN");
        pump = Switch("FUEL BOOST", 3);
        startSwitch = Switch("ENG START");
        dc = Add<SimPowerBus>("DCBus");
        dc->bus_input_voltage = {0.0f, 0.0f};
        ac = Add<SimPowerBus>("ACBus");
        ac->bus_input_voltage = {0.0f, 0.0f};
        auto* battery = Add<SimBattery>("Battery");
        battery->battery_switch = mainPower;
        battery->batteryOutputPowerBuses = {dc};

        control = root->AddComponent<SimAircraftControl>();
        control->enableThrottleInput = false;  // the test sets the throttle
        apu = Add<SimTurbineEngine>("APUEngine");
        apu->SetEnabled(spool);
        apuControl = Add<SimAPUController>("APUControl");
        apuControl->simAPU_Engine = apu;
        apuControl->DC_power_input = dc;
        apuControl->AC_power_outputs = {ac};
        apuControl->switch_APU_start = apuSwitch;
        apuControl->switch_APU_GEN = genSwitch;
        Add<ChainProbe>("APUProbe", apuControl->gameObject());

        engine = Add<SimTurbineEngine>("Engine");
        engine->SetEnabled(spool);
        engine->useThrottle = true;
        engine->aircraftControl = control;
        other = OwnEngine("OtherEngine");
        starter = Add<SimEngineController>("EngineControl");
        starter->simAPU = apu;
        starter->simEngine = engine;
        starter->otherEngines = {other};
        starter->engine_start_switch = startSwitch;
        starter->boost_pump_switches = {pump};
        Add<ChainProbe>("StartProbe", starter->gameObject());
    }

    // Battery on and the DC bus at 24 V, past the APU's forced stop 3 s into the aircraft's life.
    void PowerUp() {
        Run(3.0);
        mainPower->ActionClick();
        Run(1.0);
    }
    // Frames until done() holds, at most a minute's worth; false when it never does.
    template <class F>
    bool RunUntil(F done) {
        for (int i = 0; i < 3600; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The APU spooled up to its maximum, its generator off.
    void APUAtFull() {
        apu->engineON = true;
        apu->engineRPM = apu->engineMaxRPM;
        apu->enginePercent = 1.0f;
    }
    float APUChannel() const { return ac->bus_input_voltage[0]; }

    Interactable_Object *mainPower = nullptr, *apuSwitch = nullptr, *genSwitch = nullptr, *pump = nullptr,
                        *startSwitch = nullptr;
    SimPowerBus *dc = nullptr, *ac = nullptr;
    SimAircraftControl* control = nullptr;
    SimTurbineEngine *apu = nullptr, *engine = nullptr, *other = nullptr;
    SimAPUController* apuControl = nullptr;
    SimEngineController* starter = nullptr;
};

TEST_F(StartChain, TheAPUNeedsTheStartVoltageOnTheDCBus) {
    struct Case {
        float volts;
        bool starts;
    } cases[] = {{23.9f, false}, {24.0f, true}, {115.0f, true}};
    Build();
    Activate();
    Run(3.0);  // past the APU's forced stop
    for (const Case& c : cases) {
        dc->bus_input_voltage[0] = c.volts;
        Run(1.0);  // the bus's tick
        ASSERT_FLOAT_EQ(dc->bus_ouput_voltage, c.volts);
        ClickTo(apuSwitch, 1);
        EXPECT_EQ(apu->engineON, c.starts) << c.volts << " V";
        ClickTo(apuSwitch, 0);
        EXPECT_FALSE(apu->engineON);
    }
}

// The battery writes its channel at the click; the bus outputs it at its next tick, and only then can the APU
// start.
TEST_F(StartChain, TheBatteryReachesTheDCBusAtTheBussTickNotAtTheClick) {
    Build();
    Activate();
    Run(0.5);  // half-way between two bus ticks
    mainPower->ActionClick();
    EXPECT_FLOAT_EQ(dc->bus_input_voltage[0], 24.0f);
    EXPECT_FLOAT_EQ(dc->bus_ouput_voltage, 0.0f);
    ClickTo(apuSwitch, 1);
    EXPECT_FALSE(apu->engineON);
    Run(0.6);
    EXPECT_FLOAT_EQ(dc->bus_ouput_voltage, 24.0f);
    ClickTo(apuSwitch, 0);
    ClickTo(apuSwitch, 1);
    EXPECT_TRUE(apu->engineON);
}

TEST_F(StartChain, TheAPUStartsOnlyWithItsGeneratorSwitchOff) {
    Build();
    Activate();
    PowerUp();
    ClickTo(genSwitch, 1);
    ClickTo(apuSwitch, 1);
    EXPECT_FALSE(apu->engineON);
    ClickTo(genSwitch, 0);  // any click of the controller's switches re-evaluates
    EXPECT_TRUE(apu->engineON);
}

// The generator is judged on a click: set at 50 % it stays off line past 80 % until the next click.
TEST_F(StartChain, TheAPUGeneratorGoesOnLineOnlyOnAClickAbove80Percent) {
    Build();
    Activate();
    PowerUp();
    ClickTo(apuSwitch, 1);
    ASSERT_TRUE(RunUntil([&] { return apu->enginePercent >= 0.5f; }));
    ClickTo(genSwitch, 1);
    EXPECT_FLOAT_EQ(APUChannel(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return apu->enginePercent > 0.8f; }));
    Run(2.0);
    EXPECT_FLOAT_EQ(APUChannel(), 0.0f);
    EXPECT_FLOAT_EQ(ac->bus_ouput_voltage, 0.0f);

    ClickTo(genSwitch, 0);
    ClickTo(genSwitch, 1);
    EXPECT_FLOAT_EQ(APUChannel(), 115.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(ac->bus_ouput_voltage, 115.0f);

    // The APU switch to 0 stops it and takes its generator off the bus at once.
    ClickTo(apuSwitch, 0);
    EXPECT_FALSE(apu->engineON);
    EXPECT_FLOAT_EQ(APUChannel(), 0.0f);
}

TEST_F(StartChain, AnAPURunningByContentIsForcedOffThreeSecondsIn) {
    Build();
    apu->engineON = true;
    Activate();
    Run(2.9);
    EXPECT_TRUE(apu->engineON);
    Run(0.2);
    EXPECT_FALSE(apu->engineON);
}

TEST_F(StartChain, TheEngineStartsWithTheAPUAt90PercentAndTheBoostPumpOn) {
    struct Case {
        float apuPercent;
        int pumpMode;
        bool starts;
    } cases[] = {{0.89f, 2, false}, {0.9f, 2, true}, {0.9f, 1, true}, {0.9f, 0, false}, {1.0f, 0, false}};
    Build(false);
    Activate();
    for (const Case& c : cases) {
        apu->enginePercent = c.apuPercent;
        pump->UpdateRender(c.pumpMode);
        ClickTo(startSwitch, 1);
        EXPECT_EQ(engine->engineON, c.starts) << "APU " << c.apuPercent << ", pump " << c.pumpMode;
        ClickTo(startSwitch, 0);
        EXPECT_FALSE(engine->engineON);
    }
}

TEST_F(StartChain, AnotherEngineHalfWayThroughItsOwnStartBlocksTheStart) {
    struct Case {
        float rpm, maxRPM;
        bool starts;
    } cases[] = {
        {1500.0f, 5000.0f, false},  // 30 % of its maximum and past 1000 RPM: starting
        {800.0f, 5000.0f, true},    // not yet turning
        {2100.0f, 5000.0f, true},   // past 40 %
        {1500.0f, 6000.0f, false},
    };
    Build(false);
    Activate();
    APUAtFull();
    pump->UpdateRender(2);
    for (const Case& c : cases) {
        other->engineRPM = c.rpm;
        other->engineMaxRPM = c.maxRPM;
        other->engineRPMpercent = c.rpm / c.maxRPM;
        ClickTo(startSwitch, 1);
        EXPECT_EQ(engine->engineON, c.starts) << c.rpm << " of " << c.maxRPM << " RPM";
        ClickTo(startSwitch, 0);
    }
}

TEST_F(StartChain, AKitEngineHalfWayThroughItsStartBlocksTheStartToo) {
    Build(false);
    SkyralisTurbofan* fan = KitEngine("OtherFan");
    starter->turboFanOtherEngines = {fan};
    Activate();
    APUAtFull();
    pump->UpdateRender(2);
    fan->core.coreFactor = 0.3f;
    fan->core.coreRPM = 1500.0f;
    ClickTo(startSwitch, 1);
    EXPECT_FALSE(engine->engineON);
    fan->core.coreRPM = 800.0f;
    ClickTo(startSwitch, 0);
    ClickTo(startSwitch, 1);
    EXPECT_TRUE(engine->engineON);
}

// With the defaults the engine needs about 36.5 s from the start click to idle; the switch to 0 stops it.
TEST_F(StartChain, TheWholeChainByClicksBringsTheEngineToIdleIn36AndAHalfSeconds) {
    Build();
    Activate();
    PowerUp();
    ClickTo(apuSwitch, 1);
    ASSERT_TRUE(apu->engineON);
    pump->ActionClick();
    ASSERT_TRUE(RunUntil([&] { return apu->enginePercent >= 0.9f; }));
    ClickTo(startSwitch, 1);
    ASSERT_TRUE(engine->engineON);
    EXPECT_EQ(journal.Count("StartProbe.ShakeCameraIn3Second(1.000000)"), 0);  // no pivot set
    int frames = 0;
    while (engine->engineRPM < engine->engineMinRPM && frames < 60 * 60) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames * static_cast<double>(kFrame), 36.5, 0.5);

    ClickTo(startSwitch, 0);
    EXPECT_FALSE(engine->engineON);
}

TEST_F(StartChain, TheStartShakesTheCockpitCamera) {
    Build(false);
    engine::GameObject* pivot = Node("CockpitPivot");
    Add<ChainProbe>("Camera", pivot);
    starter->cockpitCameraPivot = pivot;
    Activate();
    APUAtFull();
    pump->UpdateRender(2);
    ClickTo(startSwitch, 1);
    EXPECT_EQ(journal.Of("Camera"), std::vector<std::string>{"Camera.ShakeCameraIn3Second(1.000000)"});
}

// Throttle slightly open: the start switch is named "disabled", so labels and hands skip it; back at idle its name
// returns within 0.5 s. The own engine reads its control stage's throttle, a kit engine the hub's.
TEST_F(StartChain, TheStartSwitchIsDisabledWhileTheThrottleIsOpen) {
    Build(false);
    Activate();
    control->inputThrottle = 0.01f;
    Run(0.5);
    EXPECT_EQ(startSwitch->gameObject()->name, "disabled");
    control->inputThrottle = 0.0f;
    Run(0.5);
    EXPECT_EQ(startSwitch->gameObject()->name, "ENG START");

    starter->simEngine = nullptr;
    starter->turboFanEngine = KitEngine("Fan");
    struct Case {
        float throttle;
        const char* name;
    } cases[] = {{0.11f, "disabled"}, {0.1f, "ENG START"}, {1.0f, "disabled"}, {0.0f, "ENG START"}};
    for (const Case& c : cases) {
        VantoSkyra_Input::throttleControl = c.throttle;
        Run(0.5);
        EXPECT_EQ(startSwitch->gameObject()->name, c.name) << c.throttle;
    }
}

TEST_F(StartChain, WithoutTheIdleRuleTheStartSwitchKeepsItsName) {
    Build(false);
    starter->enableStartSwitchOnlyWhenThrottleIdle = false;
    Activate();
    control->inputThrottle = 1.0f;
    Run(1.0);
    EXPECT_EQ(startSwitch->gameObject()->name, "ENG START");
}

// Everything in the running position through UpdateRender: the controllers hear no click.
TEST_F(StartChain, AQuickStartSetsTheSwitchesWithoutAClickAndRunsTheEngineAtIdle) {
    Build();
    Interactable_Object* lights = Switch("LIGHTS", 3);
    starter->other_switches_off_when_engine_off = {lights};
    Activate();
    journal.Clear();
    root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_TRUE(engine->engineON);
    EXPECT_FLOAT_EQ(engine->engineRPM, engine->engineMinRPM);
    EXPECT_EQ(startSwitch->selected_mode, 1);
    EXPECT_EQ(pump->selected_mode, 2);  // its last position
    EXPECT_EQ(lights->selected_mode, 1);
    EXPECT_EQ(mainPower->selected_mode, 1);  // the battery's own quick start
    EXPECT_EQ(journal.Count("StartProbe.InteractableObjectUpdate(ENG START)"), 0);
    EXPECT_EQ(journal.Count("APUProbe.InteractableObjectUpdate(MAIN PWR)"), 0);
    EXPECT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, SimEngineController::kQuickStartTimeFactor);
    Run(2.9);
    EXPECT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, SimEngineController::kQuickStartTimeFactor);
    Run(0.2);
    EXPECT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, 0.02f);
}

// An aircraft created while another one's quick start lasts still restores the normal factor after its own quick
// start, so a later cold start takes its 36.5 s.
TEST_F(StartChain, AQuickStartOfAnAircraftCreatedDuringAnotherOnesLeavesTheNormalFactor) {
    Build();
    Activate();
    root->BroadcastMessage("EngineQuickStartNow");
    Run(1.0);
    ASSERT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, SimEngineController::kQuickStartTimeFactor);
    auto* second = Make("Second")->AddComponent<SimEngineController>();
    EXPECT_FLOAT_EQ(second->saveJetStartTimeFactor, 0.02f);
    second->gameObject()->SendMessage("EngineQuickStartNow");
    Run(3.1);
    EXPECT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, 0.02f);

    // The engine from rest to idle again takes the cold start's time.
    ClickTo(startSwitch, 0);
    engine->engineRPM = 0.0f;
    APUAtFull();
    apu->SetEnabled(false);
    pump->UpdateRender(2);
    ClickTo(startSwitch, 1);
    ASSERT_TRUE(engine->engineON);
    Run(30.0);
    EXPECT_LT(engine->engineRPM, engine->engineMinRPM);
}

TEST_F(StartChain, WithColdStartsTheEngineIsCreatedOffAndAtRest) {
    GamePlaySettingsController::enableColdStart = true;
    Build();
    engine->engineON = true;
    engine->engineRPM = 1000.0f;
    Activate();
    EXPECT_FALSE(engine->engineON);
    EXPECT_FLOAT_EQ(engine->engineRPM, 0.0f);
}

TEST_F(StartChain, WithoutColdStartsTheEngineKeepsItsContentState) {
    Build();
    engine->engineON = true;
    engine->engineRPM = 1000.0f;
    Activate();
    EXPECT_TRUE(engine->engineON);
    EXPECT_GE(engine->engineRPM, 999.0f);
}

// The automatic APU stop comes once per engine run: here a kit engine spools past 3000 RPM and keeps running; the
// switch to 0 re-arms it.
TEST_F(StartChain, TheAPUStopsItselfOnceTheEngineTurnsFastEnough) {
    Build(false);
    SkyralisTurbofan* fan = KitEngine("Fan");
    starter->simEngine = nullptr;
    starter->turboFanEngine = fan;
    starter->autoTurnOff_APU = true;
    Activate();
    APUAtFull();
    fan->core.active = true;
    fan->core.coreRPM = 2900.0f;
    Run(0.5);
    EXPECT_TRUE(apu->engineON);
    fan->core.coreRPM = 3100.0f;
    Run(0.5);
    EXPECT_FALSE(apu->engineON);
    EXPECT_TRUE(starter->APU_off);
    EXPECT_TRUE(fan->core.active);

    apu->engineON = true;  // restarted by hand: the rule has acted for this run
    Run(1.0);
    EXPECT_TRUE(apu->engineON);
    startSwitch->UpdateRender(0);
    starter->InteractableObjectUpdate(startSwitch->gameObject());
    EXPECT_TRUE(fan->core.shutdown);
    EXPECT_FALSE(starter->APU_off);
}

// A kit core held at its clutch RPM never runs by itself: the controller sets it running at 90 % of that RPM.
TEST_F(StartChain, AKitCoreInItsClutchedStartRunsAtNinetyPercentOfTheClutchRPM) {
    Build(false);
    SkyralisTurbofan* fan = KitEngine("Fan");
    starter->simEngine = nullptr;
    starter->turboFanEngine = fan;
    Activate();
    APUAtFull();
    pump->UpdateRender(2);
    ClickTo(startSwitch, 1);
    // The kit's ignition (not stepped here): starting, clutched.
    fan->core.CurrentEngineState = EngineCore::EngineState::Starting;
    fan->core.clutching = true;
    fan->core.active = true;
    const float clutch = fan->core.functionalRPM * fan->core.clutchingRPM_percent / 100.0f;
    fan->core.coreRPM = 0.89f * clutch;
    Run(1.0);
    EXPECT_EQ(fan->core.CurrentEngineState, EngineCore::EngineState::Starting);
    fan->core.coreRPM = 0.9f * clutch;
    Run(0.5);
    EXPECT_EQ(fan->core.CurrentEngineState, EngineCore::EngineState::Active);
    EXPECT_FALSE(fan->core.clutching);
}

TEST_F(StartChain, AStartSwitchThatIsMissingIsReportedOnce) {
    Build(false);
    starter->engine_start_switch = nullptr;
    Activate();
    starter->InteractableObjectUpdate(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no engine_start_switch"), 1);
}

// The jet fuel starter: both switches at 1 start it; its light comes on at its ready RPM, checked once a second,
// and goes off once the starter has stopped.
TEST_F(StartChain, TheJetFuelStartersLightShowsItsReadyRPM) {
    Build(false);
    Interactable_Object* jfsOn = Switch("JFS ON");
    Interactable_Object* jfsStart = Switch("JFS START");
    SimTurbineEngine* jfs = Add<SimTurbineEngine>("JFSEngine");
    jfs->engineMaxRPM = 10000.0f;
    auto* jfsControl = Add<SimJFSController>("JFSControl");
    jfsControl->simJFS_Engine = jfs;
    jfsControl->switch_JFS_ON = jfsOn;
    jfsControl->switch_JFS_Starter = jfsStart;
    auto* light = Node("ReadyLight")->AddComponent<engine::Renderer>();
    jfsControl->starter_ready_light = light;
    engine::GameObject* pivot = Node("CockpitPivot");
    Add<ChainProbe>("Camera", pivot);
    jfsControl->cockpitCameraPivot = pivot;
    jfsControl->shakeDelay = 2.0f;
    Activate();
    Run(3.1);  // past the starter's forced stop

    ClickTo(jfsOn, 1);
    EXPECT_FALSE(jfs->engineON);  // both are needed
    ClickTo(jfsStart, 1);
    EXPECT_TRUE(jfs->engineON);
    Run(1.9);
    EXPECT_EQ(journal.Count("Camera.ShakeCameraIn3Second(0.001500)"), 0);
    Run(0.2);
    EXPECT_EQ(journal.Count("Camera.ShakeCameraIn3Second(0.001500)"), 1);

    ASSERT_TRUE(RunUntil([&] { return jfs->engineRPM >= 9000.0f; }));
    Run(1.0);
    EXPECT_TRUE(jfsControl->isReady);
    EXPECT_TRUE(light->material()->IsKeywordEnabled("_EMISSION"));

    jfs->EngineOff();
    ASSERT_TRUE(RunUntil([&] { return jfs->engineRPM < 9000.0f; }));
    Run(1.0);
    EXPECT_FALSE(jfsControl->isReady);
    EXPECT_FALSE(light->material()->IsKeywordEnabled("_EMISSION"));
}

TEST_F(StartChain, IdleOnlySwitchesAreDisabledWhileTheThrottleIsOpen) {
    Build(false);
    Interactable_Object* a = Switch("JFS ON");
    Interactable_Object* b = Switch("JFS START");
    auto* idleOnly = Add<SimTHR_IDLE_OFF_Controller>("IdleOnly");
    idleOnly->throttle_idle_sw = {a, nullptr, b};
    Activate();
    VantoSkyra_Input::throttleControl = 0.5f;
    Run(0.5);
    EXPECT_EQ(a->gameObject()->name, "disabled");
    EXPECT_EQ(b->gameObject()->name, "disabled");
    VantoSkyra_Input::throttleControl = 0.1f;
    Run(0.5);
    EXPECT_EQ(a->gameObject()->name, "JFS ON");
    EXPECT_EQ(b->gameObject()->name, "JFS START");
}

}  // namespace
}  // namespace sortie

SORTIE_REGISTER_AS(sortie::ChainProbe, "StartChainProbe") {
    c.Method("InteractableObjectUpdate", &sortie::ChainProbe::InteractableObjectUpdate);
    c.Method("ShakeCameraIn3Second", &sortie::ChainProbe::ShakeCameraIn3Second);
}
