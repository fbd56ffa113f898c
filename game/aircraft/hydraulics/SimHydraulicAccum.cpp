/*
 * Stores the peak pressure of an input line and feeds it to an optional output line, twice a
 * second while enabled. Other components lower the stored value directly.
 */
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"

#include "engine/core/Register.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"

namespace sortie {

void SimHydraulicAccum::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicAccum::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicAccum::SlowUpdate() {
    // A line that goes from 1000 to 0 leaves the charge at 1000. After a use has emptied it, the
    // next tick with pressure refills it.
    if (const SimHydraulicLine* in = inputHydraulic.get(); in != nullptr && in->hydraulicPressure > hydraulic_pressure)
        hydraulic_pressure = in->hydraulicPressure;
    if (SimHydraulicLine* out = outputHydraulic.get()) out->hydraulicPressure = hydraulic_pressure;
}

}  // namespace sortie

using sortie::SimHydraulicAccum;
SORTIE_REGISTER(SimHydraulicAccum) {
    c.Field("inputHydraulic", &SimHydraulicAccum::inputHydraulic);
    c.Field("hydraulic_pressure", &SimHydraulicAccum::hydraulic_pressure);
    c.Field("outputHydraulic", &SimHydraulicAccum::outputHydraulic);
    c.Method("SlowUpdate", &SimHydraulicAccum::SlowUpdate);
}
