#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// A pylon with alternative hard points, of which at most one is fitted (active). Every alternative starts inactive,
// so none loads until the loadout fits it.
class WeaponPylon : public engine::Component {
public:
    static constexpr float kLoadDelaySeconds = 0.5f;

    std::string pylonName = "1";  // the label in the loadout panel
    std::vector<engine::Ref<engine::GameObject>> weaponHangers;
    int weaponSelect_index = 0;  // -1: nothing fitted

    void Awake() override;

    // After the loadout panel changed the choice: empties the pylon and fits the chosen hard point 0.5 s later.
    void WeaponPylonReload();
    void LoadSelectedWeapon();
    // The alternative at an index, or nullptr.
    engine::GameObject* Alternative(int index) const;
};

}  // namespace sortie
