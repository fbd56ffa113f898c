/*
 * Decides whether the landing gear may move, and passes cockpit switch messages on to it.
 * SlowUpdate turns line pressure into the gear's act flag twice a second, and the gear tests that
 * flag when the lever is worked. InteractableObjectUpdate handles the messages of both switches
 * and chooses between the emergency lowering and the normal lever.
 */
#include "game/aircraft/hydraulics/SimHydraulicLG.h"

#include "engine/core/Register.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimHydraulicLG::Start() {
    if (Interactable_Object* lever = sw_level_landing_gear.get()) lever->connectController = gameObject();
    // Both switches report to the same handler, which tells them apart by the emergency switch's
    // position and not by the sender.
    if (Interactable_Object* emergency = sw_emer_landing_gear.get()) emergency->connectController = gameObject();
}

void SimHydraulicLG::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicLG::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimHydraulicLG::SlowUpdate() {
    SimLandingGear* gear = simLandingGear.get();
    if (gear == nullptr) return;
    if (const SimHydraulicLine* line = simHydraulicLine.get()) gear->act = line->hydraulicPressure >= minimum_pressure;
    // The lever's picture is left alone without authority, so after an emergency lowering it
    // catches up once the pressure is back.
    if (!gear->act) return;
    if (Interactable_Object* lever = sw_level_landing_gear.get()) lever->UpdateRender(gear->gearDown ? 1 : 0);
}

void SimHydraulicLG::InteractableObjectUpdate(engine::GameObject*) {
    SimLandingGear* gear = simLandingGear.get();
    if (gear == nullptr) return;
    const Interactable_Object* emergency = sw_emer_landing_gear.get();
    SimHydraulicAccum* accum = emerHydraulicAccum.get();
    // With the switch left at 1, a first message at a charge of 1000 lowers the gear and leaves 0.
    // The next message fails the pressure test and works the lever, unless the accumulator has
    // been refilled by then.
    if (emergency != nullptr && emergency->selected_mode == 1 && accum != nullptr &&
        accum->hydraulic_pressure >= minimum_pressure) {
        // One emergency lowering spends the whole charge, even when the gear was already down.
        gear->EmergencyGearDown();
        accum->hydraulic_pressure = 0.0f;
        return;
    }
    gear->ToggleGearLevelHandle();
}

}  // namespace sortie

using sortie::SimHydraulicLG;
SORTIE_REGISTER(SimHydraulicLG) {
    c.Field("minimum_pressure", &SimHydraulicLG::minimum_pressure);
    c.Field("simHydraulicLine", &SimHydraulicLG::simHydraulicLine);
    c.Field("emerHydraulicAccum", &SimHydraulicLG::emerHydraulicAccum);
    c.Field("sw_level_landing_gear", &SimHydraulicLG::sw_level_landing_gear);
    c.Field("sw_emer_landing_gear", &SimHydraulicLG::sw_emer_landing_gear);
    c.Field("simLandingGear", &SimHydraulicLG::simLandingGear);
    c.Method("SlowUpdate", &SimHydraulicLG::SlowUpdate);
    c.Method("InteractableObjectUpdate", &SimHydraulicLG::InteractableObjectUpdate);
}
