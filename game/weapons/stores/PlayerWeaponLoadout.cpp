/*
 * Writes a loadout as compact JSON and reads it back strictly. One entry of the wrong type rejects
 * the whole record, while a missing list leaves its vector empty and unknown keys are ignored.
 */
#include "game/weapons/stores/PlayerWeaponLoadout.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace sortie {

std::string PlayerWeaponLoadout::ToJson() const {
    // Field order is the record's order, not alphabetical.
    nlohmann::ordered_json j;
    j["pylon_load_index"] = pylon_load_index;
    j["hanger_loaded"] = hanger_loaded;
    return j.dump();
}

std::optional<PlayerWeaponLoadout> PlayerWeaponLoadout::FromJson(const std::string& json, std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<PlayerWeaponLoadout> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    // The false turns parse exceptions off, so malformed text comes back as a discarded value that
    // the next line catches.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    PlayerWeaponLoadout out;
    if (auto it = j.find("pylon_load_index"); it != j.end()) {
        if (!it->is_array()) return fail("pylon_load_index is not a list");
        for (const auto& v : *it) {
            // A number written as 1.0 is refused as well, because the parser stores it as floating
            // point.
            if (!v.is_number_integer()) return fail("pylon_load_index holds " + v.dump());
            const auto n = v.get<long long>();
            // The value is read wide and compared before the cast, so 3000000000 is refused
            // instead of being cut down to some other int.
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return fail("pylon_load_index holds " + v.dump());
            out.pylon_load_index.push_back(static_cast<int>(n));
        }
    }
    if (auto it = j.find("hanger_loaded"); it != j.end()) {
        if (!it->is_array()) return fail("hanger_loaded is not a list");
        for (const auto& v : *it) {
            if (!v.is_boolean()) return fail("hanger_loaded holds " + v.dump());
            out.hanger_loaded.push_back(v.get<bool>());
        }
    }
    // The two lists are not compared in length, so a reader has to check its index against each
    // one separately.
    return out;
}

}  // namespace sortie
