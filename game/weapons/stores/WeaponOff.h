#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class WeaponsManager;

// The station that stands for weapons switched off: its description is "OFF", and content events bound to its
// selection may switch the cannon off and swap objects.
class WeaponOff : public engine::Component {
public:
    using Group = std::vector<engine::Ref<engine::GameObject>>;

    engine::Ref<WeaponsManager> weaponsManager;
    std::string displayInfo = "OFF";
    Group disableGOWhenActive, enableGOWhenActive, disableGOWhenDeActive, enableGOWhenDeActive;

    void ReplyWithDesc();
    // Bound to content events; no code calls them.
    void RunEnable();
    void RunDisable();
};

}  // namespace sortie
