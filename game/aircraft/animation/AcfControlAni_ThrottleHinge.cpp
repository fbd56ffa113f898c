/*
 * Turns the throttle lever to follow the throttle command, or holds it at a fixed angle while the
 * idle cut-off switch is in mode 0. It also renames the switch's object while the throttle is
 * advanced, and puts the saved name back afterwards.
 */
#include "game/aircraft/animation/AcfControlAni_ThrottleHinge.h"

#include "engine/core/Register.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void AcfControlAni_ThrottleHinge::Awake() {
    if (throttleHinge) throttleHinge_baseRotation = throttleHinge->localRotation();
}

void AcfControlAni_ThrottleHinge::Start() {
    // Read before Update first renames the object; later the original name could already be
    // overwritten.
    if (sw_IDLE_OFF) saved_sw_name = sw_IDLE_OFF->gameObject()->name;
}

void AcfControlAni_ThrottleHinge::Update() {
    throttle = VantoSkyra_Input::_throttleControl;
    Interactable_Object* cutOff = sw_IDLE_OFF.get();
    // Without a switch the lever simply follows the throttle.
    if (cutOff == nullptr || cutOff->selected_mode != 0) {
        if (cutOff != nullptr) cutOff->gameObject()->name = throttle > kAdvanced ? kHiddenName : saved_sw_name;
        m_deflection = throttle * throttleHinge_max_angle;
    } else {
        m_deflection = throttleHing_idle_off_angle;
        // Restored here too, because the switch may reach mode 0 while it still has the hidden
        // name.
        cutOff->gameObject()->name = saved_sw_name;
    }
    if (engine::Transform* lever = throttleHinge.get())
        pose_.Turn(*lever, throttleHinge_baseRotation, m_deflection, throttleHinge_rotate_axis);
}

}  // namespace sortie

using sortie::AcfControlAni_ThrottleHinge;
SORTIE_REGISTER(AcfControlAni_ThrottleHinge) {
    using A = AcfControlAni_ThrottleHinge;
    c.Field("throttleHinge", &A::throttleHinge);
    c.Field("sw_IDLE_OFF", &A::sw_IDLE_OFF);
    c.Field("throttleHinge_max_angle", &A::throttleHinge_max_angle);
    c.Field("throttleHing_idle_off_angle", &A::throttleHing_idle_off_angle);
    c.Field("throttleHinge_rotate_axis", &A::throttleHinge_rotate_axis);
}
