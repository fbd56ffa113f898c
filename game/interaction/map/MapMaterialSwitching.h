#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace sortie {

// A map-only model in its friend or foe look, by the local player's team.
class MapMaterialSwitching : public engine::Component {
public:
    int mySide = 1;
    engine::MaterialRef friendly_material;
    engine::MaterialRef enemy_material;

    void OnEnable() override;
};

}  // namespace sortie
