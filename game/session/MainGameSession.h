#pragma once

// The battle's referee: team points for destroyed units, kill, assist and friendly-kill credits as player
// properties, kill notices to the chat, and the local player's credits mirrored into the battle hand-over.
//
// The room's master client is the only writer of credits and team points. Any other client hands the master what
// it sees by a remote call: the destruction of a unit it owns, and its own player's death or ejection. Remote copies
// never report, and neither does a unit that goes with the scene or after the room is left. Attackers travel as
// actor numbers, so a player who has left is simply not found.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"

namespace sortie {

class MainGameBattleTicketManager;
class UnitMasterSettings;

class MainGameSession : public engine::Component, public engine::NetCallbacks {
public:
    enum class CreditType {
        AIR_KILL = 0,
        GND_KILL,
        NAVAL_KILL,
        BUILDING_KILL,
        PLAYER_KILL,
        FRIENDLY_KILL,
        ASSIST_KILL,
        EJECT,
        RESCUE,
        DEATH,
        SCORE,
    };
    static constexpr int kCreditTypeCount = 11;
    static constexpr int kMaxAttackers = 255;  // entries of a report's attacker list
    static const char* CreditKey(CreditType type);

    static inline float time_consider_credit_kill = 300.0f;  // s after the last hit

    engine::Ref<MainGameBattleTicketManager> mainGameBattleTicketManager;
    engine::Ref<engine::GameObject> flightEnv;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // A side of 0 or -1 means nobody damaged the unit.
    static bool DamagedBySomebody(int side) { return side != 0 && side != -1; }

    // The destroyed unit's report, from its damage model. lastDamageByPlayer is the last human attacker's actor
    // number (0: none); lastDamageByPlayers the actors of the players who damaged it, emptied when they are credited.
    void CrashReport(int mySide, const std::string& lastDamageByPlayerName, int lastDamageByPlayer,
                     std::vector<int>* lastDamageByPlayers, int lastDamageBySide, float lastDamageTime, int unitType,
                     const UnitMasterSettings* unitMasterSettings);
    // Credits one player: one more of creditType and addScore points for the player and its team.
    void SavePlayerStats(int addScore, engine::NetPlayer* player, CreditType creditType);
    void SavePlayerKillCredit(int unitType, engine::NetPlayer* player);
    void AddScoreForTeamByUnitType(int unitType, int teamID);
    static int GetScoreByUnitType(int unitType);
    static int GetPlayerProperty(const engine::NetPlayer* player, const std::string& propertyKey);

    // What the other clients hand the master.
    void RPC_CrashReport(int mySide, std::string lastDamageByPlayerName, int lastDamageByPlayer,
                         std::vector<int> lastDamageByPlayers, int lastDamageBySide, float secondsSinceHit,
                         int unitType, int unitKind, std::string unitName, int unitViewID,
                         const engine::NetMessageInfo& info);
    void RPC_SavePlayerStats(int addScore, int creditType, const engine::NetMessageInfo& info);

    void OnJoinedRoom() override { ResetCredits(); }
    void OnPlayerPropertiesUpdate(const engine::NetPlayer& player, const engine::NetProperties& changed) override;

private:
    // A destroyed unit, as the referee needs it.
    struct Crash {
        enum Kind { kNoMarker = 0, kPlayerAircraft = 1, kAIUnit = 2 };
        int mySide = 0;
        std::string attackerName;
        int attacker = 0;  // actor
        int lastDamageBySide = 0;
        float secondsSinceHit = 0.0f;
        int unitType = 0;
        int kind = kNoMarker;
        std::string unitName;
    };
    // The client that saw the crash: the Part's "local player" wherever the referee runs.
    struct Reporter {
        int actor = 0;
        std::string nickName;
        int team = 0;
    };

    void Referee(const Crash& crash, const Reporter& reporter, std::vector<int>* attackers);
    // Why this client takes no report now (empty: it takes them).
    std::string Closed() const;
    // The view id of the network object that owns the unit (0: none).
    static int UnitViewID(const UnitMasterSettings& unit);
    bool Call(const char* method, engine::NetValue::Array args);
    void ResetCredits();
    void Notice(const std::string& text);
    void AddTeamScore(int team, int points);
    // A player's credit as last written here or as the room reports it.
    int ReadCredit(const engine::NetPlayer* player, const char* key) const;
    std::map<int, engine::NetProperties> pending_;  // by actor
    bool listening_ = false;
};

}  // namespace sortie
