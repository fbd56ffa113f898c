/*
 * Turns engine speed into hydraulic pressure and writes it to an output line, twice a second while
 * enabled. Start fixes the rated RPM; SlowUpdate then picks the driving RPM, and PressureAt
 * converts it. The pressure climbs steeply near the rated RPM and stays level above it.
 */
#include "game/aircraft/hydraulics/SimHydraulicPump.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/SkyralisTurbofan.h"

namespace sortie {

void SimHydraulicPump::Start() {
    // The rated RPM is read once here and replaces any value set beforehand, so a later change to
    // the engine's own figure has no effect on the pump.
    if (const SimTurbineEngine* own = simEngine.get()) minRPM = own->engineMinRPM;
    if (turboFanEngine1) minRPM = kKitRatedRPM;
    // A missing line is reported, but the pump still works out rpm and currentHydPress.
    if (!output_HydraulicLine) cockpit::ReportMissing(*this, "output_HydraulicLine", reportedMissingLine_);
}

void SimHydraulicPump::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicPump::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool SimHydraulicPump::HasEngine() const {
    return simEngine.get() != nullptr || turboFanEngine1.get() != nullptr;
}

float SimHydraulicPump::PressureAt(float engineRPM) const {
    if (!HasEngine() || engineRPM <= 0.0f) return 0.0f;
    // A rated RPM of 0 would divide by zero: any turning engine then gives full pressure.
    const float ratio = minRPM > 0.0f ? engine::Mathf::Clamp(engineRPM / minRPM, 0.0f, 1.0f) : 1.0f;
    // Squaring twice gives the fourth power. At half the rated RPM, 0.5 becomes 0.25 and then
    // 0.0625, so a 1000 pump delivers 62.5; at 90 percent it delivers about 656.
    const float squared = ratio * ratio;
    return maxHydPress * squared * squared;
}

void SimHydraulicPump::SlowUpdate() {
    // Starting from 0 lets the pressure fall to 0 when no engine is found, instead of holding the
    // last reading.
    rpm = 0.0f;
    if (const SimTurbineEngine* own = simEngine.get()) {
        rpm = own->engineRPM;
        // The faster engine drives the pump, so one stopped engine of two costs no pressure.
        if (const SimTurbineEngine* second = simEngine2.get()) rpm = std::max(rpm, second->engineRPM);
    } else if (const SkyralisTurbofan* first = turboFanEngine1.get()) {
        rpm = first->core.coreRPM;
        if (const SkyralisTurbofan* second = turboFanEngine2.get()) rpm = std::max(rpm, second->core.coreRPM);
    }
    currentHydPress = PressureAt(rpm);
    if (SimHydraulicLine* line = output_HydraulicLine.get()) line->hydraulicPressure = currentHydPress;
}

}  // namespace sortie

using sortie::SimHydraulicPump;
SORTIE_REGISTER(SimHydraulicPump) {
    c.Field("maxHydPress", &SimHydraulicPump::maxHydPress);
    c.Field("currentHydPress", &SimHydraulicPump::currentHydPress);
    c.Field("simEngine", &SimHydraulicPump::simEngine);
    c.Field("simEngine2", &SimHydraulicPump::simEngine2);
    c.Field("turboFanEngine1", &SimHydraulicPump::turboFanEngine1);
    c.Field("turboFanEngine2", &SimHydraulicPump::turboFanEngine2);
    c.Field("output_HydraulicLine", &SimHydraulicPump::output_HydraulicLine);
    c.Field("minRPM", &SimHydraulicPump::minRPM);
    c.Field("rpm", &SimHydraulicPump::rpm);
    c.Method("SlowUpdate", &SimHydraulicPump::SlowUpdate);
}
