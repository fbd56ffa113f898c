#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/net/NetHarness.h"
#include "game/network/ChatQuor.h"
#include "game/session/RoomManagerNET.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

// A catapult and a ground-unit spawn point that keep what reached them, and the room's notices about players.
class RelayListener : public engine::Component {
public:
    std::vector<std::string> seen;
    void remoteCatapultBlastDoor_Raise(int n) { seen.push_back("raise " + std::to_string(n)); }
    void REMOTE_CollectChildren() { seen.push_back("collect"); }
    void OnPlayerJoined(const engine::NetPlayer* player) { seen.push_back("joined " + player->nickName()); }
    void OnPlayerLeft(const engine::NetPlayer* player) { seen.push_back("left " + player->nickName()); }
};

// The "FlightEnvironment" object with the relay and its scene network view, and the scene's chat panel.
RoomManagerNET* MakeRelay(engine::World& w, RelayListener*& listener) {
    engine::GameObject* env = w.CreateGameObject("FlightEnvironment", nullptr, false);
    env->tag = "FlightEnvironment";
    env->AddComponent<engine::NetworkView>()->viewID = 11;
    auto* relay = env->AddComponent<RoomManagerNET>();
    listener = env->AddComponent<RelayListener>();
    engine::GameObject* chat = w.CreateGameObject("Chat", env->transform());
    chat->AddComponent<engine::NetworkView>()->viewID = 12;
    relay->chatQuor = chat->AddComponent<ChatQuor>();
    env->SetActive(true);
    return relay;
}

// The lines the chat shows, without the hint a first join adds.
std::vector<std::string> ChatLines(const RoomManagerNET* relay) {
    std::vector<std::string> out;
    for (const std::string& line : relay->chatQuor->messages)
        if (line.rfind("To chat", 0) != 0 && line.rfind("include a period", 0) != 0) out.push_back(line);
    return out;
}

class RoomRelayTest : public sessiontest::OfflineSessionTest {};

TEST_F(RoomRelayTest, OfflineCarrierEventsActAtOnceAndNoticesStayQuiet) {
    EnterRoom();
    RelayListener* listener = nullptr;
    RoomManagerNET* relay = MakeRelay(world, listener);
    relay->CatapultBlastDoor_Raise(2);
    EXPECT_EQ(listener->seen, std::vector<std::string>{"raise 2"});
    relay->PlayerEjected();
    relay->_CollectChildren();
    Step(5);
    EXPECT_EQ(listener->seen.size(), 1u);
    EXPECT_TRUE(ChatLines(relay).empty());
}

// Alpha creates the room (master), Bravo joins.
class RoomRelayPeers : public ::testing::Test {
protected:
    RoomRelayPeers() : a(net.AddPeer("Alpha")), b(net.AddPeer("Bravo")) {
        net.Step(5);
        net.With(a, [&] { a.client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
        net.With(a, [&] { ra = MakeRelay(*a.world, la); });
        net.With(b, [&] { rb = MakeRelay(*b.world, lb); });
        net.With(b, [&] { b.client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return b.client->inRoom() && a.client->room()->playerCount() == 2; }));
        net.Step(5);
    }
    // A call through a peer's relay view, as a peer that does not follow the rules would make it.
    void CallFrom(engine::NetHarness::Peer& p, RoomManagerNET* relay, const char* method,
                  engine::NetValue::Array args = {}) {
        net.With(p, [&] {
            relay->GetComponent<engine::NetworkView>()->Call(method, engine::NetTarget::Others, 0, std::move(args));
        });
        net.Step(10);
    }

    engine::NetHarness net;
    engine::NetHarness::Peer& a;
    engine::NetHarness::Peer& b;
    RelayListener *la = nullptr, *lb = nullptr;
    RoomManagerNET *ra = nullptr, *rb = nullptr;
};

TEST_F(RoomRelayPeers, OnlineEventsComeBackThroughTheRoom) {
    EXPECT_EQ(ChatLines(ra), std::vector<std::string>{"Bravo joined."});
    EXPECT_EQ(la->seen, std::vector<std::string>{"joined Bravo"});  // the notice carries the player
    la->seen.clear();
    net.With(a, [&] { ra->CatapultBlastDoor_Raise(1); });
    EXPECT_TRUE(la->seen.empty());  // the sender's own catapult waits for the call to come back
    net.With(a, [&] { ra->PlayerEjected(); });
    net.With(b, [&] { rb->PlayerCrashedReport(); });
    net.Step(10);
    EXPECT_EQ(la->seen, std::vector<std::string>{"raise 1"});
    EXPECT_EQ(lb->seen, std::vector<std::string>{"raise 1"});
    EXPECT_EQ(ChatLines(ra), (std::vector<std::string>{"Bravo joined.", "Alpha ejected!", "Bravo crashed!"}));
    EXPECT_EQ(ChatLines(rb), (std::vector<std::string>{"Alpha ejected!", "Bravo crashed!"}));
    // The master's ground units are collected on the others.
    net.With(a, [&] { ra->_CollectChildren(); });
    net.Step(10);
    EXPECT_EQ(lb->seen.back(), "collect");
}

TEST_F(RoomRelayPeers, ALeavingPlayerIsNamedInTheNoticeAndTheChat) {
    net.RemovePeer(1);
    net.Step(10);
    EXPECT_EQ(la->seen.back(), "left Bravo");
    EXPECT_EQ(ChatLines(ra).back(), "Bravo left.");
}

TEST_F(RoomRelayPeers, CallsThatClaimAnotherPlayersAuthorityAreDropped) {
    net.With(a, [&] {
        a.world->SetTimeScale(0.0f);
        engine::AudioListener::SetPause(true);
    });
    // Bravo is not the master: it cannot un-pause the room nor have the master's ground units collected.
    CallFrom(b, rb, "RPC_UnPauseGame");
    CallFrom(b, rb, "RPC_CollectChildren");
    EXPECT_EQ(a.world->timeScale(), 0.0f);
    EXPECT_TRUE(la->seen.size() == 1 && la->seen[0] == "joined Bravo");
    EXPECT_EQ(a.LogCount(engine::LogLevel::Warning, "RPC_UnPauseGame dropped: the sender is not the master"), 1);
    EXPECT_EQ(a.LogCount(engine::LogLevel::Warning, "RPC_CollectChildren dropped"), 1);
    // Nor report Alpha's ejection or crash.
    CallFrom(b, rb, "RPC_PlayerEjected", {engine::NetPlayerRef{a.client->localActor()}});
    CallFrom(b, rb, "RPC_ReportText", {std::string("Alpha crashed!")});
    EXPECT_EQ(ChatLines(ra), std::vector<std::string>{"Bravo joined."});
    EXPECT_EQ(a.LogCount(engine::LogLevel::Warning, "RPC_PlayerEjected dropped"), 1);
    EXPECT_EQ(a.LogCount(engine::LogLevel::Warning, "RPC_ReportText dropped"), 1);
    // The master can.
    net.With(a, [&] { ra->UnPauseGame(); });
    net.Step(10);
    net.With(b, [&] {
        EXPECT_EQ(b.world->timeScale(), 1.0f);
        EXPECT_FALSE(engine::AudioListener::pause());
    });
}

}  // namespace
}  // namespace sortie

using sortie::RelayListener;
SORTIE_REGISTER(RelayListener) {
    c.Method("remoteCatapultBlastDoor_Raise", &RelayListener::remoteCatapultBlastDoor_Raise);
    c.Method("REMOTE_CollectChildren", &RelayListener::REMOTE_CollectChildren);
    c.Method("OnPlayerJoined", &RelayListener::OnPlayerJoined);
    c.Method("OnPlayerLeft", &RelayListener::OnPlayerLeft);
}
