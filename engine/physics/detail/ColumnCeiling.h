#pragma once

// Private to engine/physics: how high the boxes over a vertical line reach. Never include from outside this folder.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/Physics.h"

namespace sortie::engine::detail {

// The highest top of the leaf boxes of tree whose extent along x and z holds the vertical line through (x, z) and
// whose bottom lies at or below `below`: nothing a ray going straight down from height `below` on that line can
// hit in those leaves' objects lies higher. With terrainCells, an unturned terrain's top is that of its cells near
// the line rather than its box's. A box is taken as holding the line within a slack for the rounding of the ray's tests, so a box
// that only grazes it counts. -infinity when no box does (such a ray hits none of them).
btScalar ColumnCeiling(const btDbvt& tree, btScalar x, btScalar z, btScalar below, bool terrainCells);

// What the leaves of tree tell of a ray of length len straight down from (x, y, z) that can meet only their
// objects: Miss when none of their boxes lies under it within len, Beyond when none lies within reach, and Hit when
// the ray must be cast to know. The distances are taken with room for the rounding of the ray's own arithmetic.
DownRay BoundDownRay(const btDbvt& tree, btScalar x, btScalar y, btScalar z, btScalar len, btScalar reach);

}  // namespace sortie::engine::detail
