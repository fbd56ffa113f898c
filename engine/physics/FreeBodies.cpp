/*
 * Splits off the bodies not welded to another, keeping their order. The list borrows its pointers
 * from the owning records.
 */
#include "engine/physics/detail/FreeBodies.h"

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

void ListFreeBodies(const std::vector<std::unique_ptr<BodyRec>>& all, std::vector<BodyRec*>& free) {
    free.clear();
    for (const auto& b : all) {
        if (b->weldedTo == nullptr) {
            free.push_back(b.get());
        } else {
            // A welded body is left out of the list, so its stale motion is cleared here.
            b->motion = btVector3(0, 0, 0);
            b->moved = false;
        }
    }
}

}  // namespace sortie::engine::detail
