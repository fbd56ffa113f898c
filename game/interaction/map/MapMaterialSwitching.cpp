/*
 * Gives the object's renderer the friendly or the enemy material, depending on whether mySide
 * equals the local player's team.
 */
#include "game/interaction/map/MapMaterialSwitching.h"

#include "engine/core/Register.h"
#include "engine/render/Renderer.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

void MapMaterialSwitching::OnEnable() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    // The team is compared on enabling alone, so a later change shows once the object is enabled
    // again.
    renderer->SetMaterial(mySide == MainGamePlay::playerTeamId ? friendly_material : enemy_material);
}

}  // namespace sortie

using sortie::MapMaterialSwitching;
SORTIE_REGISTER(MapMaterialSwitching) {
    c.Field("mySide", &MapMaterialSwitching::mySide);
    c.Field("friendly_material", &MapMaterialSwitching::friendly_material);
    c.Field("enemy_material", &MapMaterialSwitching::enemy_material);
}
