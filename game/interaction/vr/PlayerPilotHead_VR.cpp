/*
 * Copies its object's local angles into a static of PlayerPilotHeadAnimator on a timer while
 * enabled.
 */
#include "game/interaction/vr/PlayerPilotHead_VR.h"

#include "engine/core/Register.h"
#include "game/aircraft/animation/PlayerPilotHeadAnimator.h"

namespace sortie {

void PlayerPilotHead_VR::OnEnable() {
    t = transform();
    // The first copy comes after one period, not at once.
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void PlayerPilotHead_VR::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void PlayerPilotHead_VR::SlowUpdate() {
    // The static keeps the last angles after this component is disabled.
    PlayerPilotHeadAnimator::input_localEuler = transform()->localEulerAngles();
}

}  // namespace sortie

using sortie::PlayerPilotHead_VR;
SORTIE_REGISTER(PlayerPilotHead_VR) {
    c.Field("t", &PlayerPilotHead_VR::t);
    c.Method("SlowUpdate", &PlayerPilotHead_VR::SlowUpdate);
}
