/*
 * Finds the touch control manager as the aircraft awakes, switches it to the aircraft mode and
 * keeps its advanced panel for others to read; without a manager nothing is switched and the panel
 * reference stays unset.
 */
#include "game/flightkit/VantoSkyra_AircraftControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

void VantoSkyra_AircraftControl::Awake() {
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    BasicTouchControlManager* manager = basicTouchControlManager.get();
    if (manager == nullptr) return;
    manager->SetControlMode(BasicTouchControlManager::ControlMode::AIRCRAFT);
    advancedTouchControl = manager->advTouchControl;
}

}  // namespace sortie

using sortie::VantoSkyra_AircraftControl;
SORTIE_REGISTER(VantoSkyra_AircraftControl) {}
