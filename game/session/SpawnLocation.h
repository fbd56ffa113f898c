#pragma once

// A group of spawn spots in the mission content for one team, one kind of unit and optionally one class of
// aircraft; its fields are per-object settings.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/foundation/PlayerUnitLib.h"

namespace sortie {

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

}  // namespace sortie
