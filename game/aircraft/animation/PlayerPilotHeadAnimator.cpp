/*
 * Turns the pilot's head to the camera mount's local angles on a timer, with a separate limit for
 * each axis.
 */
#include "game/aircraft/animation/PlayerPilotHeadAnimator.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/frontend/MainUICanvasController.h"

namespace sortie {

using engine::Mathf;

void PlayerPilotHeadAnimator::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void PlayerPilotHeadAnimator::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void PlayerPilotHeadAnimator::SlowUpdate() {
    // In VR the mount is not read: input_localEuler keeps the value it holds and goes through the
    // same limits.
    if (!MainUICanvasController::_isVR && tCameraMount) input_localEuler = tCameraMount->localEulerAngles();
    // The limits lie symmetrically about 0, so the angles have to be signed before the clamp: 350
    // left as it is would push the head to its positive limit, although it means 10 degrees the
    // other way.
    const engine::Vector3 e = UtilityFunctions::Convert360To180_Euler(input_localEuler);
    input_localEuler = e;
    if (engine::Transform* head = tHeadRotate.get())
        head->SetLocalEulerAngles({Mathf::Clamp(e.x, -head_updown_limit, head_updown_limit),
                                   Mathf::Clamp(e.y, -head_yaw_limit, head_yaw_limit),
                                   Mathf::Clamp(e.z, -head_side_limit, head_side_limit)});
}

}  // namespace sortie

using sortie::PlayerPilotHeadAnimator;
SORTIE_REGISTER(PlayerPilotHeadAnimator) {
    using P = PlayerPilotHeadAnimator;
    c.Field("tCameraMount", &P::tCameraMount);
    c.Field("tHeadRotate", &P::tHeadRotate);
    c.Field("head_yaw_limit", &P::head_yaw_limit);
    c.Field("head_updown_limit", &P::head_updown_limit);
    c.Field("head_side_limit", &P::head_side_limit);
    c.Method("SlowUpdate", &P::SlowUpdate);
}
