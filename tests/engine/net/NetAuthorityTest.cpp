#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "engine/core/GameObject.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::NetProbe;
using test::RawPeer;
using Peer = NetHarness::Peer;

// Scripted peers of one server. The test's own world stays current between frames, so what the server logs for a
// raw peer (sent outside any peer's frame) lands in the fixture's log; a scripted peer's faults land in its own.
class NetAuthorityTest : public test::EngineTest {
protected:
    NetAuthorityTest() : harness(content.folder()) {}

    // Peers P1..Pn in room "Battle", P1 creating it (and master).
    void Room(int n, const NetRoomOptions& options = {}) {
        for (int i = 0; i < n; ++i)
            harness.AddPeer("P" + std::to_string(i + 1));
        harness.Step();
        ASSERT_TRUE(client(0).CreateRoom("Battle", options));
        ASSERT_TRUE(harness.RunUntil([&] { return client(0).inRoom(); }));
        for (int i = 1; i < n; ++i) {
            ASSERT_TRUE(client(i).JoinRoom("Battle"));
            ASSERT_TRUE(harness.RunUntil([&] { return client(i).inRoom(); }));
        }
        harness.RunFor(0.2);
    }
    NetClient& client(int i) { return *harness.peer(static_cast<std::size_t>(i)).client; }
    const Peer& peer(int i) { return harness.peer(static_cast<std::size_t>(i)); }
    NetworkView* Make(int i, bool roomObject = false) {
        GameObject* go = nullptr;
        harness.With(harness.peer(static_cast<std::size_t>(i)), [&] {
            go = roomObject ? client(i).InstantiateRoomObject("NetPlane", Vector3(0, 100, 0), Quaternion::identity())
                            : client(i).Instantiate("NetPlane", Vector3(0, 100, 0), Quaternion::identity());
        });
        return go ? go->GetComponent<NetworkView>() : nullptr;
    }

    test::NetContent content;
    NetHarness harness;
};

// The master writes every table and a player its own; anyone else only the keys the room shares with its members.
// Refused keys reach nobody, and the writer's fault is logged once however often it repeats it.
TEST_F(NetAuthorityTest, PropertiesAreWrittenByTheirOwnerOrTheMasterOrAsSharedKeys) {
    NetRoomOptions options;
    options.memberRoomKeys = {"Airbase_North"};
    options.memberPlayerKeys = {"AIR_KILL"};
    Room(3, options);
    struct Case {
        int writer;  // peer index
        int table;   // actor whose table is written; 0 for the room's
        const char* key;
        int value;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, "Timer", 600, true},            // the master, the room
        {1, 0, "Timer", 598, false},           // a member, a key only the master writes
        {1, 0, "Airbase_North", 3, true},      // a member, a shared room key
        {1, 2, "assigned_team_id", 2, true},   // a player, its own table
        {1, 3, "assigned_team_id", 1, false},  // a player, another's table
        {0, 3, "assigned_team_id", 2, true},   // the master, another's table
        {1, 3, "AIR_KILL", 1, true},           // a player, a shared key of another's table
        {2, 1, "SCORE", 5, false},             // a player, the master's own table
        {2, 0, "TEAM1_COUNT", 4, false},       // another member, a key only the master writes
    };
    for (const Case& c : cases) {
        const NetProperties write{{c.key, c.value}};
        harness.With(harness.peer(static_cast<std::size_t>(c.writer)), [&] {
            if (c.table == 0) {
                client(c.writer).room()->SetCustomProperties(write);
            } else {
                client(c.writer).FindPlayer(c.table)->SetCustomProperties(write);
            }
        });
        harness.RunFor(0.2);
        for (int i = 0; i < 3; ++i) {
            const NetProperties& seen =
                c.table == 0 ? client(i).room()->customProperties() : client(i).FindPlayer(c.table)->customProperties();
            EXPECT_EQ(seen.Get<int>(c.key) == c.value, c.accepted)
                << "P" << c.writer + 1 << " writes " << c.key << " of " << c.table << ", seen by P" << i + 1;
        }
    }
    EXPECT_EQ(peer(1).LogCount(LogLevel::Warning, "dropped room properties that only the master writes"), 1);
    EXPECT_EQ(peer(1).LogCount(LogLevel::Warning, "dropped properties of another player"), 1);
    EXPECT_EQ(peer(2).LogCount(LogLevel::Warning, "properties of another player from connection 3 (actor 3): 'SCORE'"),
              1);
    EXPECT_EQ(peer(0).LogCount(LogLevel::Warning), 0);

    // Repeating a refused write adds no log line; each is still counted.
    const int before = harness.server().droppedPackets();
    for (int i = 0; i < 5; ++i) {
        client(1).room()->SetCustomProperties({{"Timer", 500 + i}});
        client(1).SendOutgoingCommands();
    }
    EXPECT_EQ(harness.server().droppedPackets(), before + 5);
    harness.RunFor(0.2);
    EXPECT_EQ(peer(1).LogCount(LogLevel::Warning, "only the master writes") +
                  log.Count(LogLevel::Warning, "only the master writes"),
              1);
    EXPECT_EQ(client(2).room()->customProperties().Get<int>("Timer"), 600);

    // A member that sends back its whole cached table repeats keys it does not own: unchanged, they are no write.
    NetProperties whole = client(2).room()->customProperties();
    whole.Set("Airbase_North", 4);
    ASSERT_EQ(whole.keys(), (std::vector<std::string>{"Timer", "Airbase_North"}));
    const int dropped = harness.server().droppedPackets();
    client(2).room()->SetCustomProperties(whole);
    harness.RunFor(0.2);
    EXPECT_EQ(client(0).room()->customProperties().Get<int>("Airbase_North"), 4);
    EXPECT_EQ(client(0).room()->customProperties().Get<int>("Timer"), 600);
    EXPECT_EQ(harness.server().droppedPackets(), dropped);
}

// Keys that become known after the room is made (a mission's spawn locations) are shared by the master alone.
TEST_F(NetAuthorityTest, TheMasterSharesKeysLearnedAfterCreation) {
    Room(2);
    auto write = [&](const char* key, int value) {
        client(1).room()->SetCustomProperties({{key, value}});
        harness.RunFor(0.2);
        return client(0).room()->customProperties().Get<int>(key) == value;
    };
    EXPECT_FALSE(write("Airbase_South", 1));
    client(1).room()->ShareKeys({"Airbase_South"});
    harness.RunFor(0.2);
    EXPECT_EQ(peer(1).LogCount(LogLevel::Warning, "dropped shared keys from a client that is not master"), 1);
    EXPECT_FALSE(write("Airbase_South", 2));

    client(0).room()->ShareKeys({"Airbase_South"}, {"GND_KILL"});
    harness.RunFor(0.2);
    EXPECT_TRUE(write("Airbase_South", 3));
    client(1).FindPlayer(1)->SetCustomProperties({{"GND_KILL", 1}});
    harness.RunFor(0.2);
    EXPECT_EQ(client(0).localPlayer()->customProperties().Get<int>("GND_KILL"), 1);
    EXPECT_FALSE(write("Airbase_West", 1)) << "only the keys shared";
}

// Any member opens the room (each spawn does); only the master closes or hides it.
TEST_F(NetAuthorityTest, OnlyTheMasterClosesOrHidesTheRoom) {
    Room(2);
    struct Case {
        int writer;
        bool visibleFlag;  // else the open flag
        bool value;
        bool accepted;
    };
    const Case cases[] = {
        {1, false, false, false}, {1, true, false, false}, {0, false, false, true},
        {1, false, true, true},   {0, true, false, true},  {1, true, true, false},
    };
    bool open = true, visible = true;
    for (const Case& c : cases) {
        const NetRoom* room = client(c.writer).room();
        c.visibleFlag ? room->SetVisible(c.value) : room->SetOpen(c.value);
        harness.RunFor(0.2);
        if (c.accepted) (c.visibleFlag ? visible : open) = c.value;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(client(i).room()->isOpen(), open) << "P" << c.writer + 1 << " sets " << c.value << ", P" << i + 1;
            EXPECT_EQ(client(i).room()->isVisible(), visible);
        }
    }
    EXPECT_EQ(peer(1).LogCount(LogLevel::Warning, "dropped a room close or hide from a client that is not master"), 1);
}

// A view's state comes only from the client that controls it: its owner, or the master for the room's views.
// Records for other views are dropped from the packet, the rest delivered with the true sender.
TEST_F(NetAuthorityTest, StreamsComeOnlyFromTheViewsController) {
    Room(2);
    NetworkView* plane = Make(0);
    NetworkView* roomUnit = Make(0, true);
    ASSERT_TRUE(plane && roomUnit);
    const int planeId = plane->viewID, unitId = roomUnit->viewID;
    RawPeer forger(harness.server(), "Forger");
    RawPeer eye(harness.server(), "Eye");
    const int forgerActor = forger.Join("Battle");
    ASSERT_EQ(forgerActor, 3);
    ASSERT_EQ(eye.Join("Battle"), 4);
    const int ownId = forgerActor * protocol::kViewIdsPerActor + 1;
    harness.RunFor(0.5);

    const int before = harness.server().droppedPackets();
    for (int i = 0; i < 10; ++i) {
        forger.Send(
            protocol::Stream{0.0, {protocol::StreamEntry{planeId, 0, {{999}}}, protocol::StreamEntry{unitId, 0, {{999}}},
                              protocol::StreamEntry{ownId, 0, {{5}}}}});
    }
    harness.RunFor(0.5);
    EXPECT_EQ(harness.server().droppedPackets(), before + 10);
    EXPECT_EQ(log.Count(LogLevel::Warning, "stream records for views the client does not control"), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("(actor 3): view " + std::to_string(planeId) + " and 1 more"));

    int fromForger = 0, fromMaster = 0;
    for (const auto& s : eye.Got<protocol::StreamDelivered>()) {
        for (const auto& e : s.entries) {
            if (s.sender == forgerActor) {
                ++fromForger;
                EXPECT_EQ(e.viewId, ownId);
            } else {
                EXPECT_EQ(s.sender, 1);
                EXPECT_TRUE(e.viewId == planeId || e.viewId == unitId) << e.viewId;
                ++fromMaster;
            }
        }
    }
    EXPECT_EQ(fromForger, 10);
    EXPECT_GT(fromMaster, 0);
    for (const auto& r : client(1).FindView(planeId)->GetComponent<NetProbe>()->stream)
        EXPECT_EQ(r.sender, 1) << "value " << r.value;

    // The room's views follow the master role.
    client(0).LeaveRoom();
    harness.RunFor(0.2);
    ASSERT_TRUE(client(1).isMasterClient());
    eye.received.clear();
    harness.RunFor(0.5);
    bool unitFromNewMaster = false;
    for (const auto& s : eye.Got<protocol::StreamDelivered>())
        for (const auto& e : s.entries)
            unitFromNewMaster |= s.sender == 2 && e.viewId == unitId;
    EXPECT_TRUE(unitFromNewMaster);
    EXPECT_EQ(peer(1).LogCount(LogLevel::Warning), 0);
}

// A receiver learns who really sent a call, whatever the arguments claim: the server stamps each call with its
// connection's actor. Handlers that act only for a view's owner rely on it.
TEST_F(NetAuthorityTest, CallsCarryTheirTrueSender) {
    Room(3);
    NetworkView* plane = Make(0);
    ASSERT_NE(plane, nullptr);
    const int id = plane->viewID;
    RawPeer forger(harness.server(), "Forger");
    ASSERT_EQ(forger.Join("Battle"), 4);
    harness.RunFor(0.3);

    forger.Send(protocol::Call{id, "RPC_Claim", protocol::Target::Others, 0, 0, {NetPlayerRef{1}}});
    forger.Send(protocol::Call{id, "RPC_Claim", protocol::Target::Player, 1, 0, {NetPlayerRef{2}}});
    harness.With(harness.peer(1),
                 [&] { client(1).FindView(id)->RPC("RPC_Claim", NetTarget::Others, client(1).FindPlayer(3)); });
    harness.RunFor(0.3);
    const auto calls = [&](int i) { return client(i).FindView(id)->GetComponent<NetProbe>()->calls; };
    EXPECT_EQ(calls(0), (std::vector<std::string>{"claims P1, sent by Forger", "claims P2, sent by Forger",
                                                  "claims P3, sent by P2"}));
    EXPECT_EQ(calls(1), (std::vector<std::string>{"claims P1, sent by Forger"}));
    EXPECT_EQ(calls(2), (std::vector<std::string>{"claims P1, sent by Forger", "claims P3, sent by P2"}));
}

// An object is created only when its views lie in its owner's block of ids, its position is finite and its
// rotation is not zero. Ids near the top of the int range once overflowed the server's overlap test.
TEST_F(NetAuthorityTest, ObjectsWithIdsOrPosesOutOfBoundsAreRefused) {
    RoomServer server([] { return 0.0; });
    RawPeer master(server, "Master");
    master.Send(protocol::CreateRoom{"R", {}});
    protocol::ObjectRecord unit;  // an object to test new ones against
    unit.viewId = 1;
    unit.prefab = "NetPlane";
    unit.rotation = Quaternion::identity();
    master.Send(protocol::Instantiate{unit});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(protocol::ObjectRecord&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"view id near the int limit", [](auto& o) { o.viewId = INT_MAX - 1, o.viewCount = 5; }, "outside the owner's"},
        {"view count near the int limit", [](auto& o) { o.viewCount = INT_MAX; }, "a view count of 2147483647"},
        {"no views", [](auto& o) { o.viewCount = 0; }, "a view count of 0"},
        {"a negative count", [](auto& o) { o.viewCount = -3; }, "a view count of -3"},
        {"another actor's block", [](auto& o) { o.viewId = 1001; }, "outside the owner's block"},
        {"across the block's end", [](auto& o) { o.viewId += 997, o.viewCount = 3; }, "outside the owner's block"},
        {"no content name", [](auto& o) { o.prefab.clear(); }, "no content name"},
        {"a position that is not a number", [nan](auto& o) { o.position.y = nan; }, "position that is not finite"},
        {"an infinite position", [inf](auto& o) { o.position.x = -inf; }, "position that is not finite"},
        {"a zero rotation", [](auto& o) { o.rotation = Quaternion(0, 0, 0, 0); }, "a zero rotation"},
        {"a rotation that is not a number", [nan](auto& o) { o.rotation.w = nan; }, "rotation that is not finite"},
        {"an object for another player", [](auto& o) { o.owner = 1, o.viewId = 1001; }, "for another player"},
        {"a room object from a member", [](auto& o) { o.owner = 0, o.viewId = 1; }, "not master"},
    };
    for (const Case& c : cases) {
        RawPeer member(server, c.what);  // each its own connection, so each fault is logged
        const int actor = member.Join("R");
        ASSERT_GT(actor, 0);
        protocol::ObjectRecord o;
        o.owner = actor;
        o.viewId = actor * protocol::kViewIdsPerActor + 1;
        o.prefab = "NetPlane";
        o.position = Vector3(0, 100, 0);
        o.rotation = Quaternion::identity();
        c.change(o);
        log.Clear();
        member.Send(protocol::Instantiate{o});
        EXPECT_TRUE(master.Got<protocol::ObjectCreated>().empty()) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning, c.error), 1) << c.what << ": " << log.Dump();
    }

    // Sound objects are kept, and only ids that no other object holds are given out.
    RawPeer member(server, "Builder");
    const int actor = member.Join("R");
    const int base = actor * protocol::kViewIdsPerActor;
    for (auto [first, count, taken] : {std::tuple{base + 1, 3, false},
                                       {base + 3, 1, true},
                                       {base + 4, 2, false},
                                       {base + 5, 1, true},
                                       {base + 999 - 2, 3, false}}) {
        protocol::ObjectRecord o;
        o.owner = actor;
        o.viewId = first;
        o.viewCount = count;
        o.prefab = "NetPlane";
        o.rotation = Quaternion::identity();
        member.Send(protocol::Instantiate{o});
        const auto created = master.Got<protocol::ObjectCreated>();
        const bool made = !created.empty() && created.back().object.viewId == first;
        EXPECT_EQ(made, !taken) << first << " x" << count;
    }
    EXPECT_EQ(master.Got<protocol::ObjectCreated>().size(), 3u);
}

}  // namespace
}  // namespace sortie::engine
