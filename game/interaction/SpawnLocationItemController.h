#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/session/SpawnLocation.h"

namespace sortie {

// One location row of the spawn panel.
class SpawnLocationItemController : public engine::Component {
public:
    engine::Ref<engine::Text> txtLocName;
    engine::Ref<SpawnLocation> spawnLocation;

    // Bound to the row's button.
    void selectButton_click();
};

}  // namespace sortie
