/*
 * Switches a camera, its listener and two lists of objects together through one shared on/off
 * routine. On creation it also disables the audio sources it finds in the scene and leaves a
 * delayed call to enable them again.
 */
#include "game/interaction/cameras/CameraController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"

namespace sortie {

void CameraController::Awake() {
    myCamera = GetComponent<engine::Camera>();
    audioListener = GetComponent<engine::AudioListener>();
    // Covers the sources of the whole scene, not just those under this camera; ones created later
    // are not muted by this pass.
    for (engine::AudioSource* source : world().FindObjectsOfType<engine::AudioSource>())
        source->SetEnabled(false);
    Invoke("SlowStart", kQuietSeconds);
}

// Searches afresh instead of keeping a list from Awake, so sources destroyed during the quiet time
// leave no stale pointers.
void CameraController::SlowStart() {
    for (engine::AudioSource* source : world().FindObjectsOfType<engine::AudioSource>())
        source->SetEnabled(true);
}

void CameraController::EnableCamera() {
    Show(true);
}

void CameraController::DisableCamera() {
    Show(false);
}

void CameraController::Show(bool on) {
    if (audioListener) audioListener->SetEnabled(on);
    if (myCamera) myCamera->SetEnabled(on);
    for (const auto& go : enableWhenEnableGOs)
        if (go) go->SetActive(on);
    // This list runs opposite to the one above: showing the camera deactivates these objects,
    // hiding it brings them back.
    for (const auto& go : disableWhenEnableGOs)
        if (go) go->SetActive(!on);
}

}  // namespace sortie

using sortie::CameraController;
SORTIE_REGISTER(CameraController) {
    c.Field("enableWhenEnableGOs", &CameraController::enableWhenEnableGOs);
    c.Field("disableWhenEnableGOs", &CameraController::disableWhenEnableGOs);
    c.Field("myCamera", &CameraController::myCamera);
    c.Field("audioListener", &CameraController::audioListener);
    c.Method("EnableCamera", &CameraController::EnableCamera);
    c.Method("DisableCamera", &CameraController::DisableCamera);
    c.Method("SlowStart", &CameraController::SlowStart);
}
