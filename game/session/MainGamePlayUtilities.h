#pragma once

// Beside the gameplay manager: the team layers, the inspection copies of what the room carried, and three static
// helpers (room creation, team counting, camera-rig clean-up).

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/NetClient.h"

namespace sortie {

// Beside the manager: the team layers and three static helpers.
class MainGamePlayUtilities : public engine::Component {
public:
    int _team1_layer = 1 << 13, _team2_layer = 1 << 15;
    int _team1_layer_id = 0, _team2_layer_id = 0;
    // Inspection copies of what the room carried.
    std::string _terrain_name, _campaign_name, _password;
    int _game_mode = 0, _team1_count = 0, _team2_count = 0;
    std::array<int, 21> _rules{};

    // Creates a room that stays closed until the mode opens it. A non-empty passcode becomes the room service's
    // join secret; the lobby only learns whether there is one.
    static std::string CreateRoom(const std::string& roomName, int maxPlayers, const std::string& password,
                                  engine::NetProperties customProperties);
    static int TeamCount(int teamID);
    static void CleanUpScene();
};

}  // namespace sortie
