#include "engine/physics/NarrowPools.h"

#include <algorithm>

#include "engine/physics/detail/NarrowPools.h"

namespace sortie::engine {

NarrowPoolSizes& NarrowPools() {
    static NarrowPoolSizes sizes;
    return sizes;
}

namespace detail {

btDefaultCollisionConstructionInfo CollisionConstruction() {
    btDefaultCollisionConstructionInfo info;
    // A pool holds at least one: Bullet links its elements up as one list.
    info.m_defaultMaxPersistentManifoldPoolSize = std::max(1, NarrowPools().manifolds);
    info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(1, NarrowPools().algorithms);
    return info;
}

}  // namespace detail
}  // namespace sortie::engine
