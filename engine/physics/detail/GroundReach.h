#pragma once

// Private to engine/physics: a convex object above the terrain's reach, found before its narrow phase runs. Never
// include from outside this folder.

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// Whether the narrow phase of a convex object and a terrain's object (a and b a pair's two objects, in either
// order) would hand its convex no triangle to test, so that it finds no contact and changes nothing but the
// manifold it was given, already empty: Bullet's contact search walks the terrain's cells under the convex's box in
// the terrain's frame, grown by the terrain's margin, and tests only the triangles whose boxes meet that box; where
// every corner of those cells lies below the box's floor (by a slack for rounding), none does. False for any other
// pair, a terrain of another kind, or a box that is not finite.
bool AboveGroundReach(const btCollisionObject* a, const btCollisionObject* b);

}  // namespace sortie::engine::detail
