/*
 * Turns the world position of tPointRectile into the local frame of the origin object once per
 * frame, and clears the result when the component is disabled.
 */
#include "game/interaction/vr/PointSteeringScript.h"

#include "engine/core/Register.h"
#include "game/interaction/vr/VR_Control_Input.h"

namespace sortie {

engine::Vector3 PointSteeringScript::SteerInverseTransform(const engine::Transform* origin,
                                                           const engine::Vector3& point) {
    // A null origin hands the point back unchanged, so the result is then in world coordinates.
    return origin != nullptr ? origin->InverseTransformPoint(point) : point;
}

void PointSteeringScript::Update() {
    // With either reference unset, steering keeps its last value.
    if (!origin || !tPointRectile) return;
    steering = SteerInverseTransform(origin->transform(), tPointRectile->position());
}

void PointSteeringScript::OnDisable() {
    steering = engine::Vector3::zero();
}

}  // namespace sortie

using sortie::PointSteeringScript;
SORTIE_REGISTER(PointSteeringScript) {
    c.Field("tPointRectile", &PointSteeringScript::tPointRectile);
    c.Field("origin", &PointSteeringScript::origin);
    c.Field("vrControlInput", &PointSteeringScript::vrControlInput);
}
