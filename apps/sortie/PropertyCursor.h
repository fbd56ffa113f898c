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
// Whatever that place holds now, the answer is the table's own. A key found missing is not looked for again while
// the table's keys stay as they were.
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
    std::uint64_t missingAt_ = 0;  // the key stamp of the table that last lacked the key; stamps start at 1
};

}  // namespace sortie::app
