/*
 * Runs the chat panel between scripted peers in one process and checks who receives a line, how it
 * is cut and prefixed, and how the panel folds. The fixture puts three peers in one room, each
 * with its own panel, and a line travels from one panel's send call through the simulated network
 * into the others' message lists. Work done on behalf of a peer goes through NetHarness::With, so
 * that the process-wide session state matches that peer, and stepping the harness afterwards gives
 * the network time to deliver. A last test runs a single offline peer without the fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/network/ChatQuor.h"
#include "game/session/MainGamePlay.h"

namespace sortie {
namespace {

using engine::NetHarness;

// The scene's chat panel: its object with a scene network view, its text and the panel that folds.
ChatQuor* MakeChat(engine::World& w) {
    // The object is made inactive and switched on at the end, so the panel does not wake before
    // its view, its text and its folding panel are in place.
    engine::GameObject* go = w.CreateGameObject("Chat", nullptr, false);
    // Each peer builds its panel with the same view ID, which is what pairs the panels of
    // different clients when one of them sends a call.
    go->AddComponent<engine::NetworkView>()->viewID = 3;
    auto* chat = go->AddComponent<ChatQuor>();
    chat->chatText = w.CreateGameObject("ChatText", go->transform())->AddComponent<engine::Text>();
    chat->panelTextChat = w.CreateGameObject("Panel", go->transform())->AddComponent<engine::RectTransform>();
    go->SetActive(true);
    return chat;
}

// Three players of one room: Alpha on team 1, Bravo and Charlie on team 2. Each has the scene's chat panel.
class ChatQuorTest : public ::testing::Test {
protected:
    ChatQuorTest() {
        // The session state is static and outlives a test, so it is reset both here and in the
        // destructor.
        MainGamePlay::ResetSession();
        // The local player's team is process-wide; each scripted peer keeps its own.
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = teams[&p]; };
        for (auto [name, team] : {std::pair{"Alpha", 1}, std::pair{"Bravo", 2}, std::pair{"Charlie", 2}}) {
            NetHarness::Peer& p = net.AddPeer(name);
            peers.push_back(&p);
            teams[&p] = team;
        }
        net.Step(5);
        net.With(*peers[0], [&] { peers[0]->client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return peers[0]->client->inRoom(); }));
        for (NetHarness::Peer* p : peers)
            net.With(*p, [&] { chats.push_back(MakeChat(*p->world)); });
        // Bravo and Charlie join with their panels already in place, so their panels see the join
        // itself; Alpha's panel is made after its room exists.
        for (std::size_t i = 1; i < peers.size(); ++i)
            net.With(*peers[i], [&] { peers[i]->client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return peers[0]->client->room()->playerCount() == 3; }));
        net.Step(5);
    }
    ~ChatQuorTest() override { MainGamePlay::ResetSession(); }

    // The chat lines a player sees, without the joining hints.
    std::vector<std::string> Lines(std::size_t i) const {
        // rfind with position 0 matches at the very start of the line, so a hint is dropped by its
        // opening words while a chat line that merely contains them would stay.
        std::vector<std::string> out;
        for (const std::string& line : chats[i]->messages)
            if (line.rfind("To chat", 0) != 0 && line.rfind("include a period", 0) != 0) out.push_back(line);
        return out;
    }
    void Say(std::size_t i, const std::string& text) {
        // The send has to run inside the peer's own context, because the team is read from a
        // process-wide value that the enter hook sets.
        net.With(*peers[i], [&] { chats[i]->SendChatForReal(text); });
        net.Step(10);
    }
    std::string Prefix(std::size_t i) const {
        // The number is the actor number the room gave the player, so the expected text looks like
        // "[Bravo(2)] " if Bravo holds actor 2.
        return "[" + peers[i]->name + "(" + std::to_string(peers[i]->client->localActor()) + ")] ";
    }

    NetHarness net;
    std::vector<NetHarness::Peer*> peers;
    std::map<NetHarness::Peer*, int> teams;
    std::vector<ChatQuor*> chats;
};

TEST_F(ChatQuorTest, ATeamLineReachesTheTeamAndAPeriodReachesEverybody) {
    Say(1, "meet at base");
    EXPECT_TRUE(Lines(0).empty());
    EXPECT_EQ(Lines(1), std::vector<std::string>{Prefix(1) + "meet at base"});
    EXPECT_EQ(Lines(2), std::vector<std::string>{Prefix(1) + "meet at base"});
    Say(1, "meet at base.");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Lines(i).back(), Prefix(1) + "[ALL]: meet at base.") << peers[i]->name;
    // The visible text is checked too: what follows its last line break must be the newest line.
    // Without a break, rfind gives npos, and adding 1 wraps to 0, so the whole text would be
    // compared.
    EXPECT_EQ(chats[2]->chatText->text.substr(chats[2]->chatText->text.rfind('\n') + 1),
              Prefix(1) + "[ALL]: meet at base.");
}

TEST_F(ChatQuorTest, SystemLinesGoToEverybodyWithoutASender) {
    net.With(*peers[1],
             [&] { chats[1]->gameObject()->BroadcastMessage("SendSystemMessage", "TRUCK destroyed by ALPHA"); });
    net.Step(10);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Lines(i), std::vector<std::string>{"TRUCK destroyed by ALPHA"}) << peers[i]->name;
}

TEST_F(ChatQuorTest, AReceivedLineIsCutToSixtyCharactersBeforeItsPrefix) {
    const std::string seventy(70, 'x');
    // The "[ALL]: " mark counts toward the sixty characters and the sender's prefix does not: 7
    // for the mark leave 53 of the seventy x's, and the closing period is cut away with the rest.
    Say(0, seventy + ".");
    EXPECT_EQ(Lines(1).back(), Prefix(0) + "[ALL]: " + std::string(53, 'x'));
    // Characters, not bytes: sixty of these are 120 bytes.
    std::string wide;
    // Each round adds one character of two UTF-8 bytes. A cut at sixty bytes would leave thirty
    // characters, and a cut at an odd byte would split one.
    for (int i = 0; i < 70; ++i)
        wide += "\xC3\xBC";
    Say(1, wide);
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "\xC3\xBC";
    EXPECT_EQ(Lines(2).back(), Prefix(1) + sixty);
}

TEST_F(ChatQuorTest, TheSeventhLinePushesOutTheFirstAndTheTextKeepsItsLast240Characters) {
    ChatQuor* chat = chats[0];
    net.With(*peers[0], [&] {
        chat->ClearChat();
        for (int i = 1; i <= 7; ++i)
            chat->AddMessage("line " + std::to_string(i));
        // An ASSERT inside a lambda leaves just the lambda, so a failure here skips the rest of
        // this block and not the code after it.
        ASSERT_EQ(chat->messages.size(), 6u);
        EXPECT_EQ(chat->messages.front(), "line 2");
        EXPECT_EQ(chat->chatText->text, "line 2\nline 3\nline 4\nline 5\nline 6\nline 7");
        chat->ClearChat();
        chat->AddMessage(std::string(150, 'a'));
        chat->AddMessage(std::string(149, 'b'));  // 300 characters with the line break
        // The last 240 characters are the 149 b's, the line break and 90 of the 150 a's: 149 + 1 +
        // 90 = 240. The cut may therefore fall inside a line.
        EXPECT_EQ(chat->chatText->text, std::string(90, 'a') + "\n" + std::string(149, 'b'));
    });
}

TEST_F(ChatQuorTest, ANewLineUnfoldsThePanelPartlyThenItFoldsBackToTwoLines) {
    ChatQuor* chat = chats[0];
    net.With(*peers[0], [&] {
        chat->chatText->fontSize = 8;  // two lines are 16 units
        chat->AddMessage("splash one");
    });
    EXPECT_EQ(chat->panelTextChat->sizeDelta.x, 300.0f);
    EXPECT_EQ(chat->panelTextChat->sizeDelta.y, 23.0f);
    // The two runs bracket the delay: at 4.9 s the panel has not moved, and one second later it
    // has finished folding. Steps of 2 units from 23 give 15 as the first height under the 16
    // units of two lines.
    net.RunFor(4.9, 0.05f);
    EXPECT_EQ(chat->panelTextChat->sizeDelta.y, 23.0f);
    net.RunFor(1.0, 0.05f);
    EXPECT_EQ(chat->panelTextChat->sizeDelta.y, 15.0f);  // 23, 21, ... 17, then 15 stops it
    EXPECT_EQ(chat->stepCount, 15);
}

TEST_F(ChatQuorTest, TheKeyboardSendsTheTypedLineOnceDone) {
    net.With(*peers[2], [&] { chats[2]->TouchTap("tapChat"); });
    ASSERT_TRUE(chats[2]->keyboard);
    EXPECT_EQ(chats[2]->panelTextChat->sizeDelta.y, 100.0f);
    chats[2]->keyboard->Done("cover me");
    // The finished keyboard is noticed while frames run, not inside Done, so the frames must pass
    // before the sent line and the cleared input can be checked.
    net.Step(30);
    EXPECT_FALSE(chats[2]->keyboard);
    EXPECT_EQ(Lines(1), std::vector<std::string>{Prefix(2) + "cover me"});
    EXPECT_TRUE(chats[2]->chatInput.empty());
    // A cancelled keyboard sends nothing.
    net.With(*peers[2], [&] { chats[2]->TouchTap("tapChat"); });
    chats[2]->keyboard->Cancel();
    net.Step(30);
    EXPECT_EQ(Lines(1).size(), 1u);
}

TEST_F(ChatQuorTest, JoiningShowsTheHintOnceAndLeavingDisablesThePanel) {
    EXPECT_EQ(chats[1]->messages, (std::vector<std::string>{"To chat with ALL people on both teams,",
                                                            "include a period (.) in your sentence."}));
    // Leaving disables the component but keeps its messages, so the count of 2 after rejoining
    // means the two hint lines from the first join and no second pair.
    net.With(*peers[1], [&] { peers[1]->client->LeaveRoom(); });
    ASSERT_TRUE(net.RunUntil([&] { return peers[1]->client->state() == engine::NetClient::State::Connected; }));
    net.Step(2);
    EXPECT_FALSE(chats[1]->enabled());
    net.With(*peers[1], [&] { peers[1]->client->JoinRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return peers[1]->client->inRoom(); }));
    net.Step(2);
    EXPECT_TRUE(chats[1]->enabled());
    EXPECT_EQ(chats[1]->messages.size(), 2u);  // the hint is not shown again
}

TEST(ChatQuorOffline, OfflineThereIsNoHintAndNoKeyboard) {
    NetHarness net;
    NetHarness::Peer& p = net.AddPeer("Solo");
    ChatQuor* chat = nullptr;
    net.With(p, [&] {
        // Offline mode is set before the panel and the room are made, so the panel never sees this
        // client in an online room.
        p.client->SetOfflineMode(true);
        chat = MakeChat(*p.world);
        p.client->CreateRoom("Training");
    });
    ASSERT_TRUE(net.RunUntil([&] { return p.client->inRoom(); }));
    net.Step(2);
    EXPECT_TRUE(chat->messages.empty());
    net.With(p, [&] { chat->TouchTap("tapChat"); });
    EXPECT_FALSE(chat->keyboard);
}

}  // namespace
}  // namespace sortie
