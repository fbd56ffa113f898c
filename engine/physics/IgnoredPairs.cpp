/*
 * Insertion, removal and lookup all go through the same packing of the key, so they agree on what
 * counts as equal.
 */
#include "engine/physics/detail/IgnoredPairs.h"

namespace sortie::engine::detail {

void IgnoredPairs::insert(const Key& key) {
    set_.insert(Packed(key));
}

void IgnoredPairs::erase(const Key& key) {
    set_.erase(Packed(key));
}

std::size_t IgnoredPairs::count(const Key& key) const {
    return set_.count(Packed(key));
}

}  // namespace sortie::engine::detail
