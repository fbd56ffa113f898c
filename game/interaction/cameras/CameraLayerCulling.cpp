/*
 * Builds a table of draw distances by layer from shared settings and hands it to the camera on the
 * same object. This happens at start and on each call of ApplyDistSettings; a later change to the
 * settings needs another call to reach the camera.
 */
#include "game/interaction/cameras/CameraLayerCulling.h"

#include "engine/core/Register.h"
#include "engine/render/Camera.h"
#include "game/frontend/MainUICanvasController.h"

namespace sortie {

void CameraLayerCulling::Start() {
    ApplyDistSettings();
}

void CameraLayerCulling::ApplyDistSettings() {
    // A headset draws two pictures a frame: half the distances.
    const float f = MainUICanvasController::_isVR ? 0.5f : 1.0f;
    // Layers 0 to 25 stay at 0 and so have no shorter distance of their own.
    distances.fill(0.0f);
    distances[26] = f * SuperCloseMaxDistance;
    distances[27] = f * VeryCloseMaxDistance;
    distances[28] = f * CloseMaxDistance;
    distances[29] = f * MiddleMaxDistance;
    distances[30] = f * FarMaxDistance;
    distances[31] = f * BackgroundMaxDistance;
    if (auto* camera = GetComponent<engine::Camera>()) camera->layerCullDistances = distances;
}

}  // namespace sortie

using sortie::CameraLayerCulling;
SORTIE_REGISTER(CameraLayerCulling) {
    c.Method("ApplyDistSettings", &CameraLayerCulling::ApplyDistSettings);
}
