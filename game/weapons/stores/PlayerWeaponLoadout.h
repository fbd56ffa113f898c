#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sortie {

// An aircraft's loadout: for each pylon the fitted alternative (-1 none), for each hard point whether it holds a
// store. Kept as compact JSON in the preferences, in a player property and in AI force lists:
// {"pylon_load_index":[1,-1],"hanger_loaded":[false,true,false]}.
struct PlayerWeaponLoadout {
    static constexpr const char* kPreferenceSuffix = "_Loadout4";
    static constexpr const char* kPropertyKey = "Loadout4";

    std::vector<int> pylon_load_index;
    std::vector<bool> hanger_loaded;

    std::string ToJson() const;
    // The record, or nullopt (with the reason in why) for a text that is not one.
    static std::optional<PlayerWeaponLoadout> FromJson(const std::string& json, std::string* why = nullptr);
    bool operator==(const PlayerWeaponLoadout&) const = default;
};

}  // namespace sortie
