/*
 * Lists the objects whose activation state is not DISABLE_SIMULATION, in array order; sleeping
 * ones stay in. Earlier contents of walk are dropped.
 */
#include "engine/physics/detail/BoundsWalk.h"

namespace sortie::engine::detail {

void ListBoundsWalk(const btCollisionObjectArray& objects, std::vector<btCollisionObject*>& walk) {
    walk.clear();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getActivationState() != DISABLE_SIMULATION) walk.push_back(objects[i]);
}

}  // namespace sortie::engine::detail
