#pragma once

// Private to engine/physics: a ray's exact test against a box or a sphere. Never include from outside this folder.

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// Exact ray from `from` to `to` against a box or sphere placed at `world`; Bullet's convex cast is only approximate
// (millimetres on a large box), which a suspension spring would feel. False when the shape is something else;
// otherwise hit tells whether the ray meets the shape from outside, at fraction of the way with the world normal.
bool ExactRay(const btCollisionShape* shape, const btTransform& world, const btVector3& from, const btVector3& to,
              bool& hit, btScalar& fraction, btVector3& normal);

}  // namespace sortie::engine::detail
