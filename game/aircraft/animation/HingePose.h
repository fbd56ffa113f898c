#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Transform;
}

namespace sortie {

// A cockpit part turned by an angle about one axis from its rest rotation. The rotation is rebuilt only when the
// angle, axis or rest differ from the last ones, and written only when the part does not already hold it: a write
// counts as an edit, which makes every cached world pose below and the physics look again, so a lever at rest
// (most frames) costs a comparison. Values are compared as bits.
class HingePose {
public:
    // rest * AngleAxis(degrees, axis) on t's local rotation.
    void Turn(engine::Transform& t, const engine::Quaternion& rest, float degrees, const engine::Vector3& axis);

private:
    bool built_ = false;
    float degrees_ = 0.0f;
    engine::Quaternion rest_;
    engine::Vector3 axis_;
    engine::Quaternion rotation_;  // what that angle, rest and axis give
};

}  // namespace sortie
