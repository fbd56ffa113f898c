#pragma once

// Private to engine/physics: a ray straight down (or up) onto a terrain. Never include from outside this folder.

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// The ray from `from` to `to` (world) against the terrain object o, tested as Bullet's ray test of the object tests
// it (the ray taken into the object's frame, the triangles of the cells it crosses, the nearest hit below
// `closest`, the normal turned into the world), when the ray runs straight up or down in the world and along the
// terrain's up axis inside one cell: then true, with hit telling whether it found a hit (at fraction, with the world
// normal). False when the ray is of another kind and Bullet's test is needed.
bool TerrainRay(const btCollisionObject& o, const btVector3& from, const btVector3& to, btScalar closest,
                unsigned flags, bool& hit, btScalar& fraction, btVector3& normal);

}  // namespace sortie::engine::detail
