#pragma once

// Private to engine/physics: the pairs of colliders told to ignore each other. Never include from outside this
// folder.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace sortie::engine::detail {

// Pairs of instance ids, the smaller first, kept hashed: the contact filter looks a pair up each time it lets one
// near, and a world of many stores and shells holds thousands of them.
class IgnoredPairs {
public:
    using Key = std::pair<int, int>;

    bool empty() const { return set_.empty(); }
    void insert(const Key& key);
    void erase(const Key& key);
    std::size_t count(const Key& key) const;

private:
    static std::uint64_t Packed(const Key& key) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.first)) << 32) |
               static_cast<std::uint32_t>(key.second);
    }

    std::unordered_set<std::uint64_t> set_;
};

}  // namespace sortie::engine::detail
