/*
 * Runs the supply side in simulated time. Battery, generators and connectors write voltages into a
 * bus's input channels; the bus outputs the highest one and broadcasts PowerSourceUpdate down its
 * tree when that output changes, and modules below it react. The battery acts at once on its
 * switch, while a bus may take up to a second and a generator or connector up to half a second, so
 * the Run lengths add up these delays. Fields are wired before Activate, and RPM, switches or
 * channels are changed afterwards.
 */
#include <gtest/gtest.h>

#include "game/aircraft/electrical/SimBattery.h"
#include "game/aircraft/electrical/SimElectronicModule.h"
#include "game/aircraft/electrical/SimGenerator.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/electrical/SimPowerBusConnector.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::LogLevel;

// A DC bus fed by the battery on channel 0 and the generator on channel 1, with a probe and a lamp module under it.
class PowerNetwork : public test::SystemsTest {
protected:
    // The aircraft is still inactive here, so a test can replace engines, switches or lists
    // between Build and Activate and the components wake with the final wiring.
    void Build() {
        mainPower = Switch("MAIN PWR");
        bus = Add<SimPowerBus>("DCBus");
        // One slot for each source. The array has to be sized here, because a writer whose channel
        // lies outside it is refused.
        bus->bus_input_voltage = {0.0f, 0.0f};
        // Sits under the bus and hears only its broadcasts; the second probe, under the battery,
        // lets the journal tell the two senders apart.
        Add<test::PowerProbe>("BusProbe", bus->gameObject());
        battery = Add<SimBattery>("Battery");
        battery->battery_switch = mainPower;
        battery->batteryOutputPowerBuses = {bus};
        battery->showMessageName = "MAIN PWR";
        Add<test::PowerProbe>("BatteryProbe", battery->gameObject());
        lamp = Node("Lamp");
        module = Add<SimElectronicModule>("Lamps", bus->gameObject());
        module->input_power = bus;
        // Fixed at on with no switch wired, so the lamp depends on the bus voltage alone.
        module->sw_selected_mode = 1;
        module->enableWhenPowerON = {lamp};
        module->disableWhenPowerOFF = {lamp};
        fan = KitEngine();
        generator = Add<SimGenerator>("Generator");
        generator->turboFanEngine1 = fan;
        generator->AC_power_outputs = {bus};
    }

    // These pointers stay null until Build runs; a test that needs only a bare bus leaves it out.
    Interactable_Object* mainPower = nullptr;
    SimPowerBus* bus = nullptr;
    SimBattery* battery = nullptr;
    GameObject* lamp = nullptr;
    SimElectronicModule* module = nullptr;
    SkyralisTurbofan* fan = nullptr;
    SimGenerator* generator = nullptr;
};

TEST_F(PowerNetwork, TheBatteryTellsItsTreeBeforeTheBusMovesAndTheBusFollowsWithinASecond) {
    Build();
    Activate();
    Run(2.0);
    // Drops whatever was sent during start-up, so the counts below belong to the click.
    journal.Clear();
    ASSERT_FALSE(lamp->activeSelf());

    mainPower->ActionClick();
    // The battery's own message went out at once, while the bus still read 0 V.
    EXPECT_EQ(journal.Count("BatteryProbe.PowerSourceUpdate"), 1);
    EXPECT_EQ(journal.Count("BusProbe.PowerSourceUpdate"), 0);
    EXPECT_EQ(bus->bus_input_voltage[0], 24.0f);
    EXPECT_EQ(bus->bus_ouput_voltage, 0.0f);
    EXPECT_EQ(battery->batteryOutputVoltage, 24.0f);
    EXPECT_EQ(StatusText(), "MAIN PWR ON");
    // The module reads the bus and not the battery, so it stays dark until the bus has ticked.
    EXPECT_FALSE(lamp->activeSelf());

    // A full second contains a bus tick wherever in the bus's cycle the click fell.
    Run(1.0);
    EXPECT_EQ(bus->bus_ouput_voltage, 24.0f);
    EXPECT_EQ(journal.Count("BusProbe.PowerSourceUpdate"), 1);
    EXPECT_TRUE(lamp->activeSelf());

    mainPower->ActionClick();
    EXPECT_EQ(battery->batteryOutputVoltage, 0.0f);
    EXPECT_EQ(StatusText(), "MAIN PWR OFF");
    Run(1.0);
    EXPECT_EQ(bus->bus_ouput_voltage, 0.0f);
    EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(PowerNetwork, TheBusOutputsItsHighestChannelAndTellsOnlyOnChange) {
    Build();
    // Left enabled, it would overwrite channel 1 with 0 V at its next tick, since the engine
    // stands still.
    generator->SetEnabled(false);  // the test writes the generator's channel itself
    Activate();
    bus->bus_input_voltage = {24.0f, 115.0f};
    Run(1.1);
    EXPECT_EQ(bus->bus_ouput_voltage, 115.0f);
    journal.Clear();

    // Losing the higher source drops the output to the next one: the highest of 24 and 0 is 24.
    bus->bus_input_voltage[1] = 0.0f;
    Run(1.0);
    EXPECT_EQ(bus->bus_ouput_voltage, 24.0f);
    EXPECT_EQ(journal.Count("BusProbe.PowerSourceUpdate"), 1);

    // A steady network sends nothing, however often the bus ticks.
    journal.Clear();
    Run(20.0);
    EXPECT_EQ(journal.Count("BusProbe.PowerSourceUpdate"), 0);
}

TEST_F(PowerNetwork, ABusWithoutChannelsReadsZero) {
    auto* empty = Add<SimPowerBus>("EmptyBus");
    // A leftover voltage shows that the tick writes zero for an empty channel list instead of
    // skipping the bus.
    empty->bus_ouput_voltage = 24.0f;  // left over from before
    Activate();
    Run(1.1);
    EXPECT_EQ(empty->bus_ouput_voltage, 0.0f);
}

TEST_F(PowerNetwork, ADisabledBusKeepsItsLastOutput) {
    Build();
    Activate();
    mainPower->ActionClick();
    Run(1.1);
    ASSERT_EQ(bus->bus_ouput_voltage, 24.0f);
    bus->SetEnabled(false);
    // The battery clears its channel, but with the bus's tick stopped nobody recomputes the
    // output, so consumers would go on reading 24 V.
    mainPower->ActionClick();
    Run(3.0);
    EXPECT_EQ(bus->bus_ouput_voltage, 24.0f);
}

TEST_F(PowerNetwork, AKitGeneratorComesOnLineAtAThirdOfTheIdleRpm) {
    Build();
    Interactable_Object* genSwitch = Switch("GEN", 3);
    generator->generator_on_switch = genSwitch;
    Activate();
    // Functional RPM 1000 at 10 % idle gives 100 RPM, and a third of that is about 33.3. Hence
    // 33.2 is too slow and 33.4 is enough.
    EXPECT_NEAR(generator->minRPM, 1000.0f * 10.0f / 300.0f, 1e-4f);

    struct Case {
        float coreRPM;
        int switchMode;
        float volts;
    } cases[] = {
        {33.2f, 1, 0.0f},                        // below a third of idle
        {33.4f, 1, 115.0f},                      // on line
        {100.0f, 1, 115.0f}, {100.0f, 0, 0.0f},  // switched off
        {100.0f, 2, 0.0f},                       // only position 1 is on
        {0.0f, 1, 0.0f},
    };
    for (const Case& c : cases) {
        fan->core.coreRPM = c.coreRPM;
        genSwitch->UpdateRender(c.switchMode);
        // Just over half a second, so the generator ticks at least once; it reads the switch
        // there, and no click is needed.
        Run(0.55);
        EXPECT_EQ(bus->bus_input_voltage[1], c.volts) << "core RPM " << c.coreRPM << ", switch " << c.switchMode;
        // The RPM is taken over in every case, including those where the switch or the threshold
        // keeps the voltage at 0.
        EXPECT_EQ(generator->rpm, c.coreRPM);
    }
}

TEST_F(PowerNetwork, TheGeneratorFollowsTheFasterOfTwoKitEngines) {
    Build();
    SkyralisTurbofan* second = KitEngine("Engine2");
    generator->turboFanEngine2 = second;
    Activate();
    // Below the threshold of about 33.3, so the 115 V can only come from the second engine's 50
    // RPM.
    fan->core.coreRPM = 10.0f;
    second->core.coreRPM = 50.0f;
    Run(0.55);
    EXPECT_EQ(generator->rpm, 50.0f);
    EXPECT_EQ(bus->bus_input_voltage[1], 115.0f);
}

TEST_F(PowerNetwork, AnOwnModelGeneratorComesOnLineAtItsEnginesIdle) {
    Build();
    SimTurbineEngine* left = OwnEngine("Left");
    SimTurbineEngine* right = OwnEngine("Right");
    // The kit engine must go, because its idle third would otherwise replace the own engines'
    // threshold of 1000.
    generator->turboFanEngine1 = nullptr;
    generator->simEngine = left;
    generator->simEngine2 = right;
    Activate();
    EXPECT_EQ(generator->minRPM, 1000.0f);
    // Either engine is enough, and exactly 1000 RPM already counts as on line while 999 does not.
    struct Case {
        float left, right, volts;
    } cases[] = {{999.0f, 0.0f, 0.0f}, {0.0f, 1000.0f, 115.0f}, {4000.0f, 200.0f, 115.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        left->engineRPM = c.left;
        right->engineRPM = c.right;
        Run(0.55);
        EXPECT_EQ(bus->bus_input_voltage[1], c.volts) << c.left << " and " << c.right << " RPM";
    }
}

TEST_F(PowerNetwork, AKitEngineSetsTheThresholdEvenBesideAnOwnEngine) {
    // The own engine drives the generator; the kit engine's idle third replaces its threshold.
    Build();
    SimTurbineEngine* own = OwnEngine();
    generator->simEngine = own;
    Activate();
    EXPECT_NEAR(generator->minRPM, 33.333f, 1e-3f);
    // 40 RPM is above the kit threshold of 33.3 but far below the own engine's idle of 1000, so
    // 115 V proves which threshold applies.
    own->engineRPM = 40.0f;
    fan->core.coreRPM = 0.0f;
    Run(0.55);
    EXPECT_EQ(generator->rpm, 40.0f);
    EXPECT_EQ(bus->bus_input_voltage[1], 115.0f);
}

TEST_F(PowerNetwork, TheGeneratorRewritesItsChannelOnEveryTick) {
    Build();
    Activate();
    fan->core.coreRPM = 100.0f;
    Run(0.55);
    bus->bus_input_voltage[1] = 0.0f;  // another writer on the same channel
    // A voltage from another writer lasts only until the generator's next tick, so two sources
    // sharing a channel overwrite each other instead of combining.
    Run(0.5);
    EXPECT_EQ(bus->bus_input_voltage[1], 115.0f);
}

TEST_F(PowerNetwork, AGeneratorWithoutAnEngineDeliversNothing) {
    Build();
    generator->turboFanEngine1 = nullptr;
    Activate();
    // Preset, so that the zero below shows the generator clearing its channel rather than leaving
    // it alone.
    bus->bus_input_voltage[1] = 115.0f;
    Run(0.55);
    EXPECT_EQ(bus->bus_input_voltage[1], 0.0f);
}

TEST_F(PowerNetwork, AColdNetworkComesAliveFromTheBatteryAndTheGenerator) {
    // Battery to 24 V within a second of the switch; the engine at idle brings 115 V within the next second and a
    // half; the lamp module (24 V, at or above) stays lit all along.
    Build();
    Activate();
    Run(3.0);
    ASSERT_EQ(bus->bus_ouput_voltage, 0.0f);
    mainPower->ActionClick();
    Run(1.0);
    EXPECT_EQ(bus->bus_ouput_voltage, 24.0f);
    fan->core.coreRPM = 100.0f;
    Run(1.5);
    EXPECT_EQ(bus->bus_ouput_voltage, 115.0f);
    EXPECT_TRUE(lamp->activeSelf());
    // A fully wired network has to run without logging a single error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(PowerNetwork, AQuickStartTurnsTheBatteryOnAndArmsTheGenerator) {
    Build();
    Interactable_Object* genSwitch = Switch("GEN");
    generator->generator_on_switch = genSwitch;
    generator->isONWhenQuickStart = true;
    Activate();
    fan->core.coreRPM = 100.0f;
    root->BroadcastMessage("EngineQuickStartNow", {}, engine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(mainPower->selected_mode, 1);
    EXPECT_EQ(genSwitch->selected_mode, 1);
    // The battery's channel is set within the broadcast; the generator's voltage has to wait for
    // its tick and then for the bus, hence the 1.5 s.
    EXPECT_EQ(bus->bus_input_voltage[0], 24.0f);
    Run(1.5);
    EXPECT_EQ(bus->bus_ouput_voltage, 115.0f);
}

TEST_F(PowerNetwork, TheBatteryIgnoresOtherSwitchesOnItsControllerObject) {
    Build();
    // Another switch wired to the battery's object, as on a shared cockpit controller.
    Interactable_Object* other = Switch("NAV LIGHTS");
    Activate();
    other->connectController = battery->gameObject();
    other->selected_mode = 0;
    // The other switch now stands at 1; a battery that took any sender's position for its own
    // would deliver 24 V here.
    other->ActionClick();
    EXPECT_EQ(battery->batteryOutputVoltage, 0.0f);
    EXPECT_EQ(bus->bus_input_voltage[0], 0.0f);
    // The test never sets this link, so it is made during activation, and the foreign click must
    // not redirect it.
    EXPECT_EQ(mainPower->connectController.get(), battery->gameObject());
}

TEST_F(PowerNetwork, TheBatteryHidesItsLampsWhenCreatedAndShowsThemWhileOn) {
    Build();
    GameObject* batteryLamp = Node("BatteryLamp");
    battery->batteryOutput_ON_OFF = {batteryLamp};
    Activate();
    EXPECT_FALSE(batteryLamp->activeSelf());
    mainPower->ActionClick();
    EXPECT_TRUE(batteryLamp->activeSelf());
}

TEST_F(PowerNetwork, ABatteryWithoutItsSwitchSaysSoOnceAndDoesNothing) {
    Build();
    battery->battery_switch = nullptr;
    Activate();
    root->BroadcastMessage("EngineQuickStartNow");
    // Together with the quick start this gives the battery a second occasion to miss its switch,
    // but the error may appear only once.
    root->BroadcastMessage("InteractableObjectUpdate", mainPower->gameObject());
    Run(1.1);
    EXPECT_EQ(bus->bus_ouput_voltage, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "no battery_switch"), 1) << log.Dump();
}

// A chain of connectors: each hop adds up to half a second for the connector and one for the next bus.
class Connectors : public test::SystemsTest {
protected:
    // Sizes the channel list up front with every slot at 0 V; connectors write into slots and do
    // not add any.
    SimPowerBus* Bus(const char* name, int channels) {
        auto* bus = Add<SimPowerBus>(name);
        bus->bus_input_voltage.assign(static_cast<std::size_t>(channels), 0.0f);
        return bus;
    }
    // The channel is an index into the receiving bus's inputs, not the sending one's.
    SimPowerBusConnector* Connect(SimPowerBus* from, SimPowerBus* to, int channel) {
        auto* c = Add<SimPowerBusConnector>(from->gameObject()->name + "To" + to->gameObject()->name);
        c->input_power_bus = from;
        c->output_power_bus = to;
        c->ouput_channel = channel;
        return c;
    }
};

TEST_F(Connectors, ABusFeedsTheNextWithinOneAndAHalfSecondsAHop) {
    SimPowerBus* a = Bus("A", 1);
    SimPowerBus* b = Bus("B", 2);
    SimPowerBus* c = Bus("C", 1);
    Connect(a, b, 1);
    Connect(b, c, 0);
    Activate();
    a->bus_input_voltage[0] = 115.0f;
    Run(1.0);
    EXPECT_EQ(a->bus_ouput_voltage, 115.0f);
    // Up to 0.5 s for the connector to copy A's output into B's channel 1, then up to 1 s for B's
    // own tick.
    Run(1.5);
    EXPECT_EQ(b->bus_input_voltage[1], 115.0f);
    EXPECT_EQ(b->bus_ouput_voltage, 115.0f);
    Run(1.5);
    EXPECT_EQ(c->bus_ouput_voltage, 115.0f);
}

TEST_F(Connectors, TwoBusesThatFeedEachOtherKeepTheirVoltageAfterTheSourceIsGone) {
    SimPowerBus* a = Bus("A", 2);
    SimPowerBus* b = Bus("B", 1);
    Connect(a, b, 0);
    Connect(b, a, 1);
    Activate();
    a->bus_input_voltage[0] = 24.0f;
    // Long enough to close the loop: A within 1 s, B within 2.5 s, and B's 24 V back on A's
    // channel 1 within 3 s.
    Run(4.0);
    ASSERT_EQ(b->bus_ouput_voltage, 24.0f);
    a->bus_input_voltage[0] = 0.0f;
    Run(10.0);
    // With the source at 0, A still takes the highest of 0 and the 24 V returning from B, and
    // feeds it to B again, so neither ever drops.
    EXPECT_EQ(a->bus_ouput_voltage, 24.0f);
    EXPECT_EQ(b->bus_ouput_voltage, 24.0f);
}

// Channel indices come from the content; one outside its bus must not write past the array.
TEST_F(Connectors, AChannelOutsideTheBusIsRefusedAndReportedOnce) {
    // The first index past a two-channel bus, one below zero and one far outside.
    struct Case {
        int channel;
    } cases[] = {{2}, {-1}, {1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        log.Clear();
        // A separate aircraft for each case, with the channel in its name so the log paths differ.
        // Earlier ones stay in the scene, but they have already reported and add nothing to the
        // cleared log.
        GameObject* aircraft = Make("Aircraft" + std::to_string(c.channel), nullptr, false);
        auto* source = aircraft->AddComponent<SimPowerBus>();
        source->bus_input_voltage = {115.0f};
        auto* target = Make("Target", aircraft)->AddComponent<SimPowerBus>();
        target->bus_input_voltage = {0.0f, 0.0f};
        auto* connector = Make("Tie", aircraft)->AddComponent<SimPowerBusConnector>();
        connector->input_power_bus = source;
        connector->output_power_bus = target;
        connector->ouput_channel = c.channel;
        auto* fan = Make("Engine", aircraft)->AddComponent<SkyralisTurbofan>();
        fan->SetEnabled(false);
        // Well above the 33.3 RPM threshold, and the source bus carries 115 V, so both writers
        // have a voltage to deliver and the zeros on the target come from the refusal.
        fan->core.coreRPM = 100.0f;
        auto* generator = Make("Generator", aircraft)->AddComponent<SimGenerator>();
        generator->turboFanEngine1 = fan;
        generator->AC_power_outputs = {target};
        generator->power_out_channel = c.channel;
        aircraft->SetActive(true);
        Run(5.0);
        EXPECT_EQ(target->bus_input_voltage, (std::vector<float>{0.0f, 0.0f}));
        EXPECT_EQ(target->bus_ouput_voltage, 0.0f);
        // One line for each writer, however many ticks: the connector's and the generator's.
        EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Dump();
        EXPECT_TRUE(log.Contains("Aircraft" + std::to_string(c.channel) + "/Target"));
        EXPECT_TRUE(log.Contains("channel " + std::to_string(c.channel) + " is outside its 2 input channels"));
        EXPECT_TRUE(log.Contains("SimPowerBusConnector 'Aircraft" + std::to_string(c.channel) + "/Tie'"));
        EXPECT_TRUE(log.Contains("SimGenerator 'Aircraft" + std::to_string(c.channel) + "/Generator'"));
    }
}

}  // namespace
}  // namespace sortie
