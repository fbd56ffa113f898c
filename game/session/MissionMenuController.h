#pragma once

// Declaration of the campaign's mission menu as far as the tactical map reads it; the campaign code completes this
// class (lists, joining) in this file and its .cpp.

#include <memory>

#include "engine/core/Component.h"
#include "game/session/MissionData.h"

namespace sortie {

class MissionMenuController : public engine::Component {
public:
    // The mission the local player joined; none until one is joined.
    static inline std::shared_ptr<MissionData::Mission> playerJoinedMission;
};

}  // namespace sortie
