/*
 * Keeps a camera turned towards the radar's closest target and switches its picture on and off.
 * Start collects the camera, radar and screen image and hides the picture; Update then follows
 * simRadar->closestTarget, using Show to switch camera and image together.
 */
#include "game/interaction/labels/FLIR_controller.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/environment/DisableFogCamera.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

void FLIR_controller::Start() {
    t = transform();
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    if (!simRadar) simRadar = GetComponent<SimRadar>();
    if (engine::Camera* camera = myCamera.get()) {
        camera->nearClipPlane = kNear;
        camera->farClipPlane = kFar;
    }
    if (GetComponent<DisableFogCamera>() == nullptr) gameObject()->AddComponent<DisableFogCamera>();
    if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true)) display = touch->flirScreen.get();
    if (display) rawImage = display->GetComponentInChildren<engine::RawImage>(true);
    Show(false);
    // The radar looks for the other side: team 1 gets team 2's layer, and any other id gets team
    // 1's. The team is read once, so it must be set before Start runs.
    if (simRadar)
        simRadar->targetLayer = MainGamePlay::playerTeamId == 1 ? MainGamePlay::team2_layer : MainGamePlay::team1_layer;
}

void FLIR_controller::Show(bool on) {
    if (myCamera) myCamera->SetEnabled(on);
    if (rawImage) rawImage->SetEnabled(on);
}

void FLIR_controller::Update() {
    if (!rawImage || MainGamePlay::enemy_cam == 0) return;
    engine::Transform* closest = simRadar ? simRadar->closestTarget.get() : nullptr;
    if (closest != nullptr) {
        Show(true);
        transform()->LookAt(closest);
    } else if (hadTarget_) {
        // Also when the last target was destroyed rather than lost.
        Show(false);
    }
    preMyTarget = closest;
    // This flag lets the branch above hide the picture once, on the frame the target goes, rather
    // than on every frame without one.
    hadTarget_ = closest != nullptr;
}

}  // namespace sortie

using sortie::FLIR_controller;
SORTIE_REGISTER(FLIR_controller) {
    c.Field("myCamera", &FLIR_controller::myCamera);
    c.Field("simRadar", &FLIR_controller::simRadar);
    c.Field("display", &FLIR_controller::display);
    c.Field("rawImage", &FLIR_controller::rawImage);
    c.Field("t", &FLIR_controller::t);
}
