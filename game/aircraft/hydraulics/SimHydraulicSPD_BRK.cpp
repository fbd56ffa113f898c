/*
 * Gives or withdraws the air brake's authority from the pressure of one line, twice a second while
 * enabled. The flag is rewritten at each tick, so a value set elsewhere does not last.
 */
#include "game/aircraft/hydraulics/SimHydraulicSPD_BRK.h"

#include "engine/core/Register.h"
#include "game/aircraft/flaps/SimAutoAirBrake.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"

namespace sortie {

void SimHydraulicSPD_BRK::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicSPD_BRK::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicSPD_BRK::SlowUpdate() {
    SimAutoAirBrake* airbrake = simAutoAirBrake.get();
    if (airbrake == nullptr) return;
    // A missing line holds no pressure.
    const SimHydraulicLine* line = hydraulicLine.get();
    // At the default limit a pressure of 500 gives no authority and 501 does.
    airbrake->act = line != nullptr && line->hydraulicPressure > minimum_pressure;
}

}  // namespace sortie

using sortie::SimHydraulicSPD_BRK;
SORTIE_REGISTER(SimHydraulicSPD_BRK) {
    c.Field("minimum_pressure", &SimHydraulicSPD_BRK::minimum_pressure);
    c.Field("hydraulicLine", &SimHydraulicSPD_BRK::hydraulicLine);
    c.Field("simAutoAirBrake", &SimHydraulicSPD_BRK::simAutoAirBrake);
    c.Method("SlowUpdate", &SimHydraulicSPD_BRK::SlowUpdate);
}
