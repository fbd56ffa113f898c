#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace sortie::engine {

// The world's components of a type, as World::FindObjectsOfType lists them, kept between calls: found again only
// once the world's structure count has moved (World::structureChanges), so a look taken every frame costs a
// comparison while nothing it could see was made, destroyed, enabled, disabled, activated, moved or retagged.
template <class T>
class KeptFind {
public:
    explicit KeptFind(const World& world, bool includeInactive = false)
        : world_(world), includeInactive_(includeInactive) {}

    // What world.FindObjectsOfType<T>(includeInactive) answers now.
    const std::vector<T*>& Get() {
        if (!Fresh()) {
            found_ = world_.FindObjectsOfType<T>(includeInactive_);
            at_ = world_.structureChanges();
        }
        return found_;
    }
    // Whether the last answer still holds.
    bool Fresh() const { return at_ == world_.structureChanges(); }

private:
    const World& world_;
    bool includeInactive_;
    std::uint64_t at_ = ~std::uint64_t{0};
    std::vector<T*> found_;
};

}  // namespace sortie::engine
