/*
 * Lets a canopy switch work only under enough hydraulic pressure, then charges for the use. Start
 * connects the switch to this object, and each switch message runs through
 * InteractableObjectUpdate to the shared canopy::Operate. Pressure is judged on the line but paid
 * from the accumulator, two separate objects.
 */
#include "game/aircraft/canopy/CanopyHydraulicController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/aircraft/canopy/CanopySwitching.h"
#include "game/aircraft/canopy/SimAutoCanopy.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

void CanopyHydraulicController::Start() {
    if (Interactable_Object* sw = canopy_switch.get()) sw->connectController = gameObject();
    if (!statsText) statsText = world().FindObjectOfType<StatTextManager>();
}

void CanopyHydraulicController::InteractableObjectUpdate(engine::GameObject*) {
    const SimHydraulicLine* line = inputHydraulic.get();
    // Pressure exactly at the minimum is enough. The negated form also refuses a NaN pressure.
    if (line == nullptr || !(line->hydraulicPressure >= minimum_pressure_psi)) return;
    canopy::Operate(simAutoCanopy.get(), canopy_switch.get(), canopy_open_switch_pos, canopy_close_switch_pos,
                    statsText.get());
    // Charged for each accepted message, even when the canopy refused to open at speed: 250 psi
    // falls to 150, then to 50. Without an accumulator the use costs nothing.
    if (SimHydraulicAccum* accum = hydraulicAccum.get()) accum->hydraulic_pressure -= minimum_pressure_psi;
}

}  // namespace sortie

using sortie::CanopyHydraulicController;
SORTIE_REGISTER(CanopyHydraulicController) {
    using C = CanopyHydraulicController;
    c.Field("hydraulicAccum", &C::hydraulicAccum);
    c.Field("inputHydraulic", &C::inputHydraulic);
    c.Field("minimum_pressure_psi", &C::minimum_pressure_psi);
    c.Field("canopy_switch", &C::canopy_switch);
    c.Field("simAutoCanopy", &C::simAutoCanopy);
    c.Field("canopy_open_switch_pos", &C::canopy_open_switch_pos);
    c.Field("canopy_close_switch_pos", &C::canopy_close_switch_pos);
    c.Field("statsText", &C::statsText);
    c.Method("InteractableObjectUpdate", &C::InteractableObjectUpdate);
}
