#pragma once

// Private to engine/physics: the collision configuration's construction with the pool sizes of NarrowPools().
// Never include from outside this folder.

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

btDefaultCollisionConstructionInfo CollisionConstruction();

}  // namespace sortie::engine::detail
