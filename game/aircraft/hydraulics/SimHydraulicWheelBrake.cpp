/*
 * Lets the wheel brakes act while either of two pressure sources is available. Each tick polls the
 * line, the accumulator and the emergency switch afresh and writes one result to every brake, so
 * nothing is remembered between ticks and a change takes effect within one period.
 */
#include "game/aircraft/hydraulics/SimHydraulicWheelBrake.h"

#include "engine/core/Register.h"
#include "game/aircraft/gear/WheelBrake.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimHydraulicWheelBrake::Start() {
    // The switch is read on each tick; the gate has no switch handler.
    if (Interactable_Object* sw = switch_emerg_wheel_brake.get()) sw->connectController = gameObject();
}

void SimHydraulicWheelBrake::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicWheelBrake::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicWheelBrake::SlowUpdate() {
    const SimHydraulicLine* line = simHydraulicLine.get();
    const SimHydraulicAccum* accum = simHydraulicAccum.get();
    const Interactable_Object* sw = switch_emerg_wheel_brake.get();
    // The limit itself is enough: 200 on the line passes the default minimum of 200.
    const bool normal = line != nullptr && line->hydraulicPressure >= minimum_pressure;
    // The emergency path needs both the switch at its mode and the accumulator at the same
    // minimum; a missing switch or accumulator just closes this path.
    const bool emergency = sw != nullptr && sw->selected_mode == switch_emerg_selected_mode && accum != nullptr &&
                           accum->hydraulic_pressure >= minimum_pressure;
    // Empty entries in the list are skipped, so one lost brake does not stop the others.
    for (const auto& brake : wheelBrakes)
        if (brake) brake->act = normal || emergency;
}

}  // namespace sortie

using sortie::SimHydraulicWheelBrake;
SORTIE_REGISTER(SimHydraulicWheelBrake) {
    c.Field("minimum_pressure", &SimHydraulicWheelBrake::minimum_pressure);
    c.Field("simHydraulicLine", &SimHydraulicWheelBrake::simHydraulicLine);
    c.Field("switch_emerg_wheel_brake", &SimHydraulicWheelBrake::switch_emerg_wheel_brake);
    c.Field("switch_emerg_selected_mode", &SimHydraulicWheelBrake::switch_emerg_selected_mode);
    c.Field("simHydraulicAccum", &SimHydraulicWheelBrake::simHydraulicAccum);
    c.Field("wheelBrakes", &SimHydraulicWheelBrake::wheelBrakes);
    c.Method("SlowUpdate", &SimHydraulicWheelBrake::SlowUpdate);
}
