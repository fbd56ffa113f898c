/*
 * Turns a JSON string or integer into an enum value by searching a table of name and value pairs,
 * and reports the accepted names when nothing matches.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/FieldReader.h"

namespace sortie::engine::detail {

// An enum content field: its name ("Spot") or its number.
template <class E, std::size_t N>
void ReadEnumByName(const nlohmann::json& j, E& out, FieldReader& r, const std::pair<const char*, E> (&names)[N]) {
    if (j.is_string()) {
        for (const auto& [n, v] : names)
            if (j.get<std::string>() == n) {
                out = v;
                return;
            }
    } else if (j.is_number_integer()) {
        for (const auto& [n, v] : names)
            if (static_cast<int>(v) == j.get<int>()) {
                out = v;
                return;
            }
    }
    // Reached on an unknown name, an unlisted integer or another JSON type, 2.0 included; out has
    // not been written.
    std::string list;
    for (const auto& [n, v] : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    r.Fail("expected one of " + list);
}

}  // namespace sortie::engine::detail
