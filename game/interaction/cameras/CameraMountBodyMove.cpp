/*
 * Shifts the camera mount's local position according to where the pilot looks, how far the view is
 * zoomed in and whether gear or hook control calls for a higher seat. Separate offsets for side,
 * height, forward and down are each eased toward a target, then joined into one seat position. The
 * look angles come from CameraMountZoomPan at the end of the update, so they steer the offsets one
 * frame later. In VR the mount is left alone.
 */
#include "game/interaction/cameras/CameraMountBodyMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Bits.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/cameras/CameraMountZoomPan.h"
#include "game/interaction/cameras/CameraZoomController.h"

namespace sortie {

namespace {

// Moves value by a share of the remaining gap: at rate 8 a 0.02 s frame covers 16%. The clamp
// keeps a long frame from passing the target.
float Ease(float value, float target, float rate) {
    return engine::Mathf::Lerp(value, target, engine::Mathf::Clamp01(engine::Time::deltaTime() * rate));
}

}  // namespace

void CameraMountBodyMove::ShowLookDownObjects(bool show) {
    // Called every frame, so it writes only to objects whose state differs.
    for (const auto& go : look_down_disable_objects)
        if (go && go->activeSelf() != show) go->SetActive(show);
}

void CameraMountBodyMove::Update() {
    if (MainUICanvasController::_isVR) return;
    const float fov = CameraZoomController::currentFOV;
    // Zoom strength: reaches 1 when the field of view is down to minFOV, and is 0.5 at twice that.
    // A field of view of 0 or less counts as 1, which avoids the division.
    const float k = fov > 0.0f ? CameraZoomController::minFOV / fov : 1.0f;
    const bool gearDown = simLandingGear && simLandingGear->isGearDown;
    // The raised seat replaces the turning height instead of adding to it.
    if ((gearDown || simHookControl) && !ignoreSeatHeightIncrease)
        upMove = Ease(upMove, gearDownSeatHeightIncrease, smoothUp);
    else
        upMove =
            Ease(upMove, defaultSeatHeight + std::min(std::abs(turnAngle * upSenseTurning), upLimitTurning), smoothUp);
    if (std::abs(turnAngle) >= side_look_threshold_angle) {
        // With the defaults, a 45 degree turn gives 0.45 m, cut to 0.25 m. The factor in the next
        // step then scales it: 0.925 at k = 0.5, so about 0.23 m. The sign follows the turn.
        const float lean = engine::Mathf::Clamp(turnAngle * fwdSense, -fwdLimit, fwdLimit);
        fwdMove = Ease(fwdMove, lean * (side_look_default_lean_factor + k * (1.0f - side_look_default_lean_factor)),
                       smoothFwd);
        Zmove = Ease(Zmove, 0.0f, smoothFwd);
        dnMove = Ease(dnMove, 0.0f, smoothFwd);
    } else {
        fwdMove = Ease(fwdMove, 0.0f, smoothFwd);
        if (pitchAngle > down_look_threshold_angle) {
            // A negative target lowers the head: -0.25 * 0.5 = -0.125 m with the defaults.
            dnMove = Ease(dnMove, -fwdLimit * down_look_factor, smoothFwd);
            ShowLookDownObjects(false);
        } else {
            // Between the up and down thresholds the head leans forward with the zoom, 0.375 m at
            // k = 1 with the defaults; looking further up eases it back to 0.
            Zmove = Ease(Zmove, pitchAngle > up_look_threshold_angle ? k * fwdLimit * fwd_look_lean_factor : 0.0f,
                         smoothFwd);
            dnMove = Ease(dnMove, 0.0f, smoothFwd);
            ShowLookDownObjects(true);
        }
    }
    // Without a zoom-pan component the angles keep their last values.
    if (const CameraMountZoomPan* pan = camZoomPan.get()) {
        turnAngle = pan->y;
        pitchAngle = pan->x;
    }
    // Once the easing has settled the head sits where it is put every frame: writing the very same bits again would
    // only make everything below it (the camera) work out its world pose anew. -0 and 0 apart, as written.
    engine::Transform* t = transform();
    // fwdMove is the sideways axis here and Zmove the forward one; dnMove is added to the seat
    // height.
    const engine::Vector3 seat{fwdMove, upMove + dnMove, Zmove};
    if (!engine::SameBits(t->localPosition(), seat)) t->SetLocalPosition(seat);
}

}  // namespace sortie

using sortie::CameraMountBodyMove;
SORTIE_REGISTER(CameraMountBodyMove) {
    c.Field("simLandingGear", &CameraMountBodyMove::simLandingGear);
    c.Field("simHookControl", &CameraMountBodyMove::simHookControl);
    c.Field("gearDownSeatHeightIncrease", &CameraMountBodyMove::gearDownSeatHeightIncrease);
    c.Field("defaultSeatHeight", &CameraMountBodyMove::defaultSeatHeight);
    c.Field("fwdSense", &CameraMountBodyMove::fwdSense);
    c.Field("fwdLimit", &CameraMountBodyMove::fwdLimit);
    c.Field("upSenseTurning", &CameraMountBodyMove::upSenseTurning);
    c.Field("upLimitTurning", &CameraMountBodyMove::upLimitTurning);
    c.Field("smoothUp", &CameraMountBodyMove::smoothUp);
    c.Field("ignoreSeatHeightIncrease", &CameraMountBodyMove::ignoreSeatHeightIncrease);
    c.Field("side_look_threshold_angle", &CameraMountBodyMove::side_look_threshold_angle);
    c.Field("down_look_threshold_angle", &CameraMountBodyMove::down_look_threshold_angle);
    c.Field("up_look_threshold_angle", &CameraMountBodyMove::up_look_threshold_angle);
    c.Field("side_look_default_lean_factor", &CameraMountBodyMove::side_look_default_lean_factor);
    c.Field("down_look_factor", &CameraMountBodyMove::down_look_factor);
    c.Field("fwd_look_lean_factor", &CameraMountBodyMove::fwd_look_lean_factor);
    c.Field("look_down_disable_objects", &CameraMountBodyMove::look_down_disable_objects);
    c.Field("smoothFwd", &CameraMountBodyMove::smoothFwd);
    c.Field("camZoomPan", &CameraMountBodyMove::camZoomPan);
}
