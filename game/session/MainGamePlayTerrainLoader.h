#pragma once

// Loads the terrain named by the joined room under its parent, then answers the mode controller.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace sortie {

class MainGamePlayTerrainLoader : public engine::Component {
public:
    std::string terrainName;   // read from the room
    std::string campaignName;  // read from the room, kept for inspection
    engine::Ref<engine::GameObject> terrain;
    engine::Ref<engine::Transform> terrainParent;

    engine::Routine LoadTerrain();
};

}  // namespace sortie
