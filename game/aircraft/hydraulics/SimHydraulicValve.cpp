/*
 * Passes hydraulic pressure from one line to another under the control of a switch. Switch
 * messages only set valve_on; the repeating tick acts on it and is the one place that writes the
 * output line, so a switch change shows there at the next tick.
 */
#include "game/aircraft/hydraulics/SimHydraulicValve.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimHydraulicValve::Start() {
    if (Interactable_Object* sw = sw_control.get()) sw->connectController = gameObject();
}

void SimHydraulicValve::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicValve::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicValve::InteractableObjectUpdate(engine::GameObject*) {
    // Any switch message reaching the valve re-reads its own switch.
    if (const Interactable_Object* sw = sw_control.get()) valve_on = sw->selected_mode == sw_select_mode_for_on;
}

void SimHydraulicValve::SlowUpdate() {
    SimHydraulicLine* out = out_hydraulicLine.get();
    if (out == nullptr) return;
    if (valve_on) {
        // An open valve without an input line leaves the output's pressure as it is, with no
        // bleed.
        if (const SimHydraulicLine* in = in_hydraulicLine.get()) out->hydraulicPressure = in->hydraulicPressure;
        return;
    }
    // The clamp keeps the share within 0 to 1, so pressure cannot pass below zero: with a 0.02 s
    // frame 1000 falls to 980, and a frame of 1 s or more empties the line.
    out->hydraulicPressure +=
        (0.0f - out->hydraulicPressure) * engine::Mathf::Clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
}

}  // namespace sortie

using sortie::SimHydraulicValve;
SORTIE_REGISTER(SimHydraulicValve) {
    c.Field("in_hydraulicLine", &SimHydraulicValve::in_hydraulicLine);
    c.Field("out_hydraulicLine", &SimHydraulicValve::out_hydraulicLine);
    c.Field("sw_control", &SimHydraulicValve::sw_control);
    c.Field("sw_select_mode_for_on", &SimHydraulicValve::sw_select_mode_for_on);
    c.Field("valve_on", &SimHydraulicValve::valve_on);
    c.Method("InteractableObjectUpdate", &SimHydraulicValve::InteractableObjectUpdate);
    c.Method("SlowUpdate", &SimHydraulicValve::SlowUpdate);
}
