/*
 * Gives or withdraws the nose wheel's steering authority, twice a second while enabled. Authority
 * comes from the normal line or from an accumulator that the emergency switch has to release.
 * WheelColliderSteering reads the resulting flag at its own faster tick, and it holds its last
 * angle while the flag is off.
 */
#include "game/aircraft/hydraulics/SimHydraulicSteering.h"

#include "engine/core/Register.h"
#include "game/aircraft/gear/WheelColliderSteering.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimHydraulicSteering::Start() {
    // The switch is read on each tick; the gate has no switch handler.
    if (Interactable_Object* sw = switch_emerg_steering.get()) sw->connectController = gameObject();
}

void SimHydraulicSteering::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicSteering::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicSteering::SlowUpdate() {
    WheelColliderSteering* steering = simSteering.get();
    if (steering == nullptr) return;
    const SimHydraulicLine* line = simHydraulicLine.get();
    const SimHydraulicAccum* accum = simHydraulicAccum.get();
    const Interactable_Object* sw = switch_emerg_steering.get();
    // The limit itself counts as enough, so at the default 500 the mean of one full pump and one
    // stopped pump still steers.
    const bool normal = line != nullptr && line->hydraulicPressure >= minimum_pressure;
    // The emergency path needs the accumulator, its charge and the switch position together; a
    // missing accumulator or switch leaves just the normal line.
    const bool emergency = accum != nullptr && accum->hydraulic_pressure >= minimum_pressure && sw != nullptr &&
                           sw->selected_mode == switch_emerg_selected_mode;
    steering->act = normal || emergency;
}

}  // namespace sortie

using sortie::SimHydraulicSteering;
SORTIE_REGISTER(SimHydraulicSteering) {
    c.Field("minimum_pressure", &SimHydraulicSteering::minimum_pressure);
    c.Field("simHydraulicLine", &SimHydraulicSteering::simHydraulicLine);
    c.Field("simSteering", &SimHydraulicSteering::simSteering);
    c.Field("switch_emerg_steering", &SimHydraulicSteering::switch_emerg_steering);
    c.Field("switch_emerg_selected_mode", &SimHydraulicSteering::switch_emerg_selected_mode);
    c.Field("simHydraulicAccum", &SimHydraulicSteering::simHydraulicAccum);
    c.Method("SlowUpdate", &SimHydraulicSteering::SlowUpdate);
}
