/*
 * Joins two hydraulic lines into one by writing the mean of their pressures to an output line,
 * twice a second while enabled. The result is also kept in hydraulic_pressure, even when no output
 * is set.
 */
#include "game/aircraft/hydraulics/SimHydraulicLineDualInput.h"

#include "engine/core/Register.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"

namespace sortie {

void SimHydraulicLineDualInput::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicLineDualInput::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicLineDualInput::SlowUpdate() {
    // A missing input counts as an unpressurised line.
    const float a = inputHydraulic_1 ? inputHydraulic_1->hydraulicPressure : 0.0f;
    const float b = inputHydraulic_2 ? inputHydraulic_2->hydraulicPressure : 0.0f;
    // Inputs of 1000 and 0 give 500. That satisfies a gate that asks for 500 or more, as the
    // steering gate does by default, but not the speed brake's, which needs more than 500.
    hydraulic_pressure = (a + b) * 0.5f;
    if (SimHydraulicLine* out = outputHydraulic.get()) out->hydraulicPressure = hydraulic_pressure;
}

}  // namespace sortie

using sortie::SimHydraulicLineDualInput;
SORTIE_REGISTER(SimHydraulicLineDualInput) {
    c.Field("inputHydraulic_1", &SimHydraulicLineDualInput::inputHydraulic_1);
    c.Field("inputHydraulic_2", &SimHydraulicLineDualInput::inputHydraulic_2);
    c.Field("hydraulic_pressure", &SimHydraulicLineDualInput::hydraulic_pressure);
    c.Field("outputHydraulic", &SimHydraulicLineDualInput::outputHydraulic);
    c.Method("SlowUpdate", &SimHydraulicLineDualInput::SlowUpdate);
}
