#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class HUDTargetSearching;

// Points the friendly and the enemy label searches at the right team's layer once the player's team is known.
class HUDSideSwitcher1 : public engine::Component {
public:
    int playerSide = 0;
    engine::Ref<HUDTargetSearching> friendlyHiLight;
    engine::Ref<HUDTargetSearching> enemyHiLight;
    int USAlayer = 0;  // mask of team 1's units
    int NVAlayer = 0;  // mask of team 2's units

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
