/*
 * Polls one named controller button per frame and, on the frame it goes down, sends a submit event
 * to the target button's object.
 */
#include "game/interaction/vr/VRControllerPressUIButton.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace sortie {

void VRControllerPressUIButton::Update() {
    engine::InputSystem& input = engine::InputSystem::Of(world());
    // The order matters: IsDeclared is tested first, so GetButtonDown is not reached for a name
    // the input system does not know.
    if (!targetButton || !input.IsDeclared(controllerButton) || !input.GetButtonDown(controllerButton)) return;
    engine::BaseEventData e;
    engine::ExecuteEvents::Execute<engine::ISubmitHandler>(targetButton->gameObject(),
                                                           [&](engine::ISubmitHandler& h) { h.OnSubmit(e); });
}

}  // namespace sortie

using sortie::VRControllerPressUIButton;
SORTIE_REGISTER(VRControllerPressUIButton) {
    c.Field("targetButton", &VRControllerPressUIButton::targetButton);
    c.Field("controllerButton", &VRControllerPressUIButton::controllerButton);
}
