#pragma once

// Instant combat, also every training scenario (offline): join or create a room, assign the team, load terrain and
// mission, spawn at a random spot of the first fitting spawn location, open the room and start the tickets.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/NetClient.h"

namespace sortie {

class MainGamePlay;
class MainGameBattleTicketManager;
class MainGamePlayPlayerSpawn;
class SpawnLocation;

class MainGamePlayInstantCombat : public engine::Component, public engine::NetCallbacks {
public:
    // Mode settings, written by the menu.
    static inline bool addBattleTicket = false;
    static inline bool autoAssignTeam = false;
    static inline int unlimitedFuel = 1;
    static inline int unlimitedAmmo = 1;
    static inline int spawnAIAircraft = 1;  // the creator's SPAWN_AI_AIRCRAFT
    static inline int start_hour = 12, start_minute = 0, start_second = 0;
    static inline int timeScale = 0;
    static void ResetSettings();

    engine::Ref<MainGamePlayPlayerSpawn> playerSpawn;
    engine::Ref<MainGameBattleTicketManager> mainGameBattleTicket;
    std::vector<engine::NetRoomInfo> roomList;
    std::string roomName;
    int assigned_team_id = 0;
    engine::Ref<engine::GameObject> playerNetwork;
    float spawnDelay = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    void StartGame();
    void CreateGameInstantCombatRoom();
    void TerrainLoadCompleted();
    engine::Routine MissionLoadCompleted();
    engine::Routine RespawnPlayer();

    // The team a newcomer gets with automatic teams.
    static int AutoTeam(bool offline, int team1, int team2) { return (offline || team2 >= team1) ? 1 : 2; }
    // Whether a location takes the aircraft of that team.
    static bool Fits(const SpawnLocation& location, int team, int item);
    // The first fitting location among those the scene lists, or nullptr.
    SpawnLocation* FindSpawnLocation(int team, int item) const;

    void OnJoinedRoom() override;
    void OnCreateRoomFailed(int code, const std::string& reason) override;
    void OnJoinRoomFailed(int code, const std::string& reason) override;

private:
    MainGamePlay* Manager() const;
    bool listening_ = false;
    bool started_ = false;
};

}  // namespace sortie
