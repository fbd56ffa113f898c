/*
 * Registers the hinge's spring, motor and limits with their switches, over Joint's fields. The
 * measured angle and velocity are not registered.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Register.h"

using sortie::engine::HingeJoint;
using sortie::engine::Joint;
SORTIE_REGISTER(HingeJoint) {
    c.Base<Joint>();
    c.Field("useSpring", &HingeJoint::useSpring);
    c.Field("spring", &HingeJoint::spring);
    c.Field("useMotor", &HingeJoint::useMotor);
    c.Field("motor", &HingeJoint::motor);
    c.Field("useLimits", &HingeJoint::useLimits);
    c.Field("limits", &HingeJoint::limits);
}
