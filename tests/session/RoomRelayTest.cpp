#include <gtest/gtest.h>

#include "engine/net/NetHarness.h"
#include "game/session/RoomManagerNET.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

// A catapult that keeps what reached it, and a chat that keeps its lines.
class RelayListener : public engine::Component {
public:
    std::vector<std::string> seen;
    void remoteCatapultBlastDoor_Raise(int n) { seen.push_back("raise " + std::to_string(n)); }
    void AddMessage(std::string line) { seen.push_back(line); }
};

RoomManagerNET* MakeRelay(engine::World& w, RelayListener*& listener) {
    engine::GameObject* env = w.CreateGameObject("FlightEnvironment", nullptr, false);
    env->tag = "FlightEnvironment";
    env->AddComponent<engine::NetworkView>()->viewID = 11;
    auto* relay = env->AddComponent<RoomManagerNET>();
    listener = env->AddComponent<RelayListener>();
    relay->chatQuor = env;
    env->SetActive(true);
    return relay;
}

class RoomRelayTest : public sessiontest::OfflineSessionTest {};

TEST_F(RoomRelayTest, OfflineCarrierEventsActAtOnceAndNoticesStayQuiet) {
    EnterRoom();
    RelayListener* listener = nullptr;
    RoomManagerNET* relay = MakeRelay(world, listener);
    relay->CatapultBlastDoor_Raise(2);
    EXPECT_EQ(listener->seen, std::vector<std::string>{"raise 2"});
    relay->PlayerEjected();
    Step(5);
    EXPECT_EQ(listener->seen.size(), 1u);
}

TEST(RoomRelayPeers, OnlineEventsComeBackThroughTheRoom) {
    engine::NetHarness net;
    auto& a = net.AddPeer("Alpha");
    auto& b = net.AddPeer("Bravo");
    net.Step(5);
    net.With(a, [&] { a.client->CreateRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
    RelayListener *la = nullptr, *lb = nullptr;
    RoomManagerNET* ra = nullptr;
    net.With(a, [&] { ra = MakeRelay(*a.world, la); });
    net.With(b, [&] { MakeRelay(*b.world, lb); });
    net.With(b, [&] { b.client->JoinRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return b.client->inRoom() && a.client->room()->playerCount() == 2; }));
    net.Step(5);
    EXPECT_EQ(la->seen, std::vector<std::string>{"Bravo joined."});
    la->seen.clear();
    net.With(a, [&] { ra->CatapultBlastDoor_Raise(1); });
    EXPECT_TRUE(la->seen.empty());  // the sender's own catapult waits for the call to come back
    net.With(a, [&] { ra->PlayerEjected(); });
    net.Step(10);
    EXPECT_EQ(la->seen, (std::vector<std::string>{"raise 1", "Alpha ejected!"}));
    EXPECT_EQ(lb->seen, (std::vector<std::string>{"raise 1", "Alpha ejected!"}));
}

}  // namespace
}  // namespace sortie

using sortie::RelayListener;
SORTIE_REGISTER(RelayListener) {
    c.Method("remoteCatapultBlastDoor_Raise", &RelayListener::remoteCatapultBlastDoor_Raise);
    c.Method("AddMessage", &RelayListener::AddMessage);
}
