#pragma once

// Private to engine/physics: the objects the bounds pass of a step visits. Never include from outside this folder.

#include <vector>

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// The world's objects in its order, less those out of the simulation (a welded body's and its triggers', a box
// Bullet gave up on): Bullet's pass over the active objects passes those over, and only a forced activation (a body
// rebuilt, a body put to sleep by hand) or a new or removed object changes which they are.
[[gnu::visibility("hidden")]] void ListBoundsWalk(const btCollisionObjectArray& objects,
                                                  std::vector<btCollisionObject*>& walk);

}  // namespace sortie::engine::detail
