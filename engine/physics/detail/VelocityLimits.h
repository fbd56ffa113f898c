#pragma once

// Private to engine/physics: what a body's settings hold its velocities to at the end of its integration. Never
// include from outside this folder.

#include <algorithm>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace sortie::engine::detail {

// The velocities v (linear) and w (angular) of the body rb has just been integrated to, with the axes its
// constraints freeze stopped and the angular speed cut down to its maxAngularVelocity (a negative limit holds it
// still). Inline in each integration: it runs for every body every step.
[[gnu::always_inline]] inline void LimitVelocities(const Rigidbody& rb, Vector3& v, Vector3& w) {
    const RigidbodyConstraints c = rb.constraints;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
    const float maxW = std::max(rb.maxAngularVelocity, 0.0f);
    if (w.sqrMagnitude() > maxW * maxW) w = w.normalized() * maxW;
}

}  // namespace sortie::engine::detail
