/*
 * Registers FixedJoint with no fields beyond those of Joint.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/Register.h"

using sortie::engine::FixedJoint;
using sortie::engine::Joint;
SORTIE_REGISTER(FixedJoint) {
    c.Base<Joint>();
}
