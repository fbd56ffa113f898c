/*
 * Shows the switch's mode by hanging the lever model under one of two pivots, once on enabling and
 * again at each switch message received while enabled.
 */
#include "game/flightkit/VantoSkyra_ThrottleControl.h"

#include "engine/core/Register.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void VantoSkyra_ThrottleControl::OnEnable() {
    Place();
}

void VantoSkyra_ThrottleControl::InteractableObjectUpdateLocal() {
    // A message that comes while disabled is dropped; OnEnable makes up for it by reading the
    // switch's mode afresh.
    if (enabled()) Place();
}

void VantoSkyra_ThrottleControl::Place() {
    const Interactable_Object* sw = throttleInteract.get();
    if (sw == nullptr) return;
    engine::Transform* lever = sw->tSwitch.get();
    engine::Transform* pivot = sw->selected_mode == 1 ? throttleONPivot.get() : throttleOFFPivot.get();
    if (lever == nullptr || pivot == nullptr) return;
    // The world pose is not kept, and the local position and rotation are then zeroed, so the
    // lever takes the pivot's pose exactly.
    lever->SetParent(pivot, false);
    lever->SetLocalPosition(engine::Vector3::zero());
    lever->SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace sortie

using sortie::VantoSkyra_ThrottleControl;
SORTIE_REGISTER(VantoSkyra_ThrottleControl) {
    using T = VantoSkyra_ThrottleControl;
    c.Field("throttleInteract", &T::throttleInteract);
    c.Field("throttleOFFPivot", &T::throttleOFFPivot);
    c.Field("throttleONPivot", &T::throttleONPivot);
    c.Method("InteractableObjectUpdateLocal", &T::InteractableObjectUpdateLocal);
}
