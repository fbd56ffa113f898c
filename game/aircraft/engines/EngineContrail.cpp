/*
 * Hangs a contrail instance on a thrust point and tells its control component which aircraft and
 * engine it belongs to.
 */
#include "game/aircraft/engines/EngineContrail.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/environment/ContrailControl.h"

namespace sortie {

void AttachContrail(engine::Transform* thrustPoint, SimAircraft* aircraft, SimTurbineEngine* engine, bool propeller) {
    if (thrustPoint == nullptr) return;
    engine::GameObject* prefab = engine::Resources::Load("contrail_prefab");
    if (prefab == nullptr) return;
    engine::GameObject* contrail = thrustPoint->world().Instantiate(prefab, thrustPoint);
    if (contrail == nullptr) return;
    contrail->transform()->SetLocalPosition(engine::Vector3::zero());
    // For other engines the rotation that came with the prefab is left alone.
    if (propeller) contrail->transform()->SetLocalRotation(engine::Quaternion::identity());
    // The argument true extends the search to inactive children, so a control that starts switched
    // off is still wired.
    if (auto* control = contrail->GetComponentInChildren<ContrailControl>(true)) {
        control->aircraft = aircraft;
        control->turbineEngine = engine;
        if (propeller) control->isPropEngine = true;
    }
}

}  // namespace sortie
