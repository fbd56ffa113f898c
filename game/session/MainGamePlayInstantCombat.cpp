/*
 * Runs an instant combat battle as a chain of callbacks and messages, each step starting the next.
 * StartGame joins a suitable listed room or creates one; OnJoinedRoom settles the team and asks
 * for the terrain, whose completion asks for the mission. MissionLoadCompleted then spawns the
 * aircraft and reports upwards to MainGamePlay. A respawn re-enters the chain at that last step,
 * so terrain and mission are not loaded again. Failures along the way go back to the menu through
 * the manager.
 */
#include "game/session/MainGamePlayInstantCombat.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "game/session/MainGamePlayUtilities.h"
#include "game/session/SpawnLocation.h"

namespace sortie {

using engine::NetClient;
using engine::NetProperties;
using R = MainGamePlay::RoomProperties;

// Called from MainGamePlay::ResetSession, so the menu has to write its choices after that reset.
void MainGamePlayInstantCombat::ResetSettings() {
    addBattleTicket = false;
    autoAssignTeam = false;
    unlimitedFuel = unlimitedAmmo = 1;
    spawnAIAircraft = 1;
    start_hour = 12;
    start_minute = start_second = 0;
    timeScale = 0;
}

void MainGamePlayInstantCombat::OnEnable() {
    // The flag keeps registration and removal in pairs, so a repeated OnEnable does not add this
    // object twice.
    if (!listening_) NetClient::Current().AddCallbackTarget(this);
    listening_ = true;
}

void MainGamePlayInstantCombat::OnDisable() {
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

MainGamePlay* MainGamePlayInstantCombat::Manager() const {
    return GetComponentInParent<MainGamePlay>(true);
}

void MainGamePlayInstantCombat::StartGame() {
    NetClient& net = NetClient::Current();
    roomList = net.roomList();
    // The first room that qualifies wins. It must carry game mode 1, be open and have a free
    // place, where maxPlayers 0 counts as unlimited: 7 of 8 players passes, 8 of 8 does not. A
    // room without the mode key does not match.
    for (const engine::NetRoomInfo& room : roomList) {
        if (room.customProperties.Get<int>(MainGamePlay::RoomPropertyKey(R::GAME_MODE)) == 1 &&
            (room.maxPlayers == 0 || room.playerCount < room.maxPlayers) && room.open) {
            // This only sends the request. The result arrives in OnJoinedRoom or OnJoinRoomFailed,
            // and a failure leads to the menu, not to the next room in the list.
            net.JoinRoom(room.name);
            return;
        }
    }
    CreateGameInstantCombatRoom();
}

void MainGamePlayInstantCombat::CreateGameInstantCombatRoom() {
    NetProperties p;
    auto set = [&](R key, engine::NetValue v) { p.Set(MainGamePlay::RoomPropertyKey(key), std::move(v)); };
    set(R::TERRAIN_NAME, MainGamePlay::terrain_name);
    set(R::CAMPAIGN_NAME, MainGamePlay::campaign_name);
    set(R::GAME_MODE, 1);
    set(R::PASSCODE, std::string());
    set(R::TEAM1_COUNT, 0);
    set(R::TEAM2_COUNT, 0);
    // Rules 8..28 in key order: labels, physics, views, cameras, AI, repair, damage, then ammunition and fuel.
    const int rules[] = {1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    // The 19 values fill keys 8..26; for example, position 17 is key 25, so ALLOW_FRIENDLY_FIRE is
    // 0. Ammunition and fuel (27 and 28) come from the mode settings. SPAWN_AI_AIRCRAFT (21) gets
    // 1 here and then the menu's value, so that line must stay after the loop.
    for (int k = MainGamePlay::kFirstRule; k < MainGamePlay::kFirstRule + 19; ++k)
        set(static_cast<R>(k), rules[k - MainGamePlay::kFirstRule]);
    set(R::SPAWN_AI_AIRCRAFT, spawnAIAircraft);
    set(R::UNLIMITED_AMMO, unlimitedAmmo);
    set(R::UNLIMITED_FUEL, unlimitedFuel);
    char time[32];
    // The server time distinguishes rooms created at different moments: at 1234.5 the name is
    // "InstantCombat_1_1234.5". Fifteen significant digits with sign, point and exponent fit the
    // 32 characters.
    std::snprintf(time, sizeof time, "%.15g", NetClient::Current().serverTime());
    roomName = MainGamePlayUtilities::CreateRoom(std::string("InstantCombat_1_") + time, 8, "", std::move(p));
}

void MainGamePlayInstantCombat::OnJoinedRoom() {
    NetClient& net = NetClient::Current();
    if (autoAssignTeam) {
        // Goes to the smaller team, with a tie going to team 1: counts of 3 and 2 give team 2,
        // while 2 and 2 give team 1. Offline it is team 1 whatever the counts.
        assigned_team_id =
            AutoTeam(net.offlineMode(), MainGamePlayUtilities::TeamCount(1), MainGamePlayUtilities::TeamCount(2));
        // The choice is stored three times: here for the other players, in assigned_team_id for
        // the spawn search, and in playerTeamId for the session.
        if (engine::NetPlayer* me = net.localPlayer())
            me->SetCustomProperties({{"assigned_team_id", assigned_team_id}});
        MainGamePlay::playerTeamId = assigned_team_id;
    } else {
        assigned_team_id = MainGamePlay::playerTeamId;
    }
    BroadcastMessage("LoadTerrain", {}, engine::SendMessageOptions::RequireReceiver);
}

void MainGamePlayInstantCombat::OnCreateRoomFailed(int, const std::string& reason) {
    engine::Debug::LogWarning("instant combat: cannot create the room: " + reason);
    // No room was entered, so QuitScene loads the menu directly.
    if (MainGamePlay* m = Manager()) m->QuitScene();
}

void MainGamePlayInstantCombat::OnJoinRoomFailed(int, const std::string& reason) {
    engine::Debug::LogWarning("instant combat: cannot join the room: " + reason);
    if (MainGamePlay* m = Manager()) m->QuitScene();
}

void MainGamePlayInstantCombat::TerrainLoadCompleted() {
    BroadcastMessage("LoadMission", {}, engine::SendMessageOptions::RequireReceiver);
}

// Team and item type must match exactly, while the class may also be ALL, which takes every class
// of that type.
bool MainGamePlayInstantCombat::Fits(const SpawnLocation& location, int team, int item) {
    return location.team_id == team &&
           PlayerUnitLib::ItemTypeName(location.spawnItemType) == PlayerUnitLib::GetItemType(item) &&
           (location.spawnItemClass == PlayerUnitLib::ALL ||
            PlayerUnitLib::ItemClassName(location.spawnItemClass) == PlayerUnitLib::GetItemClass(item));
}

SpawnLocation* MainGamePlayInstantCombat::FindSpawnLocation(int team, int item) const {
    // Only the first match is used, even if its spot list is empty and a later location would fit
    // as well.
    for (SpawnLocation* location : world().FindObjectsOfType<SpawnLocation>())
        if (Fits(*location, team, item)) return location;
    return nullptr;
}

engine::Routine MainGamePlayInstantCombat::MissionLoadCompleted() {
    // The team must be settled by now, because the search below uses assigned_team_id;
    // OnJoinedRoom sets it before the terrain is requested.
    co_await engine::Seconds(spawnDelay);
    const int item = MainGamePlay::itemCode_player;
    SpawnLocation* location = FindSpawnLocation(assigned_team_id, item);
    if (!location || location->spawnSpots.empty()) {
        const std::string reason = "Cannot find spawn spot type: " + PlayerUnitLib::GetItemType(item) +
                                   " |  team id: " + std::to_string(assigned_team_id);
        if (MainGamePlay* m = Manager())
            m->AbortSession(reason);
        else
            engine::Debug::LogError(reason);
        co_return;
    }
    // The pick serves as an index, so the size has to be an exclusive bound: three spots give 0, 1
    // or 2. The empty list was ruled out above.
    const int pick = engine::Random::Range(0, static_cast<int>(location->spawnSpots.size()));
    engine::Transform* spot = location->spawnSpots[static_cast<std::size_t>(pick)].get();
    // The spawned object is kept so that RespawnPlayer can destroy it before the next spawn.
    if (playerSpawn && spot) playerNetwork = playerSpawn->SpawnPlayer(item, spot->position(), spot->rotation());
    if (engine::GameObject* cams = world().FindWithTag("CamManager"))
        cams->SendMessage("ActiveCamera", MainUICanvasController::_isVR ? 0 : 1,
                          engine::SendMessageOptions::RequireReceiver);
    // Only the master opens and closes the room: it is open already to anyone who could join it, and closed in a
    // battle's second half for everybody's spawns.
    if (NetClient::Current().isMasterClient()) NetClient::Current().room()->SetOpen(true);
    SendMessageUpwards("PlayerSpawnCompleted", {}, engine::SendMessageOptions::RequireReceiver);
    // Since a respawn runs this routine again, StartBattleTicket is called after every spawn of
    // this client, not just the first.
    if (addBattleTicket && mainGameBattleTicket) mainGameBattleTicket->StartBattleTicket();
}

engine::Routine MainGamePlayInstantCombat::RespawnPlayer() {
    // The old aircraft goes first, then the scene is cleaned. With the default spawnDelay the new
    // one appears about two seconds later: one second here and one in MissionLoadCompleted.
    if (playerNetwork) NetClient::Current().Destroy(playerNetwork.get());
    MainGamePlayUtilities::CleanUpScene();
    co_await engine::Seconds(1.0f);
    BroadcastMessage("MissionLoadCompleted", {}, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::MainGamePlayInstantCombat;
// The three method names are the targets of the messages that drive the chain;
// "MissionLoadCompleted" is also broadcast by RespawnPlayer above.
SORTIE_REGISTER(MainGamePlayInstantCombat) {
    c.Field("playerSpawn", &MainGamePlayInstantCombat::playerSpawn);
    c.Field("mainGameBattleTicket", &MainGamePlayInstantCombat::mainGameBattleTicket);
    c.Method("TerrainLoadCompleted", &MainGamePlayInstantCombat::TerrainLoadCompleted);
    c.Method("MissionLoadCompleted", &MainGamePlayInstantCombat::MissionLoadCompleted);
    c.Method("RespawnPlayer", &MainGamePlayInstantCombat::RespawnPlayer);
}
