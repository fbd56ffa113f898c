#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/session/MainGameSession.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using C = MainGameSession::CreditType;
using T = MainGameBattleTicketManager;

// The local player (team 1, master of an offline room) is the attacker of every report.
class KillCreditTest : public sessiontest::OfflineSessionTest {
protected:
    void SetUp() override {
        client->SetNickName("Pilot");
        EnterRoom();
        MainGamePlay::playerTeamId = 1;
        client->localPlayer()->SetCustomProperties({{"assigned_team_id", 1}});
        tickets = MakeTickets();
        tickets->StartBattleTicket();
        chat = Make("FlightEnvironment")->AddComponent<sessiontest::Recorder>();
        engine::GameObject* go = Make("Session", nullptr, false);
        narrator = go->AddComponent<sessiontest::Recorder>();
        session = go->AddComponent<MainGameSession>();
        session->mainGameBattleTicketManager = tickets;
        session->flightEnv = chat->gameObject();
        go->SetActive(true);
        Step(60, 0.5f);  // 30 s of battle, so a hit can lie 20 s back
    }
    int Credit(C type) {
        return MainGameSession::GetPlayerProperty(client->localPlayer(), MainGameSession::CreditKey(type));
    }
    void Report(int mySide, int attackerSide, float secondsAgo, int unitType,
                std::optional<MainGameSession::UnitInfo> unit, bool byPlayer = true,
                std::vector<engine::NetPlayer*>* assists = nullptr) {
        session->CrashReport(mySide, "Pilot", byPlayer ? client->localPlayer() : nullptr, assists, attackerSide,
                             engine::Time::time() - secondsAgo, unitType, unit);
        Step(4);
    }
    T* tickets = nullptr;
    sessiontest::Recorder* chat = nullptr;
    sessiontest::Recorder* narrator = nullptr;
    MainGameSession* session = nullptr;
};

TEST_F(KillCreditTest, StartSetsEveryCreditToZeroAndReportsNothing) {
    for (int i = 0; i < MainGameSession::kCreditTypeCount; ++i)
        EXPECT_EQ(client->localPlayer()->customProperties().Get<int>(MainGameSession::CreditKey(static_cast<C>(i))), 0);
    EXPECT_TRUE(narrator->entries.empty());
}

TEST_F(KillCreditTest, PointsByKind) {
    using U = PlayerUnitLib;
    const std::pair<int, int> table[] = {{U::AIR, 2},      {U::GND, 1},     {U::NAVAL, 10},  {U::AMOR0, 1},
                                         {U::AMOR1, 1},    {U::AMOR2, 2},   {U::AMOR3, 3},   {U::AMOR4, 4},
                                         {U::BOMBER1, 4},  {U::BOMBER2, 5}, {U::BOMBER3, 6}, {U::BOMBER4, 8},
                                         {U::BUILDING, 5}, {42, 0}};
    for (const auto& [kind, points] : table)
        EXPECT_EQ(MainGameSession::GetScoreByUnitType(kind), points) << kind;
}

TEST_F(KillCreditTest, AnAiTankKilledTwentySecondsAfterTheHit) {
    Report(2, 1, 20.0f, PlayerUnitLib::AMOR3, MainGameSession::UnitInfo{true, "T72 Platoon"});
    EXPECT_EQ(Credit(C::GND_KILL), 1);
    EXPECT_EQ(Credit(C::SCORE), 3);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 6);  // 3 for the tank, 3 through the killer's credit
    EXPECT_EQ(chat->Count("chat:T72 PLATOON destroyed by PILOT"), 1);
    EXPECT_EQ(narrator->Count("narrator:Ground target kill credit +1"), 1);
    EXPECT_EQ(BattleRewardPanelController::gndKill, 1);
    EXPECT_EQ(BattleRewardPanelController::battleResult, 1);
}

TEST_F(KillCreditTest, AHitOlderThanTheWindowGivesTeamPointsOnly) {
    Report(2, 1, 301.0f, PlayerUnitLib::AMOR3, MainGameSession::UnitInfo{true, "T72 Platoon"});
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 3);
    EXPECT_TRUE(chat->entries.empty());
}

TEST_F(KillCreditTest, AnEnemyPlayerShotDownNamesTheVictim) {
    Report(2, 1, 5.0f, PlayerUnitLib::AIR, MainGameSession::UnitInfo{false, "Viper"});
    EXPECT_EQ(Credit(C::PLAYER_KILL), 1);
    EXPECT_EQ(Credit(C::AIR_KILL), 1);
    EXPECT_EQ(Credit(C::SCORE), 6);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 2 + 4 + 4 + 2);
    EXPECT_EQ(chat->Count("chat:Viper destroyed by PILOT"), 1);
}

TEST_F(KillCreditTest, AFriendlyKillIsPunished) {
    Report(1, 1, 5.0f, PlayerUnitLib::GND, MainGameSession::UnitInfo{true, "Own Truck"});
    EXPECT_EQ(Credit(C::FRIENDLY_KILL), 1);
    EXPECT_EQ(Credit(C::SCORE), 0);  // never below 0
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), -10);
    EXPECT_EQ(RoomInt(T::Team2ScoreKey), 1);
    EXPECT_EQ(RoomInt(T::Team2TicketsKey), 110);
    EXPECT_EQ(narrator->Count("narrator:Friendly kill reported!\nWe have no tolerance for friendly kill."), 1);
    EXPECT_TRUE(chat->entries.empty());
}

TEST_F(KillCreditTest, DestroyingOwnAircraftIsNotPunished) {
    Report(1, 1, 5.0f, PlayerUnitLib::AIR, MainGameSession::UnitInfo{false, "Pilot"});
    EXPECT_EQ(Credit(C::FRIENDLY_KILL), 0);
}

TEST_F(KillCreditTest, ANeverDamagedUnitGivesNoTeamPoints) {
    for (int side : {0, -1}) {
        Report(2, side, 5.0f, PlayerUnitLib::NAVAL, MainGameSession::UnitInfo{true, "Frigate"}, false);
        EXPECT_EQ(RoomInt(T::Team1ScoreKey), 0) << side;
        EXPECT_EQ(RoomInt(T::Team2ScoreKey), 0) << side;
    }
}

TEST_F(KillCreditTest, AssistsAreCreditedPerEntry) {
    // Offline there is one player: listing the killer twice credits no assist; the list is emptied.
    std::vector<engine::NetPlayer*> attackers{client->localPlayer(), client->localPlayer()};
    Report(2, 1, 5.0f, PlayerUnitLib::GND, MainGameSession::UnitInfo{true, "Truck"}, true, &attackers);
    EXPECT_EQ(Credit(C::ASSIST_KILL), 0);
    EXPECT_TRUE(attackers.empty());
}

TEST_F(KillCreditTest, NoticesWithoutCredit) {
    Report(2, 1, 5.0f, PlayerUnitLib::GND, MainGameSession::UnitInfo{true, "Truck"}, false);
    Report(1, 2, 5.0f, PlayerUnitLib::AIR, MainGameSession::UnitInfo{false, "Wingman"}, false);
    EXPECT_EQ(chat->Count("chat:Enemy TRUCK destroyed by Friendly PILOT"), 1);
    EXPECT_EQ(chat->Count("chat:Wingman destroyed by Enemy PILOT"), 1);
}

TEST_F(KillCreditTest, ADeathAtScoreZeroKeepsZero) {
    session->SavePlayerStats(-1, client->localPlayer(), C::DEATH);
    Step(4);
    EXPECT_EQ(Credit(C::DEATH), 1);
    EXPECT_EQ(Credit(C::SCORE), 0);
    EXPECT_EQ(BattleRewardPanelController::death, 1);
}

TEST_F(KillCreditTest, WithoutFlightEnvironmentAnEnemyKillIsNotCredited) {
    session->flightEnv = nullptr;
    Report(2, 1, 5.0f, PlayerUnitLib::GND, MainGameSession::UnitInfo{true, "Truck"});
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 1);
}

}  // namespace
}  // namespace sortie
