/*
 * Copies the angle of a reference transform about one chosen axis to a wheel collider as its steer
 * angle, at a fixed tick while the component is enabled. The angle is made signed and multiplied
 * by steerDir on the way.
 */
#include "game/aircraft/gear/WheelColliderSteering.h"

#include "engine/core/Register.h"
#include "engine/physics/WheelCollider.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

void WheelColliderSteering::Start() {
    gameObject()->SetLayer(kWheelLayer);
}

void WheelColliderSteering::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void WheelColliderSteering::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void WheelColliderSteering::SlowUpdate() {
    // Without authority the wheel keeps its last steer angle; it is not centred.
    if (!act) return;
    const engine::Transform* ref = steeringRef.get();
    engine::WheelCollider* wheel = wheelCollider.get();
    if (ref == nullptr || wheel == nullptr) return;
    const engine::Vector3 e = ref->localEulerAngles();
    // For example, a reading of 350 becomes -10, and a steerDir of -1 turns that into 10.
    const float angle = refAxis == RefAxis::X ? e.x : refAxis == RefAxis::Y ? e.y : e.z;
    // The engine reads angles back in 0..360: a pose 10 degrees left is 350, which the wheel would take as a turn
    // the long way round.
    steeringAngle = UtilityFunctions::Convert360To180(angle) * steerDir;
    wheel->steerAngle = steeringAngle;
}

}  // namespace sortie

using sortie::WheelColliderSteering;
SORTIE_REGISTER(WheelColliderSteering) {
    using W = WheelColliderSteering;
    c.Field("refAxis", &W::refAxis);
    c.Field("wheelCollider", &W::wheelCollider);
    c.Field("steeringRef", &W::steeringRef);
    c.Field("steerDir", &W::steerDir);
    c.Method("SlowUpdate", &W::SlowUpdate);
}
