/*
 * Keeps the battle's credits and scores, with the master client as the only writer of kill
 * credits. A destroyed unit enters through CrashReport, which calls Referee directly on the master
 * and otherwise sends RPC_CrashReport to it; Referee awards team points, player credits and
 * notices. SavePlayerStats stores credits as network player properties and keeps unconfirmed
 * values in pending_. OnPlayerPropertiesUpdate clears those when the echo arrives and copies the
 * local player's own credits to the reward panel.
 */
#include "game/session/MainGameSession.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkView.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::NetClient;
using engine::NetPlayer;
using engine::NetProperties;

namespace {

// CreditKey indexes this table with the numeric value of CreditType, so the order must follow that
// enum. The same spellings are matched in Mirrors.
constexpr std::array<const char*, MainGameSession::kCreditTypeCount> kCreditKeys = {
    "AIR_KILL",    "GND_KILL", "NAVAL_KILL", "BUILDING_KILL", "PLAYER_KILL", "FRIENDLY_KILL",
    "ASSIST_KILL", "EJECT",    "RESCUE",     "DEATH",         "SCORE"};

// Works on its own copy. The cast to unsigned char matters because toupper is undefined for
// negative values, which bytes above 127 have where char is signed.
std::string Upper(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Links a property key to the reward panel's static counter and to the line shown when that
// counter changes.
struct Mirror {
    const char* key;
    int* field;
    const char* narration;  // nullptr: no narrator line
};

// Rows are found by key, so their order is free. A credit key without a row would still be stored
// for the player but would not reach the reward panel.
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
    // A value outside the table gives an empty string instead of reading past its end.
    return (i >= 0 && i < kCreditTypeCount) ? kCreditKeys[static_cast<std::size_t>(i)] : "";
}

// The listening_ flag pairs each registration with one removal, so repeated enabling does not
// register this object twice.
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

// Does nothing while there is no local player. The zeros replace the whole pending entry, so
// credits still waiting for their echo do not survive the reset.
void MainGameSession::ResetCredits() {
    NetPlayer* me = NetClient::Current().localPlayer();
    if (!me) return;
    NetProperties zeros;
    for (const char* key : kCreditKeys)
        zeros.Set(key, 0);
    pending_[me->actorNumber()] = zeros;
    me->SetCustomProperties(zeros);
}

// Points for destroying a unit, used both for the opposing team and for the killer's own credit.
// An unlisted type is worth 0.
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

// A null player and a missing property both read as 0.
int MainGameSession::GetPlayerProperty(const NetPlayer* player, const std::string& propertyKey) {
    if (!player) return 0;
    return player->customProperties().Get<int>(propertyKey).value_or(0);
}

// Prefers the value this client wrote last over the player's table, which may not show a write
// until its echo arrives. With SCORE at 10, credits of 4 and 2 in one crash give 14 and then 16;
// read from a stale table, the second would write 12. The player must not be null.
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

// On the master this raises the credit's count by one, adds the points to the player's SCORE and
// gives the same points to the player's team. Any other client can only forward a credit for its
// own player.
void MainGameSession::SavePlayerStats(int addScore, NetPlayer* player, CreditType creditType) {
    if (!player) return;
    NetClient& net = NetClient::Current();
    if (!net.isMasterClient()) {
        // Only the master writes credits; a client's own death or ejection goes to it.
        if (!player->isLocal()) {
            engine::Debug::LogWarning(std::string("MainGameSession: ") + CreditKey(creditType) + " for " +
                                      player->nickName() + " not written: only the master credits other players");
            return;
        }
        // The player is not among the arguments: the master credits whoever sent the call.
        Call(NetworkCatalogue::RPC_SavePlayerStats, {addScore, static_cast<int>(creditType)});
        return;
    }
    const char* key = CreditKey(creditType);
    const int count = ReadCredit(player, key);
    const int score = ReadCredit(player, "SCORE");
    AddTeamScore(MainGamePlay::GetPlayerTeamID(player), addScore);
    NetProperties update;
    update.Set(key, count + 1);
    // The player's SCORE stops at 0 while the team receives the full amount: with a score of 6, a
    // -10 penalty leaves the player at 0 and passes -10 to the team.
    update.Set("SCORE", std::max(score + addScore, 0));
    // Must be stored for the next ReadCredit, since one crash can credit the same player twice
    // before any echo returns.
    pending_[player->actorNumber()].Merge(update);
    player->SetCustomProperties(update);
}

void MainGameSession::RPC_SavePlayerStats(int addScore, int creditType, const engine::NetMessageInfo& info) {
    // The master role may have moved while the call was travelling, and the sender may already
    // have left.
    if (!NetClient::Current().isMasterClient() || !info.sender) return;
    // A client reports only its own player's death (-1 point) or ejection (0 points).
    const bool death = creditType == static_cast<int>(CreditType::DEATH) && addScore == -1;
    const bool eject = creditType == static_cast<int>(CreditType::EJECT) && addScore == 0;
    if (!death && !eject) {
        engine::Debug::LogWarning("RPC_SavePlayerStats dropped: credit " + std::to_string(creditType) + " with " +
                                  std::to_string(addScore) + " points is not a client's own to report");
        return;
    }
    SavePlayerStats(addScore, info.sender, static_cast<CreditType>(creditType));
}

// Maps the unit type to a credit category. Everything that is not naval, a building, air or a
// bomber counts as a ground kill, and an unknown type there still raises the count with 0 points.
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

// Without flightEnv the text is dropped.
void MainGameSession::Notice(const std::string& text) {
    if (flightEnv) flightEnv->BroadcastMessage("SendSystemMessage", text, engine::SendMessageOptions::RequireReceiver);
}

// Sends to the master only. The arguments must match the receiving handler's parameters in order
// and type, leaving out the trailing NetMessageInfo. Returns false when this object has no network
// view.
bool MainGameSession::Call(const char* method, engine::NetValue::Array args) {
    auto* view = GetComponent<engine::NetworkView>();
    if (!view) {
        engine::Debug::LogError(std::string("MainGameSession: no network view for ") + method);
        return false;
    }
    view->Call(method, engine::NetTarget::MasterClient, 0, std::move(args));
    return true;
}

// Returns the reason why crashes no longer count, or an empty string while they do.
std::string MainGameSession::Closed() const {
    if (!isActiveAndEnabled() || gameObject()->destroyPending()) return "the referee is gone";
    if (const engine::Scene* scene = gameObject()->scene(); scene && !scene->isLoaded())
        return "the scene is unloading";
    if (!NetClient::Current().inRoom()) return "not in a room";
    return {};
}

// Finds the network id that lets the master check who owns the unit; 0 means that none was found.
int MainGameSession::UnitViewID(const UnitMasterSettings& unit) {
    if (auto* view = unit.GetComponentInParent<engine::NetworkView>(true)) return view->viewID;
    // A player's aircraft lives beside its network object, not below it.
    for (PlayerManagerNET* owner : unit.world().FindObjectsOfType<PlayerManagerNET>(true))
        if (owner->aircraft.get() == unit.gameObject())
            if (auto* view = owner->GetComponent<engine::NetworkView>()) return view->viewID;
    return 0;
}

// Entry point for a destroyed unit. The attacker list belongs to the caller and is cleared once
// its damage has been settled, so the same hits are not credited again.
void MainGameSession::CrashReport(int mySide, const std::string& lastDamageByPlayerName, int lastDamageByPlayer,
                                  std::vector<int>* lastDamageByPlayers, int lastDamageBySide, float lastDamageTime,
                                  int unitType, const UnitMasterSettings* unit) {
    // A copy shows what its owner simulates; the owner reports.
    if (unit && unit->isREMOTE) return;
    // Units that go with the scene or after the room is left were not shot down.
    if (!Closed().empty()) return;
    Crash crash;
    crash.mySide = mySide;
    crash.attackerName = lastDamageByPlayerName;
    crash.attacker = lastDamageByPlayer;
    crash.lastDamageBySide = lastDamageBySide;
    // Sent as elapsed time because the master could not compare a reading of this machine's clock
    // with its own. A hit at 118 and a crash at 120.5 give 2.5 seconds. The lower bound of 0
    // matters because RPC_CrashReport refuses negative times.
    crash.secondsSinceHit = std::max(static_cast<float>(engine::Time::time()) - lastDamageTime, 0.0f);
    crash.unitType = unitType;
    // Without a unit the kind stays at its default and the name is not filled in.
    if (unit) {
        crash.kind = unit->isAI ? Crash::kAIUnit : Crash::kPlayerAircraft;
        crash.unitName = unit->unitName;
    }
    NetClient& net = NetClient::Current();
    NetPlayer* me = net.localPlayer();
    if (net.isMasterClient()) {
        // Actor 0 stands for a missing local player and cannot match a killer, since Referee looks
        // up only non-zero attackers.
        Referee(crash, {me ? me->actorNumber() : 0, net.nickName(), MainGamePlay::playerTeamId}, lastDamageByPlayers);
        return;
    }
    std::vector<int> attackers;
    if (lastDamageByPlayers) attackers = *lastDamageByPlayers;
    // The master refuses a longer list together with the whole report, so the surplus is cut here
    // and the kill still counts.
    if (attackers.size() > static_cast<std::size_t>(kMaxAttackers)) attackers.resize(kMaxAttackers);
    Call(NetworkCatalogue::RPC_CrashReport,
         {crash.mySide, crash.attackerName, crash.attacker, engine::NetValue(attackers), crash.lastDamageBySide,
          crash.secondsSinceHit, crash.unitType, crash.kind, crash.unitName, unit ? UnitViewID(*unit) : 0});
    // The master credits the list as this client would have.
    if (lastDamageByPlayers && lastDamageByPlayer != 0 && crash.secondsSinceHit <= time_consider_credit_kill)
        lastDamageByPlayers->clear();
}

// Checks a client's report before Referee awards anything; a refused report changes no score. The
// reporter's actor, name and team are taken from the message's sender, not from its arguments.
void MainGameSession::RPC_CrashReport(int mySide, std::string lastDamageByPlayerName, int lastDamageByPlayer,
                                      std::vector<int> lastDamageByPlayers, int lastDamageBySide, float secondsSinceHit,
                                      int unitType, int unitKind, std::string unitName, int unitViewID,
                                      const engine::NetMessageInfo& info) {
    NetClient& net = NetClient::Current();
    if (!net.isMasterClient()) {
        engine::Debug::LogWarning("RPC_CrashReport dropped: this client is no longer the master");
        return;
    }
    if (!info.sender) return;  // gone before its report arrived
    const std::string from = " from " + info.sender->nickName();
    auto refuse = [&](const std::string& why) {
        engine::Debug::LogWarning("RPC_CrashReport" + from + " dropped: " + why);
    };
    if (unitKind < Crash::kNoMarker || unitKind > Crash::kAIUnit) return refuse("unknown unit kind");
    // The finite check is needed besides the sign check, because NaN compares false with
    // everything and would pass the second test.
    if (!std::isfinite(secondsSinceHit) || secondsSinceHit < 0.0f)
        return refuse("the time of the last hit is not a time");
    if (lastDamageByPlayers.size() > static_cast<std::size_t>(kMaxAttackers)) return refuse("too many attackers");
    // The master runs the AI units: what a client sees of one is a copy.
    if (unitKind == Crash::kAIUnit) return refuse("an AI unit is reported by the master");
    // An aircraft needs an id so that the ownership check below applies to it; only a report
    // without a unit marker may carry 0.
    if (unitKind == Crash::kPlayerAircraft && unitViewID == 0)
        return refuse("a player's aircraft without its network object");
    if (unitViewID != 0) {
        const engine::NetworkView* view = net.FindView(unitViewID);
        // An id that is no longer registered is refused just like one owned by another player.
        if (!view || view->ownerActor() != info.sender->actorNumber())
            return refuse("network object " + std::to_string(unitViewID) + " is not the sender's");
    }
    Crash crash;
    crash.mySide = mySide;
    crash.attackerName = std::move(lastDamageByPlayerName);
    crash.attacker = lastDamageByPlayer;
    crash.lastDamageBySide = lastDamageBySide;
    crash.secondsSinceHit = secondsSinceHit;
    crash.unitType = unitType;
    crash.kind = unitKind;
    crash.unitName = std::move(unitName);
    // The list is this call's own copy, so clearing it in Referee does not reach the reporting
    // client; that client clears its own in CrashReport.
    Referee(crash, {info.sender->actorNumber(), info.sender->nickName(), MainGamePlay::GetPlayerTeamID(info.sender)},
            &lastDamageByPlayers);
}

// Runs on the master for its own crashes and for accepted reports. Team points come first and do
// not depend on how old the hit is or whether the attacker is still in the room; player credits
// need both a recent hit and a present killer.
void MainGameSession::Referee(const Crash& crash, const Reporter& reporter, std::vector<int>* attackers) {
    const bool playerAircraft = crash.kind == Crash::kPlayerAircraft;
    const bool aiUnit = crash.kind == Crash::kAIUnit;
    // 1. Team points for the opponents of the destroyed unit, when somebody damaged it.
    if (DamagedBySomebody(crash.lastDamageBySide)) {
        // Side 1 scores for 2 and side 2 for 1; any other side has no opponents and gives no team
        // points.
        const int opponents = crash.mySide == 1 ? 2 : (crash.mySide == 2 ? 1 : 0);
        if (opponents != 0) {
            AddScoreForTeamByUnitType(crash.unitType, opponents);
            // A player's aircraft adds 4 to the unit's worth, so one of type AIR lost by side 1
            // brings team 2 a total of 2 + 4 = 6 points here.
            if (playerAircraft) AddTeamScore(opponents, 4);
        }
    }
    // The limit is inclusive: a hit exactly time_consider_credit_kill seconds old still counts.
    const bool recent = crash.secondsSinceHit <= time_consider_credit_kill;
    NetClient& net = NetClient::Current();
    // A killer who has left the room is not there to credit.
    NetPlayer* killer = crash.attacker != 0 ? net.FindPlayer(crash.attacker) : nullptr;

    // 2. The credited killer.
    if (killer && recent) {
        // A killer from the unit's own side earns no kill, and nobody gets an assist or a notice.
        if (MainGamePlay::GetPlayerTeamID(killer) == crash.mySide) {
            // Players who brought down their own aircraft are not fined for a friendly kill.
            const bool ownAircraft = killer->actorNumber() == reporter.actor && playerAircraft;
            if (!ownAircraft) SavePlayerStats(-10, killer, CreditType::FRIENDLY_KILL);
            if (attackers) attackers->clear();
            return;
        }
        // Without flightEnv the crash ends here, with the team points given but no kill or assist
        // credits.
        if (!flightEnv) return;
        // The killer is skipped so that one crash does not give both a kill and an assist;
        // attackers who have left the room are passed over.
        if (attackers)
            for (int actor : *attackers)
                if (actor != killer->actorNumber())
                    if (NetPlayer* assistant = net.FindPlayer(actor))
                        SavePlayerStats(1, assistant, CreditType::ASSIST_KILL);
        std::string name;
        if (aiUnit) {
            name = Upper(crash.unitName);
        } else {
            // Reached for anything not marked as an AI unit, so the notice names the reporting
            // player instead of the unit.
            SavePlayerStats(4, killer, CreditType::PLAYER_KILL);
            name = reporter.nickName;
        }
        Notice(name + " destroyed by " + Upper(crash.attackerName));
        // Comes on top of PLAYER_KILL: shooting down a player's aircraft of type AIR raises the
        // killer's SCORE by 4 + 2 = 6, and counts once as a player kill and once as an air kill.
        SavePlayerKillCredit(crash.unitType, killer);
        if (attackers) attackers->clear();
        return;
    }

    // 3. A notice without credit, the sides named as the reporter sees them.
    if (crash.attackerName.empty() || !recent) return;
    // Compares with the reporter's team, not the master's: if the reporter is on team 2, a unit of
    // side 2 is Friendly and one of side 1 is Enemy in the text.
    auto sideWord = [&](int side) { return side == reporter.team ? "Friendly" : "Enemy"; };
    const std::string attacker = std::string(sideWord(crash.lastDamageBySide)) + " " + Upper(crash.attackerName);
    if (aiUnit) {
        if (!crash.unitName.empty())
            Notice(std::string(sideWord(crash.mySide)) + " " + Upper(crash.unitName) + " destroyed by " + attacker);
    } else {
        Notice(reporter.nickName + " destroyed by " + attacker);
    }
}

// Handles property changes of every player. An echo clears a pending value only when the two are
// equal: after writes of 14 and 16, the echo of 14 leaves 16 pending and the echo of 16 removes
// it.
void MainGameSession::OnPlayerPropertiesUpdate(const NetPlayer& player, const NetProperties& changed) {
    // Echoes of our own writes: the room's table is current again for those keys.
    if (auto it = pending_.find(player.actorNumber()); it != pending_.end())
        for (const auto& [key, value] : changed.entries())
            if (const engine::NetValue* mine = it->second.Find(key); mine && *mine == value) it->second.Remove(key);
    // Pending values are settled for all players, but the reward panel shows only the local
    // player's credits.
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
        // Only a result that is still 0 is replaced, so one that was already set is kept.
        if (BattleRewardPanelController::battleResult == 0) BattleRewardPanelController::battleResult = 1;
        BattleRewardPanelController::playerCountry = MainGamePlay::playerCountry;
        // Saved after the counter, result and country are set, so the stored session includes this
        // change.
        BattleRewardPanelController::SaveSessionData();
    }
}

}  // namespace sortie

using sortie::MainGameSession;
SORTIE_REGISTER(MainGameSession) {
    c.Field("mainGameBattleTicketManager", &MainGameSession::mainGameBattleTicketManager);
    c.Field("flightEnv", &MainGameSession::flightEnv);
}
// Binds the names used in Call to their handlers; without these entries the reports that clients
// send to the master would have no handler here.
SORTIE_NET_CALLS(MainGameSession) {
    namespace N = sortie::NetworkCatalogue;
    c.Call(N::RPC_CrashReport, &MainGameSession::RPC_CrashReport);
    c.Call(N::RPC_SavePlayerStats, &MainGameSession::RPC_SavePlayerStats);
}
