/*
 * Switches the sight's object off when the pilot ejects or the aircraft is lost; nothing here
 * switches it on again.
 */
#include "game/weapons/stores/GunsightController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"

namespace sortie {

// Deactivates the whole object rather than this component, so everything below it disappears too.
void GunsightController::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace sortie

using sortie::GunsightController;
SORTIE_REGISTER(GunsightController) {
    c.Field("tGunAim", &GunsightController::tGunAim);
    c.Method("PilotEjected", &GunsightController::PilotEjected);
    c.Method("PlayerDestroyed", &GunsightController::PlayerDestroyed);
    c.Method("Explode", &GunsightController::Explode);
    c.Method("ActiveGunsight", &GunsightController::ActiveGunsight);
}
