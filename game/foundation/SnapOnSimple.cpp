/*
 * Casts a ray down from an object to place it on the ground, through a free function that other
 * components can call too.
 */
#include "game/foundation/SnapOnSimple.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

namespace sortie {

bool SnapDown(engine::Component& who, int layerMask) {
    engine::Transform* t = who.transform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t->position(), engine::Vector3::down(), hit, 100000.0f, layerMask)) return false;
    // Built from world up alone, so the object's earlier heading is lost. On a miss the transform
    // stays untouched.
    t->SetPositionAndRotation(hit.point, engine::Quaternion::FromToRotation(engine::Vector3::up(), hit.normal));
    return true;
}

void SnapOnSimple::OnEnable() {
    // A named call, not cancelled on disable.
    Invoke("SnapOn", 5.0f);
}

void SnapOnSimple::SnapOn() {
    SnapDown(*this, snapLayer);
}

}  // namespace sortie

using sortie::SnapOnSimple;
SORTIE_REGISTER(SnapOnSimple) {
    c.Field("snapLayer", &SnapOnSimple::snapLayer);
    c.Field("execute", &SnapOnSimple::execute);
    c.Method("SnapOn", &SnapOnSimple::SnapOn);
}
