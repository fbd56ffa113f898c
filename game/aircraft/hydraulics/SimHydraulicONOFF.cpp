/*
 * Switches an object on or off according to hydraulic pressure, checked twice a second while
 * enabled. Either source is enough: the line is tested first, then the accumulator, and a missing
 * one counts as unpressurised.
 */
#include "game/aircraft/hydraulics/SimHydraulicONOFF.h"

#include "engine/core/Register.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"

namespace sortie {

void SimHydraulicONOFF::OnEnable() {
    // The zero delay gives the object its right state without waiting half a second for the first
    // tick.
    InvokeRepeating("SlowUpdate", 0.0f, kTickPeriod);
}

void SimHydraulicONOFF::OnDisable() {
    // The object keeps the state it had at the last tick.
    CancelInvoke("SlowUpdate");
}

bool SimHydraulicONOFF::Pressurised() const {
    if (const SimHydraulicLine* line = simHydraulicLine.get(); line && line->hydraulicPressure >= minimum_pressure)
        return true;
    const SimHydraulicAccum* accum = emerHydraulicAccum.get();
    return accum != nullptr && accum->hydraulic_pressure >= minimum_pressure;
}

void SimHydraulicONOFF::SlowUpdate() {
    if (engine::GameObject* object = controlledObject.get()) object->SetActive(Pressurised());
}

}  // namespace sortie

using sortie::SimHydraulicONOFF;
SORTIE_REGISTER(SimHydraulicONOFF) {
    c.Field("minimum_pressure", &SimHydraulicONOFF::minimum_pressure);
    c.Field("simHydraulicLine", &SimHydraulicONOFF::simHydraulicLine);
    c.Field("emerHydraulicAccum", &SimHydraulicONOFF::emerHydraulicAccum);
    c.Field("controlledObject", &SimHydraulicONOFF::controlledObject);
    c.Method("SlowUpdate", &SimHydraulicONOFF::SlowUpdate);
}
