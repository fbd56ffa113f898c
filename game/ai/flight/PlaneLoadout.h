#pragma once

// Applies the loadout the spawner chose for an AI aircraft to its pylons.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class WeaponPylonManager;

class PlaneLoadout : public engine::Component {
public:
    std::vector<std::string> loadout_json;  // carried with the content
    engine::Ref<WeaponPylonManager> weaponPylonManager;
    int loadoutIndex = 0;     // carried with the content
    std::string loadoutJSON;  // the last loadout applied

    // Message from the unit's network identity. An empty loadout fits the template's own choice on every pylon.
    void SetAIWeapon(std::string json);
};

}  // namespace sortie
