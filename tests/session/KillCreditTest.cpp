/*
 * Feeds destroyed units to MainGameSession's CrashReport and SavePlayerStats and checks where the
 * result lands: credits in the player's properties, score and tickets in the room's, notices in
 * recorders, and BattleRewardPanelController's static counters. KillCreditTest does this with one
 * offline client, KillCreditPeers with several networked clients whose reports reach the master.
 * Both need the same order: enter the room, build tickets and session, start the tickets, let 30 s
 * pass, report, then run some frames before reading. The static counters are shared by the whole
 * process, so the peer fixture swaps them in and out at each peer's turn.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/NetHarness.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/session/MainGameSession.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using C = MainGameSession::CreditType;
using T = MainGameBattleTicketManager;
using B = BattleRewardPanelController;

// What a destroyed unit's root marker says, or no marker at all.
struct Unit {
    // Field order matters: the helpers below and the remote-copy test fill this struct by
    // position.
    bool marker = true;
    bool ai = true;
    // Empty means the marker carries no name. An AI unit then gets no notice, while a player's
    // aircraft is named after the reporting player.
    std::string name;
    // Copied to the marker's isREMOTE; a unit with it set produces neither points nor notices.
    bool remote = false;
};
Unit AI(std::string name) {
    return {true, true, std::move(name)};
}
Unit PlayerAircraft() {
    return {true, false, ""};
}

// A unit root with its marker, as the damage model hands it to the referee.
UnitMasterSettings* MakeUnit(engine::World& w, const Unit& u, engine::Transform* parent = nullptr) {
    // A unit without a marker reaches CrashReport as a null pointer.
    if (!u.marker) return nullptr;
    // Created inactive so that the marker's fields are filled before the object goes active. Only
    // the object's own name falls back to "Unit"; the marker keeps the empty name, which the
    // notice tests depend on.
    engine::GameObject* go = w.CreateGameObject(u.name.empty() ? "Unit" : u.name, parent, false);
    auto* marker = go->AddComponent<UnitMasterSettings>();
    marker->isAI = u.ai;
    marker->unitName = u.name;
    marker->isREMOTE = u.remote;
    go->SetActive(true);
    return marker;
}

// The local player (team 1, master of an offline room) is the attacker of every report.
class KillCreditTest : public sessiontest::OfflineSessionTest {
protected:
    // The session comes last because it is handed the ticket manager and the chat object built
    // before it.
    void SetUp() override {
        client->SetNickName("Pilot");
        EnterRoom();
        MainGamePlay::playerTeamId = 1;
        client->localPlayer()->SetCustomProperties({{"assigned_team_id", 1}});
        tickets = MakeTickets();
        tickets->StartBattleTicket();
        chat = Make("FlightEnvironment")->AddComponent<sessiontest::Recorder>();
        // Stays inactive until the view id, the narrator recorder and both references are in
        // place, so the session does not start half wired.
        engine::GameObject* go = Make("Session", nullptr, false);
        go->AddComponent<engine::NetworkView>()->viewID = 2;
        // Sits on the session's own object and collects "narrator:" entries, while the recorder on
        // FlightEnvironment collects "chat:" entries. Tests can therefore tell credit messages
        // from kill notices.
        narrator = go->AddComponent<sessiontest::Recorder>();
        session = go->AddComponent<MainGameSession>();
        session->mainGameBattleTicketManager = tickets;
        session->flightEnv = chat->gameObject();
        go->SetActive(true);
        Step(60, 0.5f);  // 30 s of battle, so a hit can lie 20 s back
    }
    // Reads the local player's room properties, not the static counters; tests that check both
    // prove that the two agree.
    int Credit(C type) {
        return MainGameSession::GetPlayerProperty(client->localPlayer(), MainGameSession::CreditKey(type));
    }
    // mySide is the destroyed unit's side. With byPlayer false the killer's actor number is 0 but
    // the name "Pilot" is still passed, which gives a named kill that credits nobody. assists is a
    // pointer because CrashReport changes the caller's list.
    void Report(int mySide, int attackerSide, float secondsAgo, int unitType, const Unit& unit, bool byPlayer = true,
                std::vector<int>* assists = nullptr) {
        session->CrashReport(mySide, "Pilot", byPlayer ? client->localActor() : 0, assists, attackerSide,
                             static_cast<float>(engine::Time::time()) - secondsAgo, unitType, MakeUnit(world, unit));
        // Gives the property writes and messages a few frames to arrive before the test reads
        // them.
        Step(4);
    }
    T* tickets = nullptr;
    sessiontest::Recorder* chat = nullptr;
    sessiontest::Recorder* narrator = nullptr;
    MainGameSession* session = nullptr;
};

TEST_F(KillCreditTest, StartSetsEveryCreditToZeroAndReportsNothing) {
    // Reads the property directly instead of through Credit(): Get yields an optional, so a key
    // that was never written compares unequal to 0 and fails.
    for (int i = 0; i < MainGameSession::kCreditTypeCount; ++i)
        EXPECT_EQ(client->localPlayer()->customProperties().Get<int>(MainGameSession::CreditKey(static_cast<C>(i))), 0);
    // Writing the initial zeros must not be narrated as if credits had been earned.
    EXPECT_TRUE(narrator->entries.empty());
}

TEST_F(KillCreditTest, PointsByKind) {
    using U = PlayerUnitLib;
    // The totals in the tests below build on these values: GND 1, AIR 2, AMOR3 3, NAVAL 10.
    const std::pair<int, int> table[] = {{U::AIR, 2},      {U::GND, 1},     {U::NAVAL, 10},  {U::AMOR0, 1},
                                         {U::AMOR1, 1},    {U::AMOR2, 2},   {U::AMOR3, 3},   {U::AMOR4, 4},
                                         {U::BOMBER1, 4},  {U::BOMBER2, 5}, {U::BOMBER3, 6}, {U::BOMBER4, 8},
                                         {U::BUILDING, 5}, {42, 0}};
    for (const auto& [kind, points] : table)
        EXPECT_EQ(MainGameSession::GetScoreByUnitType(kind), points) << kind;
}

TEST_F(KillCreditTest, AnAiTankKilledTwentySecondsAfterTheHit) {
    Report(2, 1, 20.0f, PlayerUnitLib::AMOR3, AI("T72 Platoon"));
    EXPECT_EQ(Credit(C::GND_KILL), 1);
    EXPECT_EQ(Credit(C::SCORE), 3);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 6);  // 3 for the tank, 3 through the killer's credit
    // The notice puts both the AI unit's name and the killer's name in capitals.
    EXPECT_EQ(chat->Count("chat:T72 PLATOON destroyed by PILOT"), 1);
    EXPECT_EQ(narrator->Count("narrator:Ground target kill credit +1"), 1);
    EXPECT_EQ(B::gndKill, 1);
    EXPECT_EQ(B::battleResult, 1);
}

TEST_F(KillCreditTest, AHitOlderThanTheWindowGivesTeamPointsOnly) {
    // The age of the hit gates the player's credit and the notice, not the team's points. The
    // tank's 3 points still count, but the 3 that a credit would add do not, so the team has 3
    // instead of 6.
    Report(2, 1, 301.0f, PlayerUnitLib::AMOR3, AI("T72 Platoon"));
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 3);
    EXPECT_TRUE(chat->entries.empty());
}

TEST_F(KillCreditTest, AFriendlyKillIsPunished) {
    // Both sides are 1, so the truck's 1 point goes to team 2 and the penalty of 10 to team 1. A
    // team's score change is taken off the other side's tickets, so -10 for team 1 lifts team 2
    // from 100 to 110.
    Report(1, 1, 5.0f, PlayerUnitLib::GND, AI("Own Truck"));
    EXPECT_EQ(Credit(C::FRIENDLY_KILL), 1);
    EXPECT_EQ(Credit(C::SCORE), 0);  // never below 0
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), -10);
    EXPECT_EQ(RoomInt(T::Team2ScoreKey), 1);
    EXPECT_EQ(RoomInt(T::Team2TicketsKey), 110);
    EXPECT_EQ(narrator->Count("narrator:Friendly kill reported!\nWe have no tolerance for friendly kill."), 1);
    EXPECT_TRUE(chat->entries.empty());
}

TEST_F(KillCreditTest, DestroyingOwnAircraftIsNotPunished) {
    // Same sides and same killer as in the friendly kill above, but the marker is not an AI
    // unit's: the pilot is both owner and killer.
    Report(1, 1, 5.0f, PlayerUnitLib::AIR, PlayerAircraft());
    EXPECT_EQ(Credit(C::FRIENDLY_KILL), 0);
}

TEST_F(KillCreditTest, ANeverDamagedUnitGivesNoTeamPoints) {
    // Both values mean that no side earned the kill. Scores carry over between the two rounds, so
    // a frigate's 10 points from either one would show up.
    for (int side : {0, -1}) {
        Report(2, side, 5.0f, PlayerUnitLib::NAVAL, AI("Frigate"), false);
        EXPECT_EQ(RoomInt(T::Team1ScoreKey), 0) << side;
        EXPECT_EQ(RoomInt(T::Team2ScoreKey), 0) << side;
    }
}

TEST_F(KillCreditTest, TheKillerListedAsItsOwnAssistantGetsNoAssist) {
    std::vector<int> attackers{client->localActor(), client->localActor()};
    // Both entries name the killer, so both are skipped, while the kill itself is still credited.
    Report(2, 1, 5.0f, PlayerUnitLib::GND, AI("Truck"), true, &attackers);
    EXPECT_EQ(Credit(C::ASSIST_KILL), 0);
    EXPECT_EQ(Credit(C::GND_KILL), 1);
    // CrashReport empties the caller's own list, so a caller that needs the entries afterwards has
    // to keep a copy.
    EXPECT_TRUE(attackers.empty());
}

TEST_F(KillCreditTest, NoticesWithoutCreditNameTheSidesAsTheReporterSeesThem) {
    // The reporter is on team 1, so side 2 reads as "Enemy" and side 1 as "Friendly". These labels
    // appear because actor 0 takes no credit; a credited kill is announced without them.
    Report(2, 1, 5.0f, PlayerUnitLib::GND, AI("Truck"), false);
    // A player's aircraft is named after the player whose client reports it: its owner.
    Report(1, 2, 5.0f, PlayerUnitLib::AIR, PlayerAircraft(), false);
    EXPECT_EQ(chat->Count("chat:Enemy TRUCK destroyed by Friendly PILOT"), 1);
    // The first "Pilot" is the reporter's nickname, left as written; the second is the killer name
    // passed in, put in capitals.
    EXPECT_EQ(chat->Count("chat:Pilot destroyed by Enemy PILOT"), 1);
    // An AI unit without a name, or a hit out of the window, has no notice.
    Report(2, 1, 5.0f, PlayerUnitLib::GND, AI(""), false);
    Report(2, 1, 400.0f, PlayerUnitLib::GND, AI("Truck"), false);
    // Still the two notices from above, so neither of the last two reports added one.
    EXPECT_EQ(chat->entries.size(), 2u);
}

TEST_F(KillCreditTest, ADeathAtScoreZeroKeepsZero) {
    // Calls the crediting step directly, without a crash report. The score would go from 0 to -1
    // but is held at 0, while the death itself is still counted.
    session->SavePlayerStats(-1, client->localPlayer(), C::DEATH);
    Step(4);
    EXPECT_EQ(Credit(C::DEATH), 1);
    EXPECT_EQ(Credit(C::SCORE), 0);
    EXPECT_EQ(B::death, 1);
}

TEST_F(KillCreditTest, WithoutFlightEnvironmentAnEnemyKillIsNotCredited) {
    session->flightEnv = nullptr;
    Report(2, 1, 5.0f, PlayerUnitLib::GND, AI("Truck"));
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    // Only the truck's own point counts; a credited kill would have brought the team to 2.
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 1);
}

TEST_F(KillCreditTest, ARemoteCopyNeverReports) {
    // Apart from the last field and the age of the hit, this is the tank report that earns 6 team
    // points above.
    Report(2, 1, 5.0f, PlayerUnitLib::AMOR3, {true, true, "T72 Platoon", true});
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 0);
    EXPECT_TRUE(chat->entries.empty());
}

TEST_F(KillCreditTest, AKillAfterLeavingTheRoomIsNoKill) {
    // With no room left to read, the checks below use the recorders and the static counter
    // instead.
    client->LeaveRoom();
    Report(2, 1, 5.0f, PlayerUnitLib::AMOR3, AI("T72 Platoon"));
    EXPECT_TRUE(chat->entries.empty());
    EXPECT_TRUE(narrator->entries.empty());
    EXPECT_EQ(B::gndKill, 0);
}

// A wreck whose damage model reports its destruction as it goes.
class ReportsWhenDestroyed : public engine::Component {
public:
    // May come back null if the session has been destroyed first, hence the check before
    // reporting.
    engine::Ref<MainGameSession> referee;
    // Everything in this report would earn a credit in a running battle: enemy side, local player
    // as killer, a hit at this very moment. Only the scene's teardown can make it void.
    void OnDestroy() override {
        if (MainGameSession* s = referee.get())
            s->CrashReport(2, "Pilot", engine::NetClient::Current().localActor(), nullptr, 1,
                           static_cast<float>(engine::Time::time()), PlayerUnitLib::AMOR3,
                           GetComponent<UnitMasterSettings>());
    }
};

TEST_F(KillCreditTest, AUnitThatGoesWithTheSceneIsNoKill) {
    // Below the flight environment, so it goes before the referee does.
    UnitMasterSettings* wreck = MakeUnit(world, AI("T72 Platoon"), chat->transform());
    wreck->gameObject()->AddComponent<ReportsWhenDestroyed>()->referee = session;
    // The room outlives the scene, so its score can be compared before and after the unload.
    const int before = RoomInt(T::Team1ScoreKey);
    ASSERT_TRUE(world.UnloadScene(world.activeScene()->name()));
    Step(4);
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), before);
    EXPECT_EQ(B::gndKill, 0);
}

// Peers of one room, each with its own battle session: Alpha is the master.
class KillCreditPeers : public ::testing::Test {
protected:
    // One player's client with the session objects built in that client's own world.
    struct Peer {
        // Owned by the harness and not to be used once RemovePeer has been called for it.
        engine::NetHarness::Peer* net = nullptr;
        int team = 0;
        MainGameSession* referee = nullptr;
        T* tickets = nullptr;
        sessiontest::Recorder* chat = nullptr;
        sessiontest::Recorder* narrator = nullptr;
        engine::GameObject* aircraft = nullptr;
        // The hand-over this peer's process would keep.
        std::vector<int> handOver;
    };

    KillCreditPeers() {
        MainGamePlay::ResetSession();
        // Runs when the harness switches to a peer. The static fields then hold that peer's team
        // and counters, so code under test and checks inside With() see the right player's values.
        net.onPeerEnter = [this](engine::NetHarness::Peer& p) {
            Peer& me = Of(p);
            MainGamePlay::playerTeamId = me.team;
            for (std::size_t i = 0; i < me.handOver.size(); ++i)
                *HandOver()[i] = me.handOver[i];
        };
        net.onPeerLeave = [this](engine::NetHarness::Peer& p) {
            Peer& me = Of(p);
            // Without the clear, new values would be appended behind the old ones, and the next
            // entry would load the old ones again.
            me.handOver.clear();
            for (int* f : HandOver())
                me.handOver.push_back(*f);
        };
    }
    // Resets the static fields so that the next test in this process does not start with this
    // battle's counters.
    ~KillCreditPeers() override {
        MainGamePlay::ResetSession();
        B::ResetSesssionData();
    }
    // Values are saved and restored by index, so both hooks rely on this one fixed order. A
    // counter left out here would leak from one peer to another.
    static std::vector<int*> HandOver() {
        return {&B::battleResult, &B::playerKill, &B::assistKill, &B::friendlyKill, &B::airKill, &B::buildingKill,
                &B::navalKill,    &B::gndKill,    &B::death,      &B::eject,        &B::rescue,  &B::score};
    }
    // The hooks need a Peer to work with even for a harness peer not yet in the list, so an
    // unknown one gets a shared placeholder with team 0.
    Peer& Of(engine::NetHarness::Peer& p) {
        for (Peer& q : peers)
            if (q.net == &p) return q;
        static Peer none;
        return none;
    }

    // Adds players by name and team; the first creates the room.
    void Join(std::vector<std::pair<std::string, int>> players) {
        peers.reserve(players.size());
        for (auto& [name, team] : players) {
            Peer p;
            p.net = &net.AddPeer(name);
            p.team = team;
            peers.push_back(p);
        }
        net.Step(5);
        for (std::size_t i = 0; i < peers.size(); ++i) {
            Peer& p = peers[i];
            net.With(*p.net, [&] {
                // The prefab source keeps a reference to this element of peers, so the vector must
                // not grow after Join. Removing the last element leaves the others where they are.
                p.net->client->SetPrefabSource([&p](const std::string& name) -> engine::GameObject* {
                    // A player's aircraft: its network object is the unit root, with the marker.
                    engine::GameObject* asset = p.net->world->CreateAsset(name);
                    asset->AddComponent<engine::NetworkView>();
                    asset->AddComponent<UnitMasterSettings>();
                    return asset;
                });
                if (i == 0)
                    p.net->client->CreateRoom("IC");
                else
                    p.net->client->JoinRoom("IC");
            });
            // Peers enter one at a time: the room exists before anyone tries to join it, and each
            // session is built on a client that is already inside.
            ASSERT_TRUE(net.RunUntil([&] { return p.net->client->inRoom(); }));
            net.With(*p.net, [&] { MakeSession(p); });
        }
        // The master has to know all the players before the tickets start.
        ASSERT_TRUE(net.RunUntil([&] { return peers[0].net->client->room()->playerCount() == int(peers.size()); }));
        Settle();
        for (Peer& p : peers)
            net.With(*p.net, [&] { p.tickets->StartBattleTicket(); });
        // Half a minute of battle, so the hit that Report() places 5 s back falls within it.
        net.RunFor(30.0, 0.5f);
    }
    // Must run inside With() for this peer. The view ids 7 and 2 are the same on every client,
    // which lets a call made on one client's session reach its counterpart on the master.
    void MakeSession(Peer& p) {
        engine::World& w = *p.net->world;
        p.net->client->localPlayer()->SetCustomProperties({{"assigned_team_id", p.team}});
        engine::GameObject* tickets = w.CreateGameObject("Tickets", nullptr, false);
        tickets->AddComponent<engine::NetworkView>()->viewID = 7;
        p.tickets = tickets->AddComponent<T>();
        tickets->SetActive(true);
        p.chat = w.CreateGameObject("FlightEnvironment")->AddComponent<sessiontest::Recorder>();
        engine::GameObject* go = w.CreateGameObject("Session", nullptr, false);
        go->AddComponent<engine::NetworkView>()->viewID = 2;
        p.narrator = go->AddComponent<sessiontest::Recorder>();
        p.referee = go->AddComponent<MainGameSession>();
        p.referee->mainGameBattleTicketManager = p.tickets;
        p.referee->flightEnv = p.chat->gameObject();
        go->SetActive(true);
    }
    // The peer's own aircraft as a network object it owns.
    engine::GameObject* Spawn(Peer& p) {
        // Built by the prefab source set in Join, so the aircraft carries a network view and a
        // marker. After settling, the other clients can find their copies by view id.
        net.With(*p.net,
                 [&] { p.aircraft = p.net->client->Instantiate("Aircraft", {}, engine::Quaternion::identity()); });
        Settle();
        return p.aircraft;
    }
    // A report made on peer p's client, the last hit 5 s ago.
    // The attacker's side is its team unless given (a player who has left has none here).
    void Report(Peer& p, int mySide, int killer, std::vector<int> assists, int unitType, const UnitMasterSettings* unit,
                const std::string& killerName, int killerSide = -2) {
        // -2 marks "not given" because 0 and -1 are themselves side values for a unit nobody
        // damaged.
        if (killerSide == -2) killerSide = Team(killer);
        net.With(*p.net, [&] {
            // assists was taken by value, so the emptying done by CrashReport touches only this
            // copy.
            p.referee->CrashReport(mySide, killerName, killer, &assists, killerSide,
                                   static_cast<float>(p.net->world->time()) - 5.0f, unitType, unit);
        });
        Settle();
    }
    // Long enough for a call to reach the master and its writes to come back to everybody.
    void Settle() { net.RunFor(1.0, 1.0f / 60.0f); }
    // Returns 0 for actor 0 and for any actor not among the current peers.
    int Team(int actor) {
        if (actor == 0) return 0;
        for (Peer& p : peers)
            if (p.net->client->localActor() == actor) return p.team;
        return 0;
    }
    int Actor(std::size_t i) { return peers[i].net->client->localActor(); }
    // A player's credit as the master's room table has it.
    int Credit(std::size_t i, C type) {
        engine::NetPlayer* p = peers[0].net->client->FindPlayer(Actor(i));
        return MainGameSession::GetPlayerProperty(p, MainGameSession::CreditKey(type));
    }
    int RoomInt(std::size_t i, const char* key) {
        // -9999 makes an unwritten key stand out from real scores, which can be 0 or negative.
        return peers[i].net->client->room()->customProperties().Get<int>(key).value_or(-9999);
    }

    engine::NetHarness net;
    std::vector<Peer> peers;
};

TEST_F(KillCreditPeers, EveryAssistantButTheKillerGetsOneAssistPerEntry) {
    Join({{"Alpha", 1}, {"Bravo", 1}});
    // Alpha's client runs the AI unit; Bravo hit it twice, Alpha once and then destroyed it.
    UnitMasterSettings* tank = nullptr;
    net.With(*peers[0].net, [&] { tank = MakeUnit(*peers[0].net->world, AI("T72 Platoon")); });
    // Bravo's two entries give two assists of 1 point each, and Alpha's own entry is skipped as
    // the killer's. Team 1 gets 3 for the tank, 1 + 1 for the assists and 3 through Alpha's
    // credit, 8 in all.
    Report(peers[0], 2, Actor(0), {Actor(1), Actor(0), Actor(1)}, PlayerUnitLib::AMOR3, tank, "Alpha");
    EXPECT_EQ(Credit(1, C::ASSIST_KILL), 2);
    EXPECT_EQ(Credit(1, C::SCORE), 2);
    EXPECT_EQ(Credit(0, C::ASSIST_KILL), 0);
    EXPECT_EQ(Credit(0, C::GND_KILL), 1);
    EXPECT_EQ(Credit(0, C::SCORE), 3);
    EXPECT_EQ(RoomInt(1, T::Team1ScoreKey), 3 + 1 + 1 + 3);
    // Every player's client mirrors its own credits and narrates them.
    EXPECT_EQ(peers[1].narrator->Count("narrator:Assist kill credit +1"), 2);
    EXPECT_EQ(peers[1].narrator->Count("narrator:Ground target kill credit +1"), 0);
    EXPECT_EQ(peers[0].narrator->Count("narrator:Ground target kill credit +1"), 1);
    // The counters have to be read inside Bravo's turn; outside it they may hold another peer's
    // values.
    net.With(*peers[1].net, [] {
        EXPECT_EQ(B::assistKill, 2);
        EXPECT_EQ(B::score, 2);
    });
}

TEST_F(KillCreditPeers, AClientsOwnAircraftReachesTheMastersReferee) {
    Join({{"Alpha", 1}, {"Bravo", 2}, {"Charlie", 1}});
    engine::GameObject* bravo = Spawn(peers[1]);
    ASSERT_NE(bravo, nullptr);
    // Alpha shot Bravo down with Charlie's help; Bravo's client sees it and tells the master.
    Report(peers[1], 2, Actor(0), {Actor(2), Actor(0)}, PlayerUnitLib::AIR, bravo->GetComponent<UnitMasterSettings>(),
           "Alpha");
    // One aircraft gives two credits, 4 points as a player kill and 2 as an air kill, which make
    // up the score of 6.
    EXPECT_EQ(Credit(0, C::PLAYER_KILL), 1);
    EXPECT_EQ(Credit(0, C::AIR_KILL), 1);
    EXPECT_EQ(Credit(0, C::SCORE), 6);
    EXPECT_EQ(Credit(2, C::ASSIST_KILL), 1);
    // The downed aircraft itself gives 2 + 4, Charlie's assist 1 and Alpha's two credits 4 + 2.
    // These 13 points also come off team 2's 100 tickets, leaving 87.
    EXPECT_EQ(RoomInt(1, T::Team1ScoreKey), 2 + 4 + 1 + 4 + 2);  // a non-master's report counts in full
    EXPECT_EQ(RoomInt(2, T::Team2TicketsKey), 100 - 13);
    EXPECT_EQ(peers[0].chat->Count("chat:Bravo destroyed by ALPHA"), 1);  // the notice names the reporting owner
    EXPECT_EQ(peers[1].chat->entries.size(), 0u);
    // No warning means that the master accepted the owner's report; the refusals are tested
    // further down.
    EXPECT_EQ(peers[0].net->LogCount(engine::LogLevel::Warning), 0);
}

TEST_F(KillCreditPeers, AClientsOwnDeathAndEjectionAreCreditedByTheMaster) {
    Join({{"Alpha", 1}, {"Bravo", 2}});
    net.With(*peers[1].net, [&] {
        engine::NetPlayer* me = peers[1].net->client->localPlayer();
        // These are the values a client may send for itself: -1 with a death and 0 with an
        // ejection.
        peers[1].referee->SavePlayerStats(-1, me, C::DEATH);
        peers[1].referee->SavePlayerStats(0, me, C::EJECT);
    });
    Settle();
    EXPECT_EQ(Credit(1, C::DEATH), 1);
    EXPECT_EQ(Credit(1, C::EJECT), 1);
    EXPECT_EQ(Credit(1, C::SCORE), 0);
    // Only the player's own score is held at 0; the team's score takes the full -1.
    EXPECT_EQ(RoomInt(1, T::Team2ScoreKey), -1);
    net.With(*peers[1].net, [] {
        EXPECT_EQ(B::death, 1);
        EXPECT_EQ(B::eject, 1);
    });
}

TEST_F(KillCreditPeers, AClientCannotCreditOthersNorItselfBeyondItsOwnLosses) {
    Join({{"Alpha", 1}, {"Bravo", 2}});
    engine::GameObject* alpha = Spawn(peers[0]);
    ASSERT_NE(alpha, nullptr);
    // Bravo reports Alpha's aircraft (Bravo's copy of it) as its own loss, and an AI unit it does not run.
    net.With(*peers[1].net, [&] {
        // The copy shares the view id with Alpha's aircraft but still belongs to Alpha, which is
        // why the master refuses the report.
        engine::NetworkView* copy = peers[1].net->client->FindView(alpha->GetComponent<engine::NetworkView>()->viewID);
        ASSERT_NE(copy, nullptr);
        peers[1].referee->CrashReport(1, "Bravo", Actor(1), nullptr, 2, static_cast<float>(peers[1].net->world->time()),
                                      PlayerUnitLib::AIR, copy->GetComponent<UnitMasterSettings>());
        peers[1].referee->CrashReport(1, "Bravo", Actor(1), nullptr, 2, static_cast<float>(peers[1].net->world->time()),
                                      PlayerUnitLib::NAVAL, MakeUnit(*peers[1].net->world, AI("Frigate")));
    });
    Settle();
    EXPECT_EQ(Credit(1, C::PLAYER_KILL), 0);
    EXPECT_EQ(Credit(1, C::NAVAL_KILL), 0);
    EXPECT_EQ(RoomInt(0, T::Team2ScoreKey), 0);
    // Each refused report leaves its own warning in the master's log, which shows that both got
    // there and were turned down for different reasons.
    EXPECT_EQ(peers[0].net->LogCount(engine::LogLevel::Warning, "is not the sender's"), 1);
    EXPECT_EQ(peers[0].net->LogCount(engine::LogLevel::Warning, "an AI unit is reported by the master"), 1);
    // Nor credit Alpha, nor give itself more than its own death and ejection.
    net.With(*peers[1].net, [&] {
        // Stopped on Bravo's own client, so the warning is expected in Bravo's log and not in the
        // master's.
        peers[1].referee->SavePlayerStats(10, peers[1].net->client->FindPlayer(Actor(0)), C::FRIENDLY_KILL);
        // Sent straight to the master, past the check in SavePlayerStats, so the master must judge
        // it alone. It drops both calls: a naval kill is no loss of the sender's, and an ejection
        // is accepted with 0, not -1.
        peers[1].referee->GetComponent<engine::NetworkView>()->Call(
            "RPC_SavePlayerStats", engine::NetTarget::MasterClient, 0, {5, static_cast<int>(C::NAVAL_KILL)});
        peers[1].referee->GetComponent<engine::NetworkView>()->Call(
            "RPC_SavePlayerStats", engine::NetTarget::MasterClient, 0, {-1, static_cast<int>(C::EJECT)});
    });
    Settle();
    EXPECT_EQ(Credit(0, C::FRIENDLY_KILL), 0);
    EXPECT_EQ(Credit(1, C::NAVAL_KILL), 0);
    EXPECT_EQ(Credit(1, C::EJECT), 0);
    EXPECT_EQ(peers[1].net->LogCount(engine::LogLevel::Warning, "only the master credits other players"), 1);
    EXPECT_EQ(peers[0].net->LogCount(engine::LogLevel::Warning, "RPC_SavePlayerStats dropped"), 2);
}

TEST_F(KillCreditPeers, AKillerWhoHasLeftIsNotCreditedButStillNamed) {
    Join({{"Alpha", 1}, {"Bravo", 2}, {"Charlie", 1}});
    engine::GameObject* bravo = Spawn(peers[1]);
    // Has to be read now, since Actor(2) has no entry to look at once the peer is removed.
    const int charlie = Actor(2);
    net.RemovePeer(2);
    // Removed before anything else runs, because Team() and the hooks walk this list and the
    // entry's harness pointer is no longer valid.
    peers.pop_back();
    Settle();
    // Side 1 is passed explicitly because Team() would return 0 for a player who has left.
    Report(peers[1], 2, charlie, {charlie}, PlayerUnitLib::AIR, bravo->GetComponent<UnitMasterSettings>(), "Charlie",
           1);
    EXPECT_EQ(peers[0].chat->Count("chat:Bravo destroyed by Enemy CHARLIE"), 1);  // as Bravo's side sees it
    // 2 + 4 without the further 4 + 2 of the killer's credits, and without an assist for the
    // killer's own entry.
    EXPECT_EQ(RoomInt(0, T::Team1ScoreKey), 2 + 4);                               // the team points of the kill only
}

}  // namespace
}  // namespace sortie

using sortie::ReportsWhenDestroyed;
// Stands at global scope, so it needs the using declaration above to name a class from the inner
// namespaces.
SORTIE_REGISTER(ReportsWhenDestroyed) {}
