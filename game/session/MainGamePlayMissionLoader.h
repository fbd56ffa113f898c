#pragma once

// Loads the mission named by the session settings under its parent, then answers the mode controller.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace sortie {

class MainGamePlayMissionLoader : public engine::Component {
public:
    engine::Ref<engine::GameObject> campaign;
    engine::Ref<engine::Transform> campaignParent;

    engine::Routine LoadMission();
};

}  // namespace sortie
