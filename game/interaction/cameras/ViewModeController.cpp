/*
 * ExecuteMode detaches the rig, finds the player and sets the rig up for one of two modes; Update
 * then keeps the camera aimed at the player. The component is off from the end of Start until
 * ExecuteMode enables it, and Update switches it and its helpers off again once
 * CameraManager::index is 0. ExecuteMode has to come after Start, which would otherwise disable
 * the component again.
 */
#include "game/interaction/cameras/ViewModeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/foundation/SmoothFollowCSharp.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraMountZoomPan.h"

namespace sortie {

void ViewModeController::Start() {
    t = transform();
    if (smoothFollow) smoothFollow->SetEnabled(false);
    if (camZoomPan) camZoomPan->SetEnabled(false);
    SetEnabled(false);
}

void ViewModeController::ExecuteMode(int newMode) {
    SetEnabled(true);
    if (camZoomPan) camZoomPan->SetEnabled(true);
    mode = newMode;
    transform()->SetParent(nullptr);
    engine::GameObject* player = world().FindWithTag("Player");
    // Without a player the rig is already detached and enabled and the mode stored, but the target
    // and the position stay as they were.
    if (player == nullptr) return;
    acf = player;
    tLookTarget = player->transform();
    lookTargetRigid = player->GetComponent<engine::Rigidbody>();
    gameObject()->BroadcastMessage("ResetZoomPan");
    if (mode == 2) {
        if (smoothFollow) smoothFollow->SetEnabled(false);
        if (engine::Rigidbody* body = lookTargetRigid.get()) {
            // The listener is off while the rig jumps, so the jump makes no sound.
            SetListener(false);
            const engine::Vector3 v = body->velocity();
            const engine::Vector3 at = tLookTarget->position();
            // At 100 m/s the rig waits 500 m ahead. Near standstill the lead would shrink to
            // nothing and put the rig at the aircraft itself, so below 10 m/s it stands 30 m off
            // the nose.
            transform()->SetPosition(v.magnitude() >= kFlyByMinSpeed
                                         ? at + v * kFlyByLeadSeconds
                                         : at + tLookTarget->forward() * kFlyByNoseDistance);
            SetListener(true);
        }
    } else if (mode == 1) {
        if (smoothFollow) smoothFollow->SetEnabled(true);
    }
}

void ViewModeController::SetListener(bool on) {
    if (!tCamera) return;
    if (auto* listener = tCamera->gameObject()->GetComponent<engine::AudioListener>()) listener->SetEnabled(on);
}

void ViewModeController::Update() {
    if (CameraManager::index == 0) {
        if (smoothFollow) smoothFollow->SetEnabled(false);
        if (camZoomPan) camZoomPan->SetEnabled(false);
        SetEnabled(false);
    }
    // Still runs in the frame that disables the component, as the branch above does not return.
    if (tLookTarget && tCamera) tCamera->LookAt(tLookTarget.get());
}

}  // namespace sortie

using sortie::ViewModeController;
SORTIE_REGISTER(ViewModeController) {
    c.Field("camZoomPan", &ViewModeController::camZoomPan);
    c.Field("smoothFollow", &ViewModeController::smoothFollow);
    c.Field("tCamera", &ViewModeController::tCamera);
    c.Field("tLookTarget", &ViewModeController::tLookTarget);
    c.Field("lookTargetRigid", &ViewModeController::lookTargetRigid);
    c.Field("mode", &ViewModeController::mode);
    c.Field("acf", &ViewModeController::acf);
    c.Field("t", &ViewModeController::t);
    c.Method("ExecuteMode", &ViewModeController::ExecuteMode);
}
