#pragma once

// The marker on every unit of who owns it and how it may be shown: the tactical map, the HUD labels, the spectator
// and the radars read it.

#include <string>

#include "engine/core/Component.h"

namespace sortie {

class OwnerInfo : public engine::Component {
public:
    int myTeamId = 0;
    std::string ownerName;
    bool appearOnMap = false;
    bool allowSpectate = true;  // cleared when the unit explodes
    bool showHealthPercent = true;
    float spectateDistance_scale = 1.0f;
    bool showName = true;
    bool isTargetable = true;  // radars may list it
    bool isRemote = false;     // another player's copy
    bool isAI = false;

    void Awake() override;

    void SetSide(int side) { myTeamId = side; }
    void SetOwnerName(const std::string& name) { ownerName = name; }
    void Explode() { allowSpectate = false; }
};

}  // namespace sortie
