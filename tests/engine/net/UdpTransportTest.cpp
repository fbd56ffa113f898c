/*
 * Exercises the UDP host and transport through loopback sockets, with the room server, the clients
 * and any proxy all driven on the test's own thread. A test opens a host, adds peers that begin
 * connecting as they are built, and lets the fixture bring them into one room. Nothing moves
 * between pumps, so each expectation about another side waits on a condition with a time limit.
 * Time is real: the tests of timeouts last as long as the timeouts they measure, and their bounds
 * leave slack for scheduling.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomServer.h"
#include "tests/engine/net/UdpTestSupport.h"

namespace sortie::engine {
namespace {

using test::NetProbe;
using test::SocketPeer;
using test::SteadyClock;
using test::UdpProxy;

double Since(SteadyClock::time_point t) {
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

// A room server on a UDP port of this machine and clients in worlds of their own, all run on real time.
class UdpTransportTest : public ::testing::Test {
protected:
    // May be called again in a test: the new host takes the place of the old one over the same
    // RoomServer. The port is known only once Open has succeeded.
    void StartHost(UdpRoomHost::Settings settings = {}) {
        host = std::make_unique<UdpRoomHost>(server, settings);
        std::string error;
        ASSERT_TRUE(host->Open(&error)) << error;
        ASSERT_GT(host->port(), 0);
    }
    // Port 0 stands for the current host's port, so a host must exist by then; a proxy's or a
    // freed port is passed explicitly.
    UdpTransport::Settings Line(int port = 0) const {
        UdpTransport::Settings s;
        s.port = port ? port : host->port();
        return s;
    }
    // The reference stays good as more peers are added, since the vector holds pointers. A peer
    // must not move anyway: its log sink captures its address and its client keeps a pointer to
    // its recorder.
    SocketPeer& Add(const std::string& name, UdpTransport::Settings line) {
        peers.push_back(std::make_unique<SocketPeer>(name, line, content.folder()));
        return *peers.back();
    }
    std::vector<SocketPeer*> All() {
        std::vector<SocketPeer*> out;
        for (auto& p : peers)
            out.push_back(p.get());
        return out;
    }
    // Returns false when the time runs out first. The condition is tried before each round, so one
    // that already holds costs no step. Without a proxy the null pointer just skips its pump.
    bool Pump(const std::function<bool()>& done, double seconds) {
        return test::PumpUntil(*host, All(), done, seconds, proxy.get());
    }
    void PumpFor(double seconds) {
        Pump([] { return false; }, seconds);
    }
    // Every peer in room "R", the first creating it.
    void Room() {
        // Peers enter one at a time, so the first is the creator and the master, which the silent
        // client test relies on.
        ASSERT_TRUE(Pump([&] { return peers[0]->client->state() == NetClient::State::Connected; }, 6.0));
        peers[0]->client->CreateRoom("R");
        ASSERT_TRUE(Pump([&] { return peers[0]->client->inRoom(); }, 6.0));
        for (std::size_t i = 1; i < peers.size(); ++i) {
            SocketPeer& p = *peers[i];
            ASSERT_TRUE(Pump([&] { return p.client->state() == NetClient::State::Connected; }, 6.0));
            p.client->JoinRoom("R");
            ASSERT_TRUE(Pump([&] { return p.client->inRoom(); }, 6.0));
        }
        // A joiner may know it is in before the others hear of it, so the creator's count is
        // waited for as well.
        ASSERT_TRUE(
            Pump([&] { return peers[0]->client->room()->playerCount() == static_cast<int>(peers.size()); }, 3.0));
    }
    // All worlds share one thread and the current one is whichever was stepped last, so the peer's
    // own is made current before it instantiates.
    NetworkView* Make(SocketPeer& p) {
        GameObject* go = nullptr;
        p.With([&] { go = p.client->Instantiate("NetPlane", Vector3(0, 100, 0), Quaternion::identity()); });
        return go ? go->GetComponent<NetworkView>() : nullptr;
    }
    // Null until the object has reached this peer, which lets tests use it as a condition to wait
    // for.
    NetProbe* Copy(SocketPeer& p, int viewId) {
        NetworkView* v = p.client->FindView(viewId);
        return v ? v->GetComponent<NetProbe>() : nullptr;
    }

    test::NetContent content;
    RoomServer server;  // on the steady clock
    // Declared after the server and before the peers: members are destroyed in reverse, so the
    // peers go first and the host goes before the server it was built on.
    std::unique_ptr<UdpRoomHost> host;
    std::unique_ptr<UdpProxy> proxy;
    std::vector<std::unique_ptr<SocketPeer>> peers;
};

TEST_F(UdpTransportTest, TwoClientsMeetAndTalkOverUdp) {
    StartHost();
    SocketPeer& a = Add("A", Line());
    SocketPeer& b = Add("B", Line());
    Room();
    NetworkView* view = Make(a);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Pump([&] { return Copy(b, view->viewID) != nullptr; }, 3.0));
    for (int i = 1; i <= 20; ++i)
        view->RPC("RPC_Note", NetTarget::Others, std::to_string(i));
    NetProbe* copy = Copy(b, view->viewID);
    ASSERT_TRUE(Pump([&] { return copy->calls.size() >= 20 && copy->stream.size() >= 5; }, 5.0));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(copy->calls[static_cast<std::size_t>(i - 1)], std::to_string(i) + " from A");
    EXPECT_EQ(copy->stream.back().sender, a.client->localActor());
    EXPECT_NEAR(b.client->serverTime(), server.time(), 0.1);
    EXPECT_LT(b.client->ping(), 100);

    // Leaving to come back later is a leave: the room keeps no inactive players.
    b.client->LeaveRoom(true);
    ASSERT_TRUE(Pump([&] { return a.recorder.Has("PlayerLeft(B)"); }, 3.0));
    EXPECT_EQ(a.client->room()->playerCount(), 1);
}

TEST_F(UdpTransportTest, ConnectingToNoServerFailsAfterFiveSecondsAsUnreachable) {
    StartHost();
    const int freed = host->port();
    host->Close();  // nobody answers on that port now
    SocketPeer& lonely = Add("Lonely", Line(freed));
    EXPECT_DOUBLE_EQ(lonely.transport->settings().connectTimeout, 5.0);
    const auto start = SteadyClock::now();
    StartHost();  // another port: the host only serves the pump
    ASSERT_TRUE(Pump([&] { return lonely.recorder.Has("Disconnected(ServerUnreachable)"); }, 8.0));
    // The peer began connecting in Add, before start was read, so the lower bound sits a little
    // under the 5 s timeout.
    EXPECT_GE(Since(start), 4.8);
    EXPECT_LE(Since(start), 6.0);
    EXPECT_TRUE(lonely.recorder.Has("ConnectionFailed(ServerUnreachable)"));
    EXPECT_EQ(lonely.client->state(), NetClient::State::Disconnected);
}

TEST_F(UdpTransportTest, AServerThatFallsSilentEndsTheLineAsClosed) {
    StartHost();
    proxy = std::make_unique<UdpProxy>(host->port(), UdpProxy::Faults{});
    UdpTransport::Settings line = Line(proxy->port());
    line.silenceTimeout = 2.0;  // the rule, on a shorter clock
    SocketPeer& a = Add("A", line);
    Room();
    proxy->faults().blackHole = true;
    const auto start = SteadyClock::now();
    ASSERT_TRUE(Pump([&] { return a.recorder.Has("Disconnected(ServerClosed)"); }, 6.0));
    // The last datagram came through before start was read, so the silence is already slightly old
    // and the line may end in less than 2 s by this clock.
    EXPECT_GE(Since(start), 1.5);
    EXPECT_TRUE(a.recorder.Has("LeftRoom"));
    // The line had been up, so its end is a disconnect and not a failed connection, unlike with
    // the unreachable server.
    EXPECT_FALSE(a.recorder.Has("ConnectionFailed(ServerClosed)"));
    EXPECT_FALSE(a.client->inRoom());
}

// The rule at its real figure: a client that stops answering is dropped 10 s later, and the room moves on.
TEST_F(UdpTransportTest, AClientSilentForTenSecondsLeavesAndTheMasterRoleMoves) {
    StartHost();
    SocketPeer& a = Add("A", Line());
    SocketPeer& b = Add("B", Line());
    Room();
    ASSERT_TRUE(a.client->isMasterClient());
    // A's world is no longer stepped but its socket stays open, so the host has only the silence
    // to go by.
    a.frozen = true;
    const auto start = SteadyClock::now();
    ASSERT_TRUE(Pump([&] { return b.recorder.Has("MasterSwitched(B)"); }, 14.0));
    EXPECT_GE(Since(start), 9.5);
    EXPECT_LE(Since(start), 12.0);
    EXPECT_TRUE(b.recorder.Has("PlayerLeft(A)"));
    EXPECT_TRUE(b.client->isMasterClient());
    EXPECT_EQ(b.client->room()->playerCount(), 1);
    EXPECT_EQ(host->stats().clients, 1);
}

TEST_F(UdpTransportTest, AShutdownGivesServerClosed) {
    StartHost();
    SocketPeer& a = Add("A", Line());
    SocketPeer& b = Add("B", Line());
    Room();
    host->Close();
    StartHost();  // the pump's
    // The short limit makes the closing host's notice end the lines, not the clients' silence
    // timeout.
    ASSERT_TRUE(Pump(
        [&] { return a.recorder.Has("Disconnected(ServerClosed)") && b.recorder.Has("Disconnected(ServerClosed)"); },
        2.0));
    EXPECT_TRUE(a.recorder.Has("LeftRoom"));
    EXPECT_TRUE(b.recorder.Has("LeftRoom"));
}

TEST_F(UdpTransportTest, ThroughALossyProxyEveryCallArrivesOnceAndInOrder) {
    StartHost();
    // A tenth is lost each way and the rest take 70 to 130 ms, so datagrams sent close together
    // can swap. A to B crosses the proxy twice: 0.9 * 0.9 = 0.81 of single sends survive.
    proxy = std::make_unique<UdpProxy>(host->port(), UdpProxy::Faults{0.10, 0.100, 0.030, false});
    SocketPeer& a = Add("A", Line(proxy->port()));
    SocketPeer& b = Add("B", Line(proxy->port()));
    Room();
    NetworkView* view = Make(a);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Pump([&] { return Copy(b, view->viewID) != nullptr; }, 5.0));
    NetProbe* copy = Copy(b, view->viewID);
    // 300 calls, a few each frame for a few seconds, while the view streams.
    int sent = 0;
    // The condition is also the sender: it runs once a round and sends up to three calls, so 300
    // calls take 100 rounds.
    ASSERT_TRUE(Pump(
        [&] {
            for (int k = 0; k < 3 && sent < 300; ++k)
                view->RPC("RPC_Note", NetTarget::Others, std::to_string(++sent));
            return copy->calls.size() >= 300;
        },
        30.0));
    // Leaves time for late resends to land, so that a call delivered twice would break the exact
    // count below.
    PumpFor(3.0);
    ASSERT_EQ(copy->calls.size(), 300u);
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(copy->calls[static_cast<std::size_t>(i - 1)], std::to_string(i) + " from A") << i;
    // Without a loss the run would prove nothing about resending.
    EXPECT_GT(proxy->lost(), 0);
    // Stream records are sequenced: some are lost, none comes after a newer one, and most get through.
    ASSERT_GT(copy->stream.size(), 10u);
    for (std::size_t i = 1; i < copy->stream.size(); ++i)
        EXPECT_GT(copy->stream[i].value, copy->stream[i - 1].value);
    // Values number the records: first 3 and last 102 make 100 written, of which at least 70 must
    // have arrived. The bound lies under the 0.81 expected from loss alone, as overtaken records
    // are dropped too.
    const int written = copy->stream.back().value - copy->stream.front().value + 1;
    EXPECT_GE(static_cast<double>(copy->stream.size()), 0.7 * written);
}

TEST_F(UdpTransportTest, PacketsOverSixtyFourKilobytesAreRefusedAndCounted) {
    StartHost();
    UdpTransport::Settings faulty = Line();
    faulty.maxPacketBytes = 4 * protocol::kMaxSocketPacketBytes;  // plays a client that does not keep the limit
    SocketPeer& a = Add("A", faulty);
    SocketPeer& b = Add("B", Line());
    Room();
    // The value alone fills the limit, so the packet around it is over. B's transport refuses it
    // before sending, while A's raised limit lets it out for the host to refuse; hence one count
    // on each side below.
    const std::string big(protocol::kMaxSocketPacketBytes, 'x');
    // A refused packet goes whole: the big write leaves alone before anything else is sent.
    a.client->room()->SetCustomProperties({{"big", big}});
    b.client->room()->SetCustomProperties({{"big", big}});
    a.client->SendOutgoingCommands();
    PumpFor(0.5);
    NetworkView* view = Make(a);
    ASSERT_TRUE(Pump([&] { return view && Copy(b, view->viewID) != nullptr; }, 3.0));
    view->RPC("RPC_Note", NetTarget::Others, "after");
    ASSERT_TRUE(Pump([&] { return !Copy(b, view->viewID)->calls.empty(); }, 3.0));
    EXPECT_EQ(host->stats().oversizePackets, 1);
    EXPECT_EQ(b.transport->refusedPackets(), 1);
    EXPECT_FALSE(a.client->room()->customProperties().Has("big"));
    EXPECT_EQ(Copy(b, view->viewID)->calls.front(), "after from A");
}

TEST_F(UdpTransportTest, TheBandwidthCapShedsStreamsBeforeCalls) {
    UdpRoomHost::Settings capped;
    capped.bandwidthCap = 2000;  // bytes a second to each client
    StartHost(capped);
    SocketPeer& a = Add("A", Line());
    SocketPeer& b = Add("B", Line());
    Room();
    a.client->serializationRate = 20;
    // Twenty views at 20 records a second make 400 records against 2000 bytes, or 5 bytes each, so
    // the streams cannot all fit.
    std::vector<NetworkView*> views;
    for (int i = 0; i < 20; ++i)
        views.push_back(Make(a));
    // The last view made is waited for; with creations arriving in order, the first view's copy is
    // there too.
    ASSERT_TRUE(Pump([&] { return Copy(b, views.back()->viewID) != nullptr; }, 5.0));
    NetProbe* copy = Copy(b, views.front()->viewID);
    for (int i = 1; i <= 100; ++i)
        views.front()->RPC("RPC_Note", NetTarget::Others, std::to_string(i));
    ASSERT_TRUE(Pump([&] { return copy->calls.size() >= 100; }, 10.0));
    PumpFor(2.0);
    EXPECT_EQ(copy->calls.size(), 100u);
    EXPECT_EQ(copy->calls.back(), "100 from A");
    EXPECT_GT(host->stats().shedStreams, 0);
    // About 20 records a second were written for each view; the cap let through far fewer.
    EXPECT_LT(copy->stream.size(), copy->stream.empty() ? 1u : static_cast<std::size_t>(copy->stream.back().value));
}

}  // namespace
}  // namespace sortie::engine
