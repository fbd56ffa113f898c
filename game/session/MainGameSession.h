#pragma once

// The battle's referee: team points for destroyed units, kill, assist and friendly-kill credits as player
// properties, kill notices to the chat, and the local player's credits mirrored into the battle result.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetClient.h"

namespace sortie {

class MainGameBattleTicketManager;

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
    static const char* CreditKey(CreditType type);

    // What the destroyed unit's root marker tells: an AI unit and its name, or a player's aircraft and its
    // owner's nickname.
    struct UnitInfo {
        bool isAI = false;
        std::string unitName;
    };

    static inline float time_consider_credit_kill = 300.0f;

    engine::Ref<MainGameBattleTicketManager> mainGameBattleTicketManager;
    engine::Ref<engine::GameObject> flightEnv;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // A side of 0 or -1 means nobody damaged the unit.
    static bool DamagedBySomebody(int side) { return side != 0 && side != -1; }

    void CrashReport(int mySide, const std::string& lastDamageByPlayerName, engine::NetPlayer* lastDamageByPlayer,
                     std::vector<engine::NetPlayer*>* lastDamageByPlayers, int lastDamageBySide, float lastDamageTime,
                     int unitType, const std::optional<UnitInfo>& unitMasterSettings);
    void SavePlayerStats(int addScore, engine::NetPlayer* player, CreditType creditType);
    void SavePlayerKillCredit(int unitType, engine::NetPlayer* player);
    void AddScoreForTeamByUnitType(int unitType, int teamID);
    static int GetScoreByUnitType(int unitType);
    static int GetPlayerProperty(const engine::NetPlayer* player, const std::string& propertyKey);

    void OnJoinedRoom() override { ResetCredits(); }
    void OnPlayerPropertiesUpdate(const engine::NetPlayer& player, const engine::NetProperties& changed) override;

private:
    void ResetCredits();
    void Notice(const std::string& text);
    void AddTeamScore(int team, int points);
    // A player's credit as last written here or as the room reports it.
    int ReadCredit(const engine::NetPlayer* player, const char* key) const;
    std::map<int, engine::NetProperties> pending_;  // by actor
    bool listening_ = false;
};

}  // namespace sortie
