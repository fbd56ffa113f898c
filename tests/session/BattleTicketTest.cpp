/*
 * Runs a ticket battle in an offline room and checks how scores, the clock and the room's
 * properties move it. The tests change the battle through AddScore or by writing room properties,
 * step the world so that the change takes effect, then read the result from the room or from the
 * ticket manager's fields. The end of a battle, the countdown and the ticket bars are followed in
 * the same way. The closing test needs two networked clients instead, because it depends on who
 * sends the winner's announcement.
 */
#include <gtest/gtest.h>

#include "engine/net/NetHarness.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using T = MainGameBattleTicketManager;

class BattleTicketTest : public sessiontest::OfflineSessionTest {
protected:
    // The room comes first, as starting the battle writes its properties there. Team 1 is set as
    // the player's, so friendlyTickets follows team 1's tickets and enemyTickets follows team 2's.
    void SetUp() override {
        EnterRoom();
        MainGamePlay::playerTeamId = 1;
        tickets = MakeTickets();
        tickets->StartBattleTicket();
        Step(3);
    }
    // Writes the properties directly, without the rules of AddScore, and steps so that the manager
    // has reacted before the caller looks.
    void SetRoom(const engine::NetProperties& p) {
        client->room()->SetCustomProperties(p);
        Step(3);
    }
    T* tickets = nullptr;
};

TEST_F(BattleTicketTest, StartAddsTheFivePropertiesOnceAndRespawnsChangeNothing) {
    EXPECT_EQ(RoomInt(T::Team1TicketsKey), 100);
    EXPECT_EQ(RoomInt(T::Team2TicketsKey), 100);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 0);
    EXPECT_EQ(RoomProps().Get<float>(T::TimerKey), 600.0f);
    tickets->AddScore(1, 5);
    Step(3);
    // The second start must find the properties already there and leave them: team 2 stays at 100
    // - 5 = 95 and team 1 keeps its 5 points instead of going back to 100 and 0.
    tickets->StartBattleTicket();  // a respawn
    Step(3);
    EXPECT_EQ(RoomInt(T::Team2TicketsKey), 95);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 5);
    EXPECT_EQ(tickets->friendlyTickets, 100.0f);
    EXPECT_EQ(tickets->enemyTickets, 95.0f);
}

TEST_F(BattleTicketTest, ScoresTakeTicketsFromTheOtherTeam) {
    struct Case {
        const char* name;
        int t1, t2, team, points;
        int expectT1, expectT2, expectScore1, expectScore2;
        bool ended;
    };
    // Points come off the other team's tickets, which stop at zero while the score counts in full:
    // 3 - 5 gives 0 tickets but 5 points. A penalty works backwards, 95 + 10 = 105, above the
    // starting 100. Reaching exactly zero, as 2 - 2 does, also ends the battle.
    const Case cases[] = {
        {"team 2 empties team 1", 3, 100, 2, 5, 0, 100, 0, 5, true},
        {"penalty gives tickets back without limit", 100, 95, 1, -10, 100, 105, -10, 0, false},
        {"unknown team changes nothing", 50, 50, 3, 4, 50, 50, 0, 0, false},
        {"team 1 empties team 2", 100, 2, 1, 2, 100, 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        // The first case ends the battle, and an ended battle ignores scores, so the flag is
        // cleared for each case. The four properties are rewritten for the same reason: nothing
        // may carry over.
        tickets->gameEnded = false;
        SetRoom({{T::Team1TicketsKey, c.t1}, {T::Team2TicketsKey, c.t2}, {T::Team1ScoreKey, 0}, {T::Team2ScoreKey, 0}});
        tickets->AddScore(c.team, c.points);
        Step(3);
        EXPECT_EQ(RoomInt(T::Team1TicketsKey), c.expectT1) << c.name;
        EXPECT_EQ(RoomInt(T::Team2TicketsKey), c.expectT2) << c.name;
        EXPECT_EQ(RoomInt(T::Team1ScoreKey), c.expectScore1) << c.name;
        EXPECT_EQ(RoomInt(T::Team2ScoreKey), c.expectScore2) << c.name;
        EXPECT_EQ(tickets->gameEnded, c.ended) << c.name;
    }
}

TEST_F(BattleTicketTest, TwoScoresInOneFrameBothCount) {
    tickets->AddScore(1, 2);
    // No step lies between the two calls, so the second must build on the first one's result.
    // Starting again from the old values would leave 4 points and 96 tickets instead of 6 and 94.
    tickets->AddScore(1, 4);
    Step(3);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 6);
    EXPECT_EQ(RoomInt(T::Team2TicketsKey), 94);
}

TEST_F(BattleTicketTest, AWinByTicketsRecordsTheWinAndLeaves) {
    // The result is static and outlives a test, so it is cleared here to show that the 2 below
    // comes from this win.
    BattleRewardPanelController::battleResult = 0;
    MainGamePlay::playerCountry = "USA";
    SetRoom({{T::Team2TicketsKey, 2}});
    tickets->AddScore(1, 2);
    Step(6);
    EXPECT_EQ(tickets->announcedWinner, 1);
    EXPECT_EQ(BattleRewardPanelController::battleResult, 2);
    EXPECT_EQ(BattleRewardPanelController::playerCountry, "USA");
    EXPECT_TRUE(tickets->IsInvoking("BackToLobby"));
    tickets->AddScore(2, 50);  // after the end nothing moves
    Step(3);
    // Had the late score counted, team 1 would be down to 50.
    EXPECT_EQ(RoomInt(T::Team1TicketsKey), 100);
}

TEST_F(BattleTicketTest, TheClockEndsTheBattleAfterSixHundredTicks) {
    // The steps are quarters of a second, so four make one tick. The first tick comes about ten
    // seconds in: 39 steps leave the clock at 600, and two more bring it to 599.
    Step(39, 0.25f);  // 9.75 s: no tick yet
    EXPECT_EQ(RoomProps().Get<float>(T::TimerKey), 600.0f);
    Step(2, 0.25f);
    EXPECT_EQ(RoomProps().Get<float>(T::TimerKey), 599.0f);
    Step(4 * 300, 0.25f);  // the tick that writes 299 closes the room
    EXPECT_EQ(RoomProps().Get<float>(T::TimerKey), 299.0f);
    EXPECT_FALSE(client->room()->isOpen());  // second half: closed and hidden
    EXPECT_FALSE(client->room()->isVisible());
    // 299 more ticks take the clock from 299 to 0. Reaching zero does not end the battle yet; that
    // happens within the next two seconds.
    Step(4 * 299, 0.25f);
    EXPECT_EQ(RoomProps().Get<float>(T::TimerKey), 0.0f);
    EXPECT_FALSE(tickets->gameEnded);
    Step(8, 0.25f);
    EXPECT_TRUE(tickets->gameEnded);
    EXPECT_EQ(tickets->announcedWinner, 0);  // equal tickets: a draw
}

TEST(BattleTicketFormat, CountdownText) {
    // 179 is 2 x 60 + 59. Fractions are cut off, not rounded, so 59.5 stays at 00:59.
    const std::pair<float, const char*> cases[] = {
        {179.0f, "02:59"}, {600.0f, "10:00"}, {0.0f, "00:00"}, {59.5f, "00:59"}};
    for (const auto& [s, text] : cases)
        EXPECT_EQ(T::FormatTime(s), text) << s;
}

TEST_F(BattleTicketTest, CountdownShowsFromThreeMinutes) {
    // The limit itself counts: the text shows at 180 and is hidden again at 181.
    for (const auto& [timer, shown] : {std::pair{180.0f, true}, std::pair{181.0f, false}}) {
        SetRoom({{T::TimerKey, timer}});
        EXPECT_EQ(tickets->countdownVisible, shown) << timer;
    }
}

TEST_F(BattleTicketTest, TheNumbersShowTheBarsValues) {
    // The upper limit of 100 matters: the room holds 105 for team 2, the slider stops at 100, and
    // both the number and enemyTickets follow the slider.
    auto bar = [&](const char* name) {
        auto* slider = Make(name)->AddComponent<engine::Slider>();
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(100.0f);
        return slider;
    };
    tickets->friendly_TicketsSlider = bar("Friendly");
    tickets->enemy_TicketsSlider = bar("Enemy");
    tickets->friendly_ticket_text = Make("FriendlyText")->AddComponent<engine::Text>();
    tickets->enemy_ticket_text = Make("EnemyText")->AddComponent<engine::Text>();
    // Penalties gave team 2 tickets beyond its start: its bar is full and its number says so.
    SetRoom({{T::Team1TicketsKey, 37}, {T::Team2TicketsKey, 105}});
    EXPECT_EQ(tickets->friendly_ticket_text->text, "37");
    EXPECT_EQ(tickets->enemy_TicketsSlider->value(), 100.0f);
    EXPECT_EQ(tickets->enemy_ticket_text->text, "100");
    EXPECT_EQ(tickets->enemyTickets, 100.0f);
}

TEST_F(BattleTicketTest, AnOutsiderTeamSeesUnchangedBars) {
    MainGamePlay::playerTeamId = 5;
    // 42 is neither the starting value nor the one written next, so a refresh of either bar would
    // show.
    tickets->friendlyTickets = tickets->enemyTickets = 42.0f;
    SetRoom({{T::Team1TicketsKey, 10}});
    EXPECT_EQ(tickets->friendlyTickets, 42.0f);
    EXPECT_EQ(tickets->enemyTickets, 42.0f);
}

// Two clients of one room: only the master's announcement counts.
TEST(BattleTicketPeers, AWinnerFromANonMasterIsDropped) {
    MainGamePlay::ResetSession();
    engine::NetHarness net;
    auto& a = net.AddPeer("Alpha");
    auto& b = net.AddPeer("Bravo");
    T* ta = nullptr;
    T* tb = nullptr;
    // The object stays inactive until its view ID and manager are in place. Both clients use the
    // same ID, which is what lets a call made on one reach the other's manager.
    auto make = [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("Tickets", nullptr, false);
        go->AddComponent<engine::NetworkView>()->viewID = 7;
        auto* t = go->AddComponent<T>();
        go->SetActive(true);
        return t;
    };
    net.Step(5);
    net.With(a, [&] { a.client->CreateRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
    net.With(b, [&] { b.client->JoinRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return b.client->inRoom() && a.client->room()->playerCount() == 2; }));
    net.With(a, [&] { ta = make(*a.world); });
    net.With(b, [&] { tb = make(*b.world); });
    net.Step(5);
    // The target includes the sender, so Bravo's own manager must refuse the call too. A winner of
    // -1 means none was announced, as 0 already stands for a draw.
    net.With(b, [&] { tb->GetComponent<engine::NetworkView>()->RPC("AnnounceWinner", engine::NetTarget::All, 2); });
    net.Step(10);
    EXPECT_EQ(ta->announcedWinner, -1);
    EXPECT_EQ(tb->announcedWinner, -1);
    EXPECT_GE(a.LogCount(engine::LogLevel::Warning, "AnnounceWinner dropped"), 1);
    // The same call from the master is accepted on both clients, so the sender alone made the
    // difference.
    net.With(a, [&] { ta->GetComponent<engine::NetworkView>()->RPC("AnnounceWinner", engine::NetTarget::All, 2); });
    net.Step(10);
    EXPECT_EQ(ta->announcedWinner, 2);
    EXPECT_EQ(tb->announcedWinner, 2);
    MainGamePlay::ResetSession();
}

}  // namespace
}  // namespace sortie
