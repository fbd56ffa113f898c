#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/TerrainCollider.h"

namespace sortie::test {

// Makes `ground` a 40 km square of flat terrain at sea level (y 0) on the terrain layer 8, centred on the origin.
inline engine::TerrainCollider* MakeFlatGround(engine::GameObject* ground) {
    ground->SetLayer(8);
    ground->transform()->SetPosition(engine::Vector3(-20000, 0, -20000));
    auto* terrain = ground->AddComponent<engine::TerrainCollider>();
    terrain->size = engine::Vector3(40000, 100, 40000);
    terrain->resolution = 2;
    terrain->heights = {0, 0, 0, 0};
    terrain->MarkChanged();
    return terrain;
}

}  // namespace sortie::test
