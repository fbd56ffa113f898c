#pragma once

// Terrain and mission content loaded by name once the room is joined, and the spawn locations the mission carries.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/foundation/PlayerUnitLib.h"

namespace sortie {

// Where the loaders take named content from: the build's resources unless a host (a tool, a test) says otherwise.
struct SessionContent {
    static inline std::function<engine::GameObject*(const std::string&)> source;
    static engine::GameObject* Load(const std::string& name);
};

class MainGamePlayTerrainLoader : public engine::Component {
public:
    std::string terrainName;
    std::string campaignName;
    engine::Ref<engine::GameObject> terrain;
    engine::Ref<engine::Transform> terrainParent;

    engine::Routine LoadTerrain();
};

class MainGamePlayMissionLoader : public engine::Component {
public:
    engine::Ref<engine::GameObject> campaign;
    engine::Ref<engine::Transform> campaignParent;

    engine::Routine LoadMission();
};

class SpawnLocation : public engine::Component {
public:
    int team_id = 1;
    int spawnItemType = PlayerUnitLib::AIR;
    int spawnItemClass = PlayerUnitLib::ALL;
    std::vector<engine::Ref<engine::Transform>> spawnSpots;
    std::string spawnSpotNamePrefix;
    std::string locationName = "Location Name";
    std::string locationSymbol = "\xC3\xB0";
    bool hideFromMap = false;
    std::string ownerHealthText;
    int owner_condition_bases_id = 0;
    bool isAct = true;

    void SetOwnerHealth(const std::string& text) { ownerHealthText = text; }
};

class SpawnSpotScript : public engine::Component {
public:
    bool isBusy = false;
};

}  // namespace sortie
