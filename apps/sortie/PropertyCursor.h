#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/net/NetValue.h"

namespace sortie::app {

// One key of a property table that is read every frame. A table keeps each key where it was first set, so the
// place the key was found last time is looked at first: a comparison of the key, not a hashed look-up or a scan.
// Whatever that place holds now, the answer is the table's own. While the table read last keeps its keys as they
// were (its key stamp), the key is where it was found, or still missing, and is not compared or looked for again.
class PropertyCursor {
public:
    explicit PropertyCursor(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }

    const engine::NetValue* Find(const engine::NetProperties& table);

    template <class T>
    std::optional<T> Get(const engine::NetProperties& table) {
        const engine::NetValue* v = Find(table);
        return v ? v->As<T>() : std::nullopt;
    }

private:
    std::string key_;
    std::size_t at_ = 0;
    // The key stamp of the table read last (stamps start at 1: none is 0) and whether it held the key, at at_.
    std::uint64_t readAt_ = 0;
    bool present_ = false;
};

}  // namespace sortie::app
