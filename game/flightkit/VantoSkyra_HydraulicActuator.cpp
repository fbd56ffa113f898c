/*
 * Every two seconds while enabled, compares both pressure sources with the minimum and passes the
 * result to the actuator's activate flag.
 */
#include "game/flightkit/VantoSkyra_HydraulicActuator.h"

#include "engine/core/Register.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/SkyralisActuator.h"

namespace sortie {

void VantoSkyra_HydraulicActuator::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

// Only the checks stop; activate keeps its last value.
void VantoSkyra_HydraulicActuator::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void VantoSkyra_HydraulicActuator::SlowUpdate() {
    const SimHydraulicLine* line = simHydraulicLine.get();
    const SimHydraulicAccum* accum = emerHydraulicAccum.get();
    // Either source is enough, and a missing one counts as unpressurised: with a minimum of 1000,
    // a line at 400 and an accumulator at 1200 give live.
    live = (line != nullptr && line->hydraulicPressure >= minimum_pressure) ||
           (accum != nullptr && accum->hydraulic_pressure >= minimum_pressure);
    if (SkyralisActuator* a = actuator.get()) a->activate = live;
}

}  // namespace sortie

using sortie::VantoSkyra_HydraulicActuator;
SORTIE_REGISTER(VantoSkyra_HydraulicActuator) {
    using H = VantoSkyra_HydraulicActuator;
    c.Field("minimum_pressure", &H::minimum_pressure);
    c.Field("simHydraulicLine", &H::simHydraulicLine);
    c.Field("emerHydraulicAccum", &H::emerHydraulicAccum);
    c.Field("actuator", &H::actuator);
    c.Method("SlowUpdate", &H::SlowUpdate);
}
