/*
 * Passes the stick trigger's press and release on to the touch panel as TapFire and
 * TapFireRelease, and does nothing while no panel is known.
 */
#include "game/interaction/vr/VR_Cockpit_Hands_Player_Action.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/AdvancedTouchControlController.h"

namespace sortie {

void VR_Cockpit_Hands_Player_Action::Start() {
    // A panel already assigned wins; the world is searched just when there is none.
    if (!advTouchControler) advTouchControler = world().FindObjectOfType<AdvancedTouchControlController>(true);
}

void VR_Cockpit_Hands_Player_Action::Stick_Fire_Activate() {
    if (advTouchControler) advTouchControler->TapFire();
}

// Counterpart of Stick_Fire_Activate: the panel gets press and release as separate calls, so both
// have to be wired.
void VR_Cockpit_Hands_Player_Action::Stick_Fire_Deactivate() {
    if (advTouchControler) advTouchControler->TapFireRelease();
}

}  // namespace sortie

using sortie::VR_Cockpit_Hands_Player_Action;
SORTIE_REGISTER(VR_Cockpit_Hands_Player_Action) {
    c.Field("advTouchControler", &VR_Cockpit_Hands_Player_Action::advTouchControler);
    c.Method("Stick_Fire_Activate", &VR_Cockpit_Hands_Player_Action::Stick_Fire_Activate);
    c.Method("Stick_Fire_Deactivate", &VR_Cockpit_Hands_Player_Action::Stick_Fire_Deactivate);
}
