/*
 * Every half second while enabled, compares the line pressure with the minimum and switches the
 * wheels' steering to match.
 */
#include "game/flightkit/VantoSkyra_HydraulicSteering.h"

#include "engine/core/Register.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/SkyralisWheels.h"

namespace sortie {

void VantoSkyra_HydraulicSteering::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

// Steering stays as the last check left it.
void VantoSkyra_HydraulicSteering::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void VantoSkyra_HydraulicSteering::SlowUpdate() {
    SkyralisWheels* w = wheels.get();
    if (w == nullptr) return;
    const SimHydraulicLine* line = simHydraulicLine.get();
    // A missing line counts as no pressure; with a minimum of 200, exactly 200 steers and 199 does
    // not.
    w->activateSteering = line != nullptr && line->hydraulicPressure >= hydraulicMinimumPressure;
}

}  // namespace sortie

using sortie::VantoSkyra_HydraulicSteering;
SORTIE_REGISTER(VantoSkyra_HydraulicSteering) {
    using H = VantoSkyra_HydraulicSteering;
    c.Field("wheels", &H::wheels);
    c.Field("simHydraulicLine", &H::simHydraulicLine);
    c.Field("hydraulicMinimumPressure", &H::hydraulicMinimumPressure);
    c.Method("SlowUpdate", &H::SlowUpdate);
}
