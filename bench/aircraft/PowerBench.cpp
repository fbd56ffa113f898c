// CPU cost of the electrical and hydraulic networks and the lights of a fighter, settled: battery and generator on
// line, pumps at full pressure, every gate open. One simulated second (60 frames) per iteration, one aircraft alone
// and 32 together; the same trees without their systems give the engine's share. A settled network must send no
// "PowerSourceUpdate": a run that sees one fails.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/PerSimulatedSecond.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/aircraft/electrical/SimAntiCollisionLightController.h"
#include "game/aircraft/electrical/SimBattery.h"
#include "game/aircraft/electrical/SimElectronicModule.h"
#include "game/aircraft/electrical/SimGenerator.h"
#include "game/aircraft/electrical/SimLightController.h"
#include "game/aircraft/electrical/SimMultiSwitchController.h"
#include "game/aircraft/electrical/SimPositionLightController.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/electrical/SimPowerBusConnector.h"
#include "game/aircraft/flaps/SimAutoAirBrake.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/gear/WheelBrake.h"
#include "game/aircraft/gear/WheelColliderSteering.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLG.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/aircraft/hydraulics/SimHydraulicONOFF.h"
#include "game/aircraft/hydraulics/SimHydraulicPump.h"
#include "game/aircraft/hydraulics/SimHydraulicSPD_BRK.h"
#include "game/aircraft/hydraulics/SimHydraulicSteering.h"
#include "game/aircraft/hydraulics/SimHydraulicWheelBrake.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {
namespace bench {

// Counts the "PowerSourceUpdate" messages that reach the consumers.
class PowerMessageCounter : public engine::Component {
public:
    // One total shared by every probe in the process: 32 aircraft with two probes each add to the
    // same number. It also outlives a benchmark run, so a reader has to zero it before the stretch
    // it wants to judge.
    static inline long received = 0;
    void PowerSourceUpdate() { ++received; }
};

}  // namespace bench

namespace {

using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

// One aircraft's networks, wired as a single-engine fighter: a DC bus on the battery and, through a tie, on the
// AC bus that the engine's generator feeds; two hydraulic systems from the engine, a brake accumulator, and the
// consumers that content hangs under the buses.
class Aircraft {
public:
    // Builds the whole tree under an inactive root and activates it only once every reference is
    // set, so no component starts with a half-wired network. The root has to come first, because
    // Node() falls back to it as the parent.
    Aircraft(engine::World& world, int index) : world_(world) {
        root = world.CreateGameObject("Aircraft" + std::to_string(index), nullptr, false);
        auto* fan = Add<SkyralisTurbofan>("Engine");
        // Disabled, the fan keeps the coreRPM written below, so generator and pumps see a constant
        // drive and the networks can come to rest.
        fan->SetEnabled(false);  // the kit is not stepped: the engine idles at a fixed RPM
        fan->core.coreRPM = 100.0f;

        auto* mainPower = Add<Interactable_Object>("MAIN PWR");
        auto* dc = System<SimPowerBus>("DCBus");
        // Two input slots, both starting at zero volts. The tie further down feeds this bus with
        // its output channel set to 1.
        dc->bus_input_voltage = {0.0f, 0.0f};
        auto* ac = System<SimPowerBus>("ACBus");
        ac->bus_input_voltage = {0.0f, 0.0f};
        auto* battery = System<SimBattery>("Battery");
        battery->battery_switch = mainPower;
        battery->batteryOutputPowerBuses = {dc};
        auto* generator = System<SimGenerator>("Generator");
        generator->turboFanEngine1 = fan;
        generator->AC_power_outputs = {ac};
        auto* tie = System<SimPowerBusConnector>("ACtoDC");
        tie->input_power_bus = ac;
        tie->output_power_bus = dc;
        tie->ouput_channel = 1;
        // The probes hang under the bus objects, just as the radar and light consumers do, so they
        // sit where a bus's messages to its consumers arrive.
        Add<bench::PowerMessageCounter>("DCProbe", dc->gameObject());
        Add<bench::PowerMessageCounter>("ACProbe", ac->gameObject());

        for (const char* name : {"Radar", "HUD", "MFD", "IFF"}) {
            auto* sw = Add<Interactable_Object>(std::string(name) + " PWR");
            sw->selected_mode = 1;
            auto* module = System<SimElectronicModule>(name, dc->gameObject());
            module->input_power = dc;
            module->on_off_switch = sw;
            // The same display object is in both lists, so it follows the module's power in either
            // direction.
            GameObject* display = Node(std::string(name) + "Display");
            module->enableWhenPowerON = {display};
            module->disableWhenPowerOFF = {display};
        }
        auto* selector = System<SimMultiSwitchController>("MasterArm", dc->gameObject());
        selector->input_power = dc;
        selector->multi_switch = Add<Interactable_Object>("MASTER ARM");
        selector->outputEnableWhenSelected = {Node("Safe"), Node("Arm")};
        for (const char* name : {"Landing", "Taxi", "Formation"}) {
            auto* sw = Add<Interactable_Object>(std::string(name) + " LIGHT");
            sw->mode_count = 3;
            sw->selected_mode = 2;
            auto* group = System<SimLightController>(std::string(name) + "Lights", ac->gameObject());
            group->input_power = ac;
            group->sw_control = sw;
            group->lights = {Add<engine::Light>(std::string(name) + "Lamp")};
            group->light_renders = {Add<engine::MeshRenderer>(std::string(name) + "Glass")};
        }
        // Unlike the groups above, the position lights and the beacon hang under the root and are
        // given no input bus; ShowLights() has to switch their objects on.
        auto* nav = System<SimPositionLightController>("NavLights");
        nav->sw_control = Add<Interactable_Object>("POS LIGHTS");
        nav->sw_control->mode_count = 3;
        nav->sw_control->selected_mode = 2;
        nav->lights = {Add<engine::Light>("NavLamp")};
        nav->halos = {Node("NavHalo")};
        beacon = System<SimAntiCollisionLightController>("Beacon");
        // The strobe is a child of the beacon's own object, so it is active only while that object
        // is.
        beacon->lights = {Add<engine::Light>("Strobe", beacon->gameObject())};
        navLights = nav->gameObject();

        auto* a = System<SimHydraulicLine>("SystemA");
        auto* b = System<SimHydraulicLine>("SystemB");
        // Each line gets its own pump, named after it (SystemAPump, SystemBPump), and both pumps
        // turn with the one engine. Line A serves the gear, airbrake and lamp; line B the
        // accumulator, steering and wheel brakes.
        for (auto* line : {a, b}) {
            auto* pump = System<SimHydraulicPump>(line->gameObject()->name + "Pump");
            pump->turboFanEngine1 = fan;
            pump->output_HydraulicLine = line;
        }
        auto* accum = System<SimHydraulicAccum>("BrakeAccumulator");
        accum->inputHydraulic = b;
        // Made with Add, not System: the gear is a driven part, so it keeps running when the
        // systems are disabled and its cost appears in both benchmarks.
        auto* gear = Add<SimLandingGear>("Gear");
        auto* gearGate = System<SimHydraulicLG>("GearGate");
        gearGate->simHydraulicLine = a;
        gearGate->simLandingGear = gear;
        // The one accumulator, fed from line B, backs both the gear gate and the brake gate.
        gearGate->emerHydraulicAccum = accum;
        gearGate->sw_level_landing_gear = Add<Interactable_Object>("GEAR");
        auto* airbrakeGate = System<SimHydraulicSPD_BRK>("AirbrakeGate");
        airbrakeGate->hydraulicLine = a;
        airbrakeGate->simAutoAirBrake = Add<SimAutoAirBrake>("Airbrake");
        auto* steeringGate = System<SimHydraulicSteering>("SteeringGate");
        steeringGate->simHydraulicLine = b;
        steeringGate->simSteering = Add<WheelColliderSteering>("NoseWheel");
        auto* brakeGate = System<SimHydraulicWheelBrake>("BrakeGate");
        brakeGate->simHydraulicLine = b;
        brakeGate->simHydraulicAccum = accum;
        brakeGate->wheelBrakes = {Add<WheelBrake>("LeftBrake"), Add<WheelBrake>("RightBrake")};
        auto* lamp = System<SimHydraulicONOFF>("HydLamp");
        lamp->simHydraulicLine = a;
        lamp->controlledObject = Node("HydLampGlass");

        root->SetActive(true);
        // Main power is switched by a click once the tree is active, so the battery's switch
        // changes on a network that is already wired.
        mainPower->ActionClick();
    }

    // Position lights and the beacon hide themselves; a powered module would show them.
    void ShowLights() {
        navLights->SetActive(true);
        beacon->gameObject()->SetActive(true);
    }

    // Touches only what System() recorded, 25 components per aircraft. Objects stay active and the
    // driven parts, lamps and probes stay enabled, so the two measures differ by the systems' own
    // work.
    void SetSystemsEnabled(bool on) {
        for (engine::Component* c : systems_)
            c->SetEnabled(on);
    }

    GameObject* root = nullptr;

private:
    // Without a parent the node goes directly under the root.
    GameObject* Node(const std::string& name, GameObject* parent = nullptr) {
        return world_.CreateGameObject(name, (parent ? parent : root)->transform());
    }
    template <class T>
    T* Add(const std::string& name, GameObject* parent = nullptr) {
        return Node(name, parent)->AddComponent<T>();
    }
    // A component of the networks, as opposed to the parts they drive.
    template <class T>
    T* System(const std::string& name, GameObject* parent = nullptr) {
        T* c = Add<T>(name, parent);
        systems_.push_back(c);
        return c;
    }

    // A reference, not owned: the world must outlive the aircraft, as it does in Measure(), where
    // it is declared first.
    engine::World& world_;
    // Non-owning pointers to components that live in the world, in creation order.
    std::vector<engine::Component*> systems_;
    GameObject* navLights = nullptr;
    SimAntiCollisionLightController* beacon = nullptr;
};

void SimulatedSecond(engine::World& world) {
    for (int i = 0; i < 60; ++i)
        world.Step(kFrame);
}

// Both variants build, light and settle the same fleet with its systems running; they part only
// just before the timed loop.
void Measure(benchmark::State& state, bool systems) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    world.AddLogSink([](const engine::LogRecord&) {});
    std::vector<Aircraft> fleet;
    fleet.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        fleet.emplace_back(world, i);
    // The lights hide themselves in this first step, so ShowLights() has to come after it or its
    // effect would be undone.
    world.Step(kFrame);
    for (Aircraft& a : fleet)
        a.ShowLights();
    // Battery, generator and tie settle within a few seconds; then nothing changes.
    for (int s = 0; s < 5; ++s)
        SimulatedSecond(world);
    // Switched off only after settling, so lamps, displays and gates are left in the state the
    // full run has too.
    if (!systems)
        for (Aircraft& a : fleet)
            a.SetSystemsEnabled(false);
    // Clears what the 300 settling frames, and any earlier run in this process, added; without
    // this the check below would fail on start-up messages.
    bench::PowerMessageCounter::received = 0;
    for (auto _ : state)
        SimulatedSecond(world);
    // Checked once after the loop, so the test costs no measured time; a single message in any
    // iteration is enough to fail the run.
    if (bench::PowerMessageCounter::received != 0) {
        state.SkipWithError("a settled network sent PowerSourceUpdate");
        return;
    }
    state.counters["per_aircraft_sim_s"] = bench::PerUnitPerSimulatedSecond(count);
}

void BM_SettledPowerNetwork(benchmark::State& state) {
    Measure(state, true);
}
void BM_PowerNetworkTreeWithoutSystems(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_SettledPowerNetwork)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PowerNetworkTreeWithoutSystems)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace sortie

// Binds the message name to the counting method. If the two names drifted apart the total would
// stay at zero and the settled check would pass without testing anything.
SORTIE_REGISTER_AS(sortie::bench::PowerMessageCounter, "PowerMessageCounter") {
    c.Method("PowerSourceUpdate", &sortie::bench::PowerMessageCounter::PowerSourceUpdate);
}
