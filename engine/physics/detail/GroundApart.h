#pragma once

// Private to engine/physics: a pair of a moving convex (or compound of them) and a static mesh or terrain found
// apart. Never include from outside this folder.

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

// Whether the object is a static solid whose shape is a mesh or a terrain: the ground of the pairs measured below.
// Asked of every pair the contact pass meets, the shape first: few objects are the ground.
inline bool StaticGround(const btCollisionObject* o) {
    const int kind = o->getCollisionShape()->getShapeType();
    if (kind != TERRAIN_SHAPE_PROXYTYPE && kind != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    if (o->getUserIndex() != kColliderObject) return false;
    const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
    return r->body == nullptr && !r->trigger;
}

// The room by which the narrow phase of a pair Bullet has met, of `mover` (a convex, or a compound of convexes) and
// `ground` (see StaticGround), lies apart, or a value not above zero when it does not (or is not measured here).
// Bullet's narrow phase of such a pair hands the ground's triangles whose boxes meet the box it searches with (the
// convex's box in the ground's frame, grown by the ground's margin) to a test of the convex against each; with its
// manifold empty and no triangle handed over, it changes nothing. A compound's children are met each by its box
// against the ground's: a child not being tested must lie outside that box, one being tested inside it, or Bullet
// would build or free the child's algorithm. Apart, the room is the least of how far each child's box lies
// outside or inside the ground's and, for a search, of how far the nearest triangle's box lies outside the search box
// (looked for no farther than `reach`), each less the rounding allowed for between the boxes measured here and
// Bullet's (see ApartSlack). While neither object
// has moved by as much since, the pair stays apart.
btScalar GroundRoom(const btBroadphasePair& pair, const btCollisionObject* mover, const btCollisionObject* ground,
                    btScalar reach);

}  // namespace sortie::engine::detail
