/*
 * Lets a canopy switch work only at one bus voltage. Start makes this object the switch's
 * connectController and looks for a status text if none was set. A switch message then reaches
 * InteractableObjectUpdate, which hands the canopy, the switch and its two positions to the shared
 * canopy::Operate.
 */
#include "game/aircraft/canopy/CanopyController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/aircraft/canopy/CanopySwitching.h"
#include "game/aircraft/canopy/SimAutoCanopy.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

void CanopyController::Start() {
    if (Interactable_Object* sw = canopy_switch.get()) sw->connectController = gameObject();
    if (!statsText) statsText = world().FindObjectOfType<StatTextManager>();
}

void CanopyController::InteractableObjectUpdate(engine::GameObject*) {
    const SimPowerBus* bus = input_power.get();
    // The comparison has no tolerance: with the default, 24.0 works while 23.9 and 28.0 return
    // early, leaving switch and status text untouched.
    if (bus == nullptr || bus->bus_ouput_voltage != operate_voltage) return;
    canopy::Operate(simAutoCanopy.get(), canopy_switch.get(), kOpenPosition, kClosePosition, statsText.get());
}

}  // namespace sortie

using sortie::CanopyController;
SORTIE_REGISTER(CanopyController) {
    c.Field("operate_voltage", &CanopyController::operate_voltage);
    c.Field("input_power", &CanopyController::input_power);
    c.Field("canopy_switch", &CanopyController::canopy_switch);
    c.Field("simAutoCanopy", &CanopyController::simAutoCanopy);
    c.Field("statsText", &CanopyController::statsText);
    c.Method("InteractableObjectUpdate", &CanopyController::InteractableObjectUpdate);
    c.Method("EngineQuickStartNow", &CanopyController::EngineQuickStartNow);
}
