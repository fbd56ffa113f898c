#pragma once

// The marker on every unit of who owns it and how it may be shown: the tactical map, the HUD labels, the spectator
// and the radars read it. This file declares its fields; the map's code completes the class.

#include <string>

#include "engine/core/Component.h"

namespace sortie {

class OwnerInfo : public engine::Component {
public:
    int myTeamId = 0;
    std::string ownerName;
    bool appearOnMap = false;
    bool allowSpectate = true;
    bool showHealthPercent = true;
    float spectateDistance_scale = 1.0f;
    bool showName = true;
    bool isTargetable = true;  // radars may list it
    bool isRemote = false;     // another player's copy
    bool isAI = false;
};

}  // namespace sortie
