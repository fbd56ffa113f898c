/*
 * Builds the options for a new network room, counts the players assigned to a team, and removes
 * tagged camera pivots from the current world.
 */
#include "game/session/MainGamePlayUtilities.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::NetClient;
using engine::NetProperties;

std::string MainGamePlayUtilities::CreateRoom(const std::string& roomName, int maxPlayers, const std::string& password,
                                              NetProperties customProperties) {
    engine::NetRoomOptions options;
    // Limits the player count to what fits in a byte, so 300 becomes 255 and -1 becomes 0.
    options.maxPlayers = std::clamp(maxPlayers, 0, 255);
    options.visible = true;
    options.open = false;
    options.publishUserId = true;
    // The passcode goes to the service as the join secret; the listed value only tells whether there is one.
    const char* passKey = MainGamePlay::RoomPropertyKey(MainGamePlay::RoomProperties::PASSCODE);
    std::string secret = password;
    // A non-empty passcode in the properties wins over the password argument. It must be read
    // before the next line replaces it with the marker, or the marker would become the join
    // secret.
    if (auto listed = customProperties.Get<std::string>(passKey); listed && !listed->empty()) secret = *listed;
    if (!secret.empty()) customProperties.Set(passKey, std::string(MainGamePlay::kHasPasscode));
    options.secret = secret;
    options.customProperties = std::move(customProperties);
    using R = MainGamePlay::RoomProperties;
    // Only the properties named here are offered to the lobby.
    for (R k : {R::GAME_MODE, R::TEAM1_COUNT, R::TEAM2_COUNT, R::PASSCODE, R::ROOM_TITLE, R::AUTHOR_NAME})
        options.lobbyProperties.emplace_back(MainGamePlay::RoomPropertyKey(k));
    NetClient::Current().CreateRoom(roomName, options);
    // This is the requested name, returned without waiting for the room to exist.
    return roomName;
}

// Players without an assigned_team_id count for no team, and outside a room the result is 0.
int MainGamePlayUtilities::TeamCount(int teamID) {
    NetClient& net = NetClient::Current();
    if (!net.inRoom()) return 0;
    int n = 0;
    for (engine::NetPlayer* p : net.players()) {
        auto team = p->customProperties().Get<int>("assigned_team_id");
        if (team && *team == teamID) ++n;
    }
    return n;
}

void MainGamePlayUtilities::CleanUpScene() {
    engine::World* w = engine::World::Current();
    for (const char* tag : {"CamPivot1", "CamPivot2", "CamPivot3"})
        if (engine::GameObject* pivot = w->FindWithTag(tag)) w->Destroy(pivot);
}

}  // namespace sortie

using sortie::MainGamePlayUtilities;
SORTIE_REGISTER(MainGamePlayUtilities) {
    c.Field("_team1_layer", &MainGamePlayUtilities::_team1_layer);
    c.Field("_team2_layer", &MainGamePlayUtilities::_team2_layer);
}
