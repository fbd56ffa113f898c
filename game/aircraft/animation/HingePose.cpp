#include "game/aircraft/animation/HingePose.h"

#include "engine/core/Transform.h"
#include "engine/math/Bits.h"

namespace sortie {

using engine::SameBits;

void HingePose::Turn(engine::Transform& t, const engine::Quaternion& rest, float degrees, const engine::Vector3& axis) {
    if (!built_ || !SameBits(degrees, degrees_) || !SameBits(rest, rest_) || !SameBits(axis, axis_)) {
        rotation_ = rest * engine::Quaternion::AngleAxis(degrees, axis);
        degrees_ = degrees;
        rest_ = rest;
        axis_ = axis;
        // The first turn always writes, so that the part's rotation is this one's from then on.
        if (!built_) {
            built_ = true;
            t.SetLocalRotation(rotation_);
            return;
        }
    }
    if (!SameBits(t.localRotation(), rotation_)) t.SetLocalRotation(rotation_);
}

}  // namespace sortie
