/*
 * Turns the pedals each frame to the yaw command times the maximum angle, measured from the rest
 * pose read in Start; without a hinge it does nothing.
 */
#include "game/aircraft/animation/AcfControlAni_RudderHinge.h"

#include "engine/core/Register.h"
#include "game/flightkit/VantoSkyra_Input.h"

namespace sortie {

void AcfControlAni_RudderHinge::Start() {
    if (rudderPedalHinge) rudderPedal_baseRotation = rudderPedalHinge->localRotation();
}

void AcfControlAni_RudderHinge::Update() {
    engine::Transform* pedals = rudderPedalHinge.get();
    if (pedals == nullptr) return;
    // Unsmoothed: a command of 0.5 with the default 15 degrees gives 7.5 at once.
    const float angle = VantoSkyra_Input::_rudderControl * rudderPedal_max_angle;
    pose_.Turn(*pedals, rudderPedal_baseRotation, angle, rudderPedal_rotate_axis);
}

}  // namespace sortie

using sortie::AcfControlAni_RudderHinge;
SORTIE_REGISTER(AcfControlAni_RudderHinge) {
    using A = AcfControlAni_RudderHinge;
    c.Field("rudderPedalHinge", &A::rudderPedalHinge);
    c.Field("rudderPedal_max_angle", &A::rudderPedal_max_angle);
    c.Field("rudderPedal_rotate_axis", &A::rudderPedal_rotate_axis);
}
