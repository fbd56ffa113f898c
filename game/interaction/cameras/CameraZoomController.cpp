/*
 * Holds the shared field of view within this camera's limits each frame and copies it to the
 * camera on the same object and to the optional child cameras. Zooming is done by changing the
 * shared value, as CameraMountZoomPan does with the pinch, not by writing to a camera.
 */
#include "game/interaction/cameras/CameraZoomController.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"

namespace sortie {

void CameraZoomController::Start() {
    // Resets the zoom for everything that reads the shared value, not just this camera.
    currentFOV = defaultFOV;
    _minFOV = minFOV_override;
    _maxFOV = maxFOV_override;
}

void CameraZoomController::Update() {
    // The pinch subtracts without a bound, so the range is restored here before the cameras below
    // get the value.
    currentFOV = engine::Mathf::Clamp(currentFOV, _minFOV, _maxFOV);
    engine::Camera* own = own_.get();
    // Looked up when first needed and then kept; with no camera present the search repeats every
    // frame.
    if (own == nullptr) {
        own = GetComponent<engine::Camera>();
        own_ = own;
    }
    if (own != nullptr) own->fieldOfView = currentFOV;
    if (childCamera) childCamera->fieldOfView = currentFOV;
    if (childCamera1) childCamera1->fieldOfView = currentFOV;
}

void CameraZoomController::ResetZoom() {
    // Only this camera's picture: the next frame sets the shared field of view again, so a zoom survives the view
    // changes that send this.
    if (!allowResetZoom) return;
    if (auto* own = GetComponent<engine::Camera>()) own->fieldOfView = defaultFOV;
}

}  // namespace sortie

using sortie::CameraZoomController;
SORTIE_REGISTER(CameraZoomController) {
    c.Field("minFOV_override", &CameraZoomController::minFOV_override);
    c.Field("maxFOV_override", &CameraZoomController::maxFOV_override);
    c.Field("childCamera", &CameraZoomController::childCamera);
    c.Field("childCamera1", &CameraZoomController::childCamera1);
    c.Field("allowResetZoom", &CameraZoomController::allowResetZoom);
    c.Method("ResetZoom", &CameraZoomController::ResetZoom);
}
