#pragma once

// The multiplayer-campaign mode controller, as far as the gameplay manager, the room list and the room set-up panel
// use it: its statics, the two screens the manager and the rows open, and StartGame. The campaign flow itself (room
// list, new room, mission menu, spawning in turn) completes this class in this file and its .cpp.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class MainGamePlayMultiplayerCampaign : public engine::Component {
public:
    // The joined mission's spawn location, set by the mission menu; emptied when the controller starts.
    static inline std::string spawnLocation_prefix;
    // Player limit of a new campaign room, set by the room set-up panel.
    static inline int maxRoomPlayer = 4;

    engine::Ref<engine::GameObject> mainLoadingCanvas;   // the loading screen a room row shows while joining
    engine::Ref<engine::GameObject> spawnMissionCanvas;  // the mission menu; the respawn button opens it

    void Start() override;

    // Called by the gameplay manager in the campaign mode.
    void StartGame();
};

}  // namespace sortie
