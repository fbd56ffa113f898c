/*
 * Once a second, hangs this object under the camera controller of the current view and resets its
 * local pose, so it follows a view change about a second later at most. Views 0 and 1 come from
 * the manager's list; any other index takes the cineview controller.
 */
#include "game/interaction/cameras/AutoAttachToActiveCamera.h"

#include <cstddef>

#include "engine/core/Register.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraController.h"

namespace sortie {

void AutoAttachToActiveCamera::Start() {
    t = transform();
    InvokeRepeating("SlowUpdate", 1.0f, 1.0f);
}

void AutoAttachToActiveCamera::SlowUpdate() {
    const CameraManager* manager = cameraManager.get();
    if (manager == nullptr) return;
    const int view = CameraManager::index;
    const CameraController* holder = nullptr;
    if (view == 0 || view == 1) {
        // A list too short for the view leaves holder null, and the object then stays on its
        // present parent.
        if (static_cast<std::size_t>(view) < manager->cameraControllers.size())
            holder = manager->cameraControllers[static_cast<std::size_t>(view)].get();
    } else {
        holder = manager->cineviewController.get();
    }
    if (holder == nullptr) return;
    transform()->SetParent(holder->transform(), false);
    // Reset after the reparenting, because these values are relative to the new parent.
    transform()->SetLocalPosition(engine::Vector3::zero());
    transform()->SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace sortie

using sortie::AutoAttachToActiveCamera;
SORTIE_REGISTER(AutoAttachToActiveCamera) {
    c.Field("cameraManager", &AutoAttachToActiveCamera::cameraManager);
    c.Field("t", &AutoAttachToActiveCamera::t);
    c.Method("SlowUpdate", &AutoAttachToActiveCamera::SlowUpdate);
}
