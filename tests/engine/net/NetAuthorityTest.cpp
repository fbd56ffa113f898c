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
