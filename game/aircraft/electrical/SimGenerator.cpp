/*
 * Turns engine speed into a voltage on one channel of each connected bus. Start derives the
 * threshold minRPM once; after that SlowUpdate samples the engines into rpm, asks OnLine for a
 * verdict and writes the result. OnLine reads the stored rpm, so the sampling has to come first in
 * the tick. The quick start only sets the switch and leaves the voltage to the next tick.
 */
#include "game/aircraft/electrical/SimGenerator.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimGenerator::Start() {
    if (const SimTurbineEngine* own = simEngine.get()) minRPM = own->engineMinRPM;
    // With a functional RPM of 9000 and an idle percentage of 60, idle is 5400 and minRPM becomes
    // 9000 * 60 / 300 = 1800.
    if (const SkyralisTurbofan* fan = turboFanEngine1.get())
        minRPM = fan->core.functionalRPM * fan->core.idlePercentage / kKitIdleDivisor;
}

void SimGenerator::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimGenerator::OnDisable() {
    // No zero is sent here, so the buses keep the last voltage written to this channel.
    CancelInvoke("SlowUpdate");
}

bool SimGenerator::HasEngine() const {
    // Only the first engine of each kind counts, matching SlowUpdate, which looks at a second
    // engine only when the first is set.
    return simEngine.get() != nullptr || turboFanEngine1.get() != nullptr;
}

bool SimGenerator::OnLine() const {
    // The engine test is needed because without an engine rpm and minRPM can both be 0, and 0 < 0
    // would let the generator through.
    if (!HasEngine() || rpm < minRPM) return false;
    const Interactable_Object* sw = generator_on_switch.get();
    return sw == nullptr || sw->selected_mode == 1;
}

void SimGenerator::SlowUpdate() {
    rpm = 0.0f;
    if (const SimTurbineEngine* own = simEngine.get()) {
        rpm = own->engineRPM;
        // The faster engine drives the generator, so one stopped engine does not take it off line:
        // 0 and 3000 give 3000.
        if (const SimTurbineEngine* second = simEngine2.get()) rpm = std::max(rpm, second->engineRPM);
    } else if (const SkyralisTurbofan* first = turboFanEngine1.get()) {
        rpm = first->core.coreRPM;
        if (const SkyralisTurbofan* second = turboFanEngine2.get()) rpm = std::max(rpm, second->core.coreRPM);
    }
    const float volts = OnLine() ? output_voltage : 0.0f;
    for (const auto& bus : AC_power_outputs)
        if (bus) bus->WriteChannel(power_out_channel, volts, this);
}

void SimGenerator::EngineQuickStartNow() {
    // The next tick brings the generator on line once the engine turns.
    if (!isONWhenQuickStart) return;
    if (Interactable_Object* sw = generator_on_switch.get()) sw->UpdateRender(1);
}

}  // namespace sortie

using sortie::SimGenerator;
SORTIE_REGISTER(SimGenerator) {
    c.Field("output_voltage", &SimGenerator::output_voltage);
    c.Field("simEngine", &SimGenerator::simEngine);
    c.Field("simEngine2", &SimGenerator::simEngine2);
    c.Field("turboFanEngine1", &SimGenerator::turboFanEngine1);
    c.Field("turboFanEngine2", &SimGenerator::turboFanEngine2);
    c.Field("generator_on_switch", &SimGenerator::generator_on_switch);
    c.Field("AC_power_outputs", &SimGenerator::AC_power_outputs);
    c.Field("power_out_channel", &SimGenerator::power_out_channel);
    c.Field("isONWhenQuickStart", &SimGenerator::isONWhenQuickStart);
    c.Field("rpm", &SimGenerator::rpm);
    c.Field("minRPM", &SimGenerator::minRPM);
    c.Method("SlowUpdate", &SimGenerator::SlowUpdate);
    c.Method("EngineQuickStartNow", &SimGenerator::EngineQuickStartNow);
}
