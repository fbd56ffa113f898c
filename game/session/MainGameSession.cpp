#include "game/session/MainGameSession.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::NetClient;
using engine::NetPlayer;
using engine::NetProperties;

namespace {

constexpr std::array<const char*, MainGameSession::kCreditTypeCount> kCreditKeys = {
    "AIR_KILL",    "GND_KILL", "NAVAL_KILL", "BUILDING_KILL", "PLAYER_KILL", "FRIENDLY_KILL",
    "ASSIST_KILL", "EJECT",    "RESCUE",     "DEATH",         "SCORE"};

std::string Upper(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string SideWord(int side) {
    return side == MainGamePlay::playerTeamId ? "Friendly" : "Enemy";
}

struct Mirror {
    const char* key;
    int* field;
    const char* narration;  // nullptr: no narrator line
};

const std::array<Mirror, MainGameSession::kCreditTypeCount>& Mirrors() {
    using B = BattleRewardPanelController;
    static const std::array<Mirror, MainGameSession::kCreditTypeCount> table = {{
        {"PLAYER_KILL", &B::playerKill, nullptr},
        {"ASSIST_KILL", &B::assistKill, "Assist kill credit +1"},
        {"FRIENDLY_KILL", &B::friendlyKill, "Friendly kill reported!\nWe have no tolerance for friendly kill."},
        {"AIR_KILL", &B::airKill, "Air target kill credit +1"},
        {"GND_KILL", &B::gndKill, "Ground target kill credit +1"},
        {"NAVAL_KILL", &B::navalKill, "Naval target kill credit +1"},
        {"BUILDING_KILL", &B::buildingKill, "Structure target destroy credit +1"},
        {"RESCUE", &B::rescue, "Rescue personel credit +1"},
        {"DEATH", &B::death, nullptr},
        {"EJECT", &B::eject, nullptr},
        {"SCORE", &B::score, nullptr},
    }};
    return table;
}

}  // namespace

const char* MainGameSession::CreditKey(CreditType type) {
    const int i = static_cast<int>(type);
    return (i >= 0 && i < kCreditTypeCount) ? kCreditKeys[static_cast<std::size_t>(i)] : "";
}

void MainGameSession::OnEnable() {
    if (!listening_) NetClient::Current().AddCallbackTarget(this);
    listening_ = true;
}

void MainGameSession::OnDisable() {
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

void MainGameSession::Start() {
    BattleRewardPanelController::ResetSesssionData();
    ResetCredits();  // again on joining when the room is not there yet
}

void MainGameSession::ResetCredits() {
    NetPlayer* me = NetClient::Current().localPlayer();
    if (!me) return;
    NetProperties zeros;
    for (const char* key : kCreditKeys)
        zeros.Set(key, 0);
    pending_[me->actorNumber()] = zeros;
    me->SetCustomProperties(zeros);
}

int MainGameSession::GetScoreByUnitType(int unitType) {
    using U = PlayerUnitLib;
    switch (unitType) {
        case U::AIR:
            return 2;
        case U::GND:
            return 1;
        case U::NAVAL:
            return 10;
        case U::AMOR0:
            return 1;
        case U::AMOR1:
            return 1;
        case U::AMOR2:
            return 2;
        case U::AMOR3:
            return 3;
        case U::AMOR4:
            return 4;
        case U::BOMBER1:
            return 4;
        case U::BOMBER2:
            return 5;
        case U::BOMBER3:
            return 6;
        case U::BOMBER4:
            return 8;
        case U::BUILDING:
            return 5;
        default:
            return 0;
    }
}

int MainGameSession::GetPlayerProperty(const NetPlayer* player, const std::string& propertyKey) {
    if (!player) return 0;
    return player->customProperties().Get<int>(propertyKey).value_or(0);
}

int MainGameSession::ReadCredit(const NetPlayer* player, const char* key) const {
    if (auto it = pending_.find(player->actorNumber()); it != pending_.end())
        if (auto v = it->second.Get<int>(key)) return *v;
    return GetPlayerProperty(player, key);  // a player whose scene has not started counts from 0
}

void MainGameSession::AddTeamScore(int team, int points) {
    if (mainGameBattleTicketManager) mainGameBattleTicketManager->AddScore(team, points);
}

void MainGameSession::AddScoreForTeamByUnitType(int unitType, int teamID) {
    AddTeamScore(teamID, GetScoreByUnitType(unitType));
}

void MainGameSession::SavePlayerStats(int addScore, NetPlayer* player, CreditType creditType) {
    if (!player) return;
    const char* key = CreditKey(creditType);
    const int count = ReadCredit(player, key);
    const int score = ReadCredit(player, "SCORE");
    AddTeamScore(MainGamePlay::GetPlayerTeamID(player), addScore);
    NetProperties update;
    update.Set(key, count + 1);
    update.Set("SCORE", std::max(score + addScore, 0));
    pending_[player->actorNumber()].Merge(update);
    player->SetCustomProperties(update);
}

void MainGameSession::SavePlayerKillCredit(int unitType, NetPlayer* player) {
    using U = PlayerUnitLib;
    switch (unitType) {
        case U::NAVAL:
            SavePlayerStats(10, player, CreditType::NAVAL_KILL);
            break;
        case U::BUILDING:
            SavePlayerStats(5, player, CreditType::BUILDING_KILL);
            break;
        case U::AIR:
        case U::BOMBER1:
        case U::BOMBER2:
        case U::BOMBER3:
        case U::BOMBER4:
            SavePlayerStats(GetScoreByUnitType(unitType), player, CreditType::AIR_KILL);
            break;
        default:
            SavePlayerStats(GetScoreByUnitType(unitType), player, CreditType::GND_KILL);
            break;
    }
}

void MainGameSession::Notice(const std::string& text) {
    if (flightEnv) flightEnv->BroadcastMessage("SendSystemMessage", text, engine::SendMessageOptions::RequireReceiver);
}

void MainGameSession::CrashReport(int mySide, const std::string& lastDamageByPlayerName, NetPlayer* lastDamageByPlayer,
                                  std::vector<NetPlayer*>* lastDamageByPlayers, int lastDamageBySide,
                                  float lastDamageTime, int unitType, const std::optional<UnitInfo>& unit) {
    const bool playerAircraft = unit && !unit->isAI;
    // 1. Team points for the opponents of the destroyed unit, when somebody damaged it.
    if (DamagedBySomebody(lastDamageBySide)) {
        const int opponents = mySide == 1 ? 2 : (mySide == 2 ? 1 : 0);
        if (opponents != 0) {
            AddScoreForTeamByUnitType(unitType, opponents);
            if (playerAircraft) AddTeamScore(opponents, 4);
        }
    }
    const bool recent = engine::Time::time() - lastDamageTime <= time_consider_credit_kill;
    NetClient& net = NetClient::Current();
    NetPlayer* me = net.localPlayer();
    // The destroyed player's own name; the local nickname only when the report does not say.
    const std::string victim = (unit && !unit->unitName.empty()) ? unit->unitName : net.nickName();

    // 2. The credited killer.
    if (lastDamageByPlayer && recent) {
        if (MainGamePlay::GetPlayerTeamID(lastDamageByPlayer) == mySide) {
            const bool ownAircraft = me && lastDamageByPlayer->actorNumber() == me->actorNumber() && playerAircraft;
            if (!ownAircraft) SavePlayerStats(-10, lastDamageByPlayer, CreditType::FRIENDLY_KILL);
            if (lastDamageByPlayers) lastDamageByPlayers->clear();
            return;
        }
        if (!flightEnv) return;
        if (lastDamageByPlayers)
            for (NetPlayer* p : *lastDamageByPlayers)
                if (p && p->actorNumber() != lastDamageByPlayer->actorNumber())
                    SavePlayerStats(1, p, CreditType::ASSIST_KILL);
        std::string name;
        if (unit && unit->isAI) {
            name = Upper(unit->unitName);
        } else {
            SavePlayerStats(4, lastDamageByPlayer, CreditType::PLAYER_KILL);
            name = victim;
        }
        Notice(name + " destroyed by " + Upper(lastDamageByPlayerName));
        SavePlayerKillCredit(unitType, lastDamageByPlayer);
        if (lastDamageByPlayers) lastDamageByPlayers->clear();
        return;
    }

    // 3. A notice without credit.
    if (lastDamageByPlayerName.empty() || !recent) return;
    const std::string attacker = SideWord(lastDamageBySide) + " " + Upper(lastDamageByPlayerName);
    if (unit && unit->isAI) {
        if (!unit->unitName.empty())
            Notice(SideWord(mySide) + " " + Upper(unit->unitName) + " destroyed by " + attacker);
    } else if (!unit || playerAircraft) {
        Notice(victim + " destroyed by " + attacker);
    }
}

void MainGameSession::OnPlayerPropertiesUpdate(const NetPlayer& player, const NetProperties& changed) {
    // Echoes of our own writes: the room's table is current again for those keys.
    if (auto it = pending_.find(player.actorNumber()); it != pending_.end())
        for (const auto& [key, value] : changed.entries())
            if (const engine::NetValue* mine = it->second.Find(key); mine && *mine == value) it->second.Remove(key);
    if (!player.isLocal()) return;
    for (const auto& [key, value] : changed.entries()) {
        const int* v = value.Get<int>();
        if (!v || *v == 0) break;  // the reset to zeros reports nothing
        for (const Mirror& m : Mirrors()) {
            if (key != m.key) continue;
            *m.field = *v;
            if (m.narration)
                BroadcastMessage("showText", std::string(m.narration), engine::SendMessageOptions::RequireReceiver);
        }
        if (BattleRewardPanelController::battleResult == 0) BattleRewardPanelController::battleResult = 1;
        BattleRewardPanelController::playerCountry = MainGamePlay::playerCountry;
        BattleRewardPanelController::SaveSessionData();
    }
}

}  // namespace sortie

using sortie::MainGameSession;
SORTIE_REGISTER(MainGameSession) {
    c.Field("mainGameBattleTicketManager", &MainGameSession::mainGameBattleTicketManager);
    c.Field("flightEnv", &MainGameSession::flightEnv);
}
