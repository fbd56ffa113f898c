/*
 * Turns the positions of two cockpit switches into APU starts, stops and generator voltage. Start
 * makes this object the controller of both switches, and a click then arrives in
 * InteractableObjectUpdate. That handler settles the engine first and the generator second, so the
 * voltage written follows the engine state the click has just produced.
 */
#include "game/aircraft/engines/SimAPUController.h"

#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimAPUController::Start() {
    if (Interactable_Object* sw = switch_APU_start.get()) sw->connectController = gameObject();
    if (Interactable_Object* sw = switch_APU_GEN.get()) sw->connectController = gameObject();
    Invoke("APUForcedOff", kForcedOffDelay);
    // Wiring faults of the content; without these parts a click does nothing.
    bool reported = false;
    // The generator switch and the AC buses are not reported, because the APU can start and stop
    // without them.
    if (!simAPU_Engine) cockpit::ReportMissing(*this, "simAPU_Engine", reported);
    if (!switch_APU_start) cockpit::ReportMissing(*this, "switch_APU_start", reported);
    if (!DC_power_input) cockpit::ReportMissing(*this, "DC_power_input", reported);
}

void SimAPUController::APUForcedOff() {
    if (SimTurbineEngine* apu = simAPU_Engine.get()) apu->engineON = false;
}

bool SimAPUController::Running() const {
    const SimTurbineEngine* apu = simAPU_Engine.get();
    return apu != nullptr && apu->engineON;
}

void SimAPUController::WriteGenerator(float volts) {
    // The same channel number is used on each bus, so it has to be free for the APU on all of
    // them.
    for (const auto& bus : AC_power_outputs)
        if (bus) bus->WriteChannel(power_out_channel, volts, this);
}

void SimAPUController::InteractableObjectUpdate(engine::GameObject*) {
    SimTurbineEngine* apu = simAPU_Engine.get();
    const Interactable_Object* start = switch_APU_start.get();
    const Interactable_Object* gen = switch_APU_GEN.get();
    if (apu == nullptr || start == nullptr) return;
    // A missing generator switch counts as off, which still permits a start.
    const int genMode = gen != nullptr ? gen->selected_mode : 0;

    // The APU starts only with its generator off line and battery voltage on the DC bus.
    const SimPowerBus* dc = DC_power_input.get();
    // The voltage limit is inclusive: with the default, exactly 24 V starts the APU and 23.9 V
    // does not. Without a DC bus there is no start.
    if (start->selected_mode == 1 && genMode == 0 && !apu->engineON && dc != nullptr &&
        dc->bus_ouput_voltage >= Startup_Power_Require_Voltage)
        apu->EngineStart();
    if (start->selected_mode == 0 && apu->engineON) {
        apu->EngineOff();
        // The zero has to be written here, since the generator step below is skipped once engineON
        // is false.
        WriteGenerator(0.0f);
    }
    // Judged on this click only: an APU that spools past 80 % later stays off line until the next click.
    if (Running())
        WriteGenerator(genMode == 1 && apu->enginePercent > kGeneratorMinPercent ? APU_Generator_Output_Voltage : 0.0f);
}

}  // namespace sortie

using sortie::SimAPUController;
SORTIE_REGISTER(SimAPUController) {
    using C = SimAPUController;
    c.Field("Startup_Power_Require_Voltage", &C::Startup_Power_Require_Voltage);
    c.Field("APU_Generator_Output_Voltage", &C::APU_Generator_Output_Voltage);
    c.Field("simAPU_Engine", &C::simAPU_Engine);
    c.Field("DC_power_input", &C::DC_power_input);
    c.Field("AC_power_outputs", &C::AC_power_outputs);
    c.Field("power_out_channel", &C::power_out_channel);
    c.Field("switch_APU_start", &C::switch_APU_start);
    c.Field("switch_APU_GEN", &C::switch_APU_GEN);
    c.Method("InteractableObjectUpdate", &C::InteractableObjectUpdate);
    // Start passes this name to Invoke as a string, so the two must be renamed together.
    c.Method("APUForcedOff", &C::APUForcedOff);
}
