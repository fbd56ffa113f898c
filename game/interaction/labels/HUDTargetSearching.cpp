/*
 * Refills targetList with the colliders in a sphere around the main camera; the label layers read
 * that list on their own timers.
 */
#include "game/interaction/labels/HUDTargetSearching.h"

#include "engine/core/Register.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace sortie {

void HUDTargetSearching::OnEnable() {
    // searchRate is read here, so a new value takes effect when the component is next enabled.
    InvokeRepeating("SlowUpdate", kFirstSearch, searchRate);
}

void HUDTargetSearching::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void HUDTargetSearching::SlowUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    // Leaving before the clear keeps the previous results while there is no main camera.
    if (camera == nullptr) return;
    targetList.clear();
    for (engine::Collider* c : engine::Physics::OverlapSphere(camera->transform()->position(), radarRadius, layerMask))
        targetList.emplace_back(c);
}

}  // namespace sortie

using sortie::HUDTargetSearching;
SORTIE_REGISTER(HUDTargetSearching) {
    c.Field("layerMask", &HUDTargetSearching::layerMask);
    c.Field("radarRadius", &HUDTargetSearching::radarRadius);
    c.Field("searchRate", &HUDTargetSearching::searchRate);
    c.Method("SlowUpdate", &HUDTargetSearching::SlowUpdate);
}
