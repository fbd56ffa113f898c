/*
 * Evaluates a tyre friction curve by slip and registers the fields of the physics value records
 * under their names.
 */
#include "engine/physics/PhysicsTypes.h"

#include <cmath>

#include "engine/core/Register.h"

namespace sortie::engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        // An extremum at slip 0 would divide 0 by 0 here; the curve then starts at its peak.
        value = extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
    } else if (s < asymptoteSlip) {
        // The divisor is above zero, as s lies strictly between the two slips. If the asymptote's
        // slip is not the larger, this branch is never taken and the curve jumps to the asymptote
        // value.
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

}  // namespace sortie::engine

using namespace sortie::engine;

SORTIE_RECORD(JointSpring) {
    c.Field("spring", &JointSpring::spring);
    c.Field("damper", &JointSpring::damper);
    c.Field("targetPosition", &JointSpring::targetPosition);
}

SORTIE_RECORD(JointLimits) {
    c.Field("min", &JointLimits::min);
    c.Field("max", &JointLimits::max);
    c.Field("bounciness", &JointLimits::bounciness);
}

SORTIE_RECORD(JointMotor) {
    c.Field("targetVelocity", &JointMotor::targetVelocity);
    c.Field("force", &JointMotor::force);
    c.Field("freeSpin", &JointMotor::freeSpin);
}

SORTIE_RECORD(WheelFrictionCurve) {
    c.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
    c.Field("extremumValue", &WheelFrictionCurve::extremumValue);
    c.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    c.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    c.Field("stiffness", &WheelFrictionCurve::stiffness);
}

// The name must not be empty in a settings list: PhysicsSettings::Awake leaves such a material
// out.
SORTIE_RECORD(PhysicMaterial) {
    c.Field("name", &PhysicMaterial::name);
    c.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    c.Field("staticFriction", &PhysicMaterial::staticFriction);
    c.Field("bounciness", &PhysicMaterial::bounciness);
}
