/*
 * Moves a lever along one axis from the position it had at start, either by the throttle or, with
 * the switch at position 0, by a fixed cut-off offset. Start takes the rest position and the
 * switch's name, and Update builds on both in every later frame.
 */
#include "game/aircraft/animation/AcfControlAni_ThrottleSlide.h"

#include "engine/core/Register.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void AcfControlAni_ThrottleSlide::Start() {
    if (throttleSlide) throttleSlide_basePosition = throttleSlide->localPosition();
    if (sw_IDLE_OFF) saved_sw_name = sw_IDLE_OFF->gameObject()->name;
}

void AcfControlAni_ThrottleSlide::Update() {
    throttle = VantoSkyra_Input::_throttleControl;
    Interactable_Object* cutOff = sw_IDLE_OFF.get();
    // A lever without a switch follows the throttle too. With the default 0.1 m of travel,
    // throttle 0.5 moves it 0.05 m along the axis.
    if (cutOff == nullptr || cutOff->selected_mode != 0) {
        if (cutOff != nullptr) cutOff->gameObject()->name = throttle > kAdvanced ? kHiddenName : saved_sw_name;
        movement = throttleHinge_move_axis * (throttle * throttleSlide_max_distance);
    } else {
        movement = throttleHinge_move_axis * idle_off_distance;
        // Restored here as well: going to cut-off with the throttle advanced would otherwise leave
        // the hidden name in place.
        cutOff->gameObject()->name = saved_sw_name;
    }
    if (engine::Transform* lever = throttleSlide.get()) lever->SetLocalPosition(throttleSlide_basePosition + movement);
}

}  // namespace sortie

using sortie::AcfControlAni_ThrottleSlide;
SORTIE_REGISTER(AcfControlAni_ThrottleSlide) {
    using A = AcfControlAni_ThrottleSlide;
    c.Field("throttleSlide", &A::throttleSlide);
    c.Field("sw_IDLE_OFF", &A::sw_IDLE_OFF);
    c.Field("throttleSlide_max_distance", &A::throttleSlide_max_distance);
    c.Field("idle_off_distance", &A::idle_off_distance);
    c.Field("throttleHinge_move_axis", &A::throttleHinge_move_axis);
}
