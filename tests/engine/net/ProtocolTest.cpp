#include "engine/net/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/net/RoomServer.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using namespace protocol;

// n properties "p0".."p<n-1>", each an int: the smallest entries a table can have.
NetProperties ManyProperties(std::size_t n) {
    NetProperties p;
    for (std::size_t i = 0; i < n; ++i)
        p.Set("p" + std::to_string(i), static_cast<int>(i));
    return p;
}

// The packet that once cost seconds of decoding: about 640 KB of tiny properties in one write.
Bytes PropertyFlood() {
    return Encode(ClientMessage(SetProperties{0, ManyProperties(56000)}));
}

TEST(ProtocolTest, EveryValueKindSurvivesTheRoundTrip) {
    NetValue::Array args{NetValue(),
                         true,
                         -7,
                         2.5f,
                         1e300,
                         "text with \0 inside",
                         Vector2(1, -2),
                         Vector3(3, 4, 5),
                         Quaternion(0, 0.7071068f, 0, 0.7071068f),
                         NetPlayerRef{4},
                         NetValue::Array{1, NetValue::Array{"nested"}}};
    Call call{1001, "RPC_SlowUpdate", Target::Player, 3, 5, args};
    auto decoded = DecodeClient(Encode(ClientMessage(call)));
    ASSERT_TRUE(decoded);
    const Call& back = std::get<Call>(*decoded);
    EXPECT_EQ(back.viewId, 1001);
    EXPECT_EQ(back.method, "RPC_SlowUpdate");
    EXPECT_EQ(back.target, Target::Player);
    EXPECT_EQ(back.targetActor, 3);
    EXPECT_EQ(back.group, 5);
    ASSERT_EQ(back.args.size(), args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(back.args[i], args[i]) << args[i].Describe();
}

// The size a message's packet would have, counted without writing it, is the size of the packet written: for every
// kind of request, every kind of value, counts and numbers on either side of a byte of their length, nested arrays
// and long texts.
TEST(ProtocolTest, ACountedSizeIsTheSizeOfThePacket) {
    const NetValue::Array values{NetValue(),
                                 false,
                                 -7,
                                 INT_MIN,
                                 2.5f,
                                 1e300,
                                 "text with \0 inside",
                                 std::string(300, 't'),
                                 Vector2(1, -2),
                                 Vector3(3, 4, 5),
                                 Quaternion(0, 0.7071068f, 0, 0.7071068f),
                                 NetPlayerRef{4},
                                 NetValue::Array{1, NetValue::Array{"nested", NetValue::Array(130, 2)}}};
    RoomOptions options;
    options.maxPlayers = 8;
    options.customProperties = ManyProperties(3);
    options.lobbyProperties = {"p1"};
    options.memberRoomKeys = {"p2"};
    const std::pair<const char*, ClientMessage> cases[] = {
        {"hello", Hello{"1.0", "Nick", std::string(200, 'u')}},
        {"join the lobby", JoinLobby{}},
        {"create a room", CreateRoom{"Room", options}},
        {"join or create", JoinRoom{"Room", "secret", true, options}},
        {"properties", SetProperties{3, ManyProperties(200)}},
        {"an object",
         protocol::Instantiate{{1001, 2, 1, 1, "NetPlane", Vector3(1, 2, 3), Quaternion::identity(), 16383, values}}},
        {"a call", Call{127, "RPC_Note", Target::Player, 128, -64, values}},
        {"a call with numbers past a byte", Call{16384, "RPC_Note", Target::All, -65, 2097152, {}}},
        {"a stream", Stream{4.0, {StreamEntry{1001, 0, {{1, 2}, {"t"}, {}}}, StreamEntry{2001, -1, {values, values}}}}},
        {"an empty stream", Stream{}},
        {"groups", ChangeGroups{{1, 2, 300}, {-5}}},
        {"a ping", Ping{12.5}},
    };
    for (const auto& [what, message] : cases)
        EXPECT_EQ(EncodedSize(message), Encode(message).size()) << what;
}

TEST(ProtocolTest, RoomSnapshotKeepsPropertyOrder) {
    RoomJoined joined;
    joined.name = "Battle";
    joined.properties = {{"Z", 1}, {"A", "two"}, {"M", Vector3(1, 2, 3)}};
    joined.players.push_back({2, "Viper", "u-2", {{"assigned_team_id", 1}}});
    ObjectRecord o;
    o.viewId = 2001;
    o.viewCount = 2;
    o.owner = 2;
    o.prefab = "F15C_player_network";
    o.data = {Vector3(1, 0, 0), 1};
    joined.objects.push_back(o);
    auto decoded = DecodeServer(Encode(ServerMessage(joined)));
    ASSERT_TRUE(decoded);
    const RoomJoined& back = std::get<RoomJoined>(*decoded);
    EXPECT_EQ(back.properties.keys(), (std::vector<std::string>{"Z", "A", "M"}));
    EXPECT_EQ(back.players.at(0).nickname, "Viper");
    EXPECT_EQ(back.objects.at(0).prefab, "F15C_player_network");
    EXPECT_EQ(back.objects.at(0).data, o.data);
}

TEST(ProtocolTest, DamagedPacketsAreRefusedNotReadPast) {
    Bytes good = Encode(ClientMessage(Call{1001, "RPC_Note", Target::All, 0, 0, {"hello", 3}}));
    std::string error;
    // Every truncation fails cleanly.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(DecodeClient(cut, &error)) << n;
    }
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    Bytes extra = good;
    extra.push_back(0);
    Bytes badKind = good;
    badKind[1] = 200;
    Bytes badVersion = good;
    badVersion[0] = 9;
    // The first list of ids claims 2^32 - 1 of them in a packet of a few bytes; then a count that runs on past
    // 32 bits.
    Bytes hugeCount = Encode(ClientMessage(ChangeGroups{{}, {}}));
    ASSERT_EQ(hugeCount.size(), 4u);
    hugeCount.erase(hugeCount.begin() + 2);
    hugeCount.insert(hugeCount.begin() + 2, {0xff, 0xff, 0xff, 0xff, 0x0f});
    Bytes longNumber = hugeCount;
    longNumber[6] = 0x1f;
    const Case cases[] = {
        {"extra", extra, "extra bytes"},
        {"kind", badKind, "unknown message kind"},
        {"version", badVersion, "protocol version"},
        {"count", hugeCount, "larger than the packet"},
        {"number", longNumber, "number too long"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeClient(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// Each limit is checked before the work it bounds: the flood by its size, a table by its count, a value by its
// length, so no packet costs more than reading it once.
TEST(ProtocolTest, PacketsBeyondALimitAreRefused) {
    Bytes twice = Encode(ClientMessage(SetProperties{0, {{"k1", 1}, {"k2", 2}}}));
    auto at = std::search(twice.begin(), twice.end(), std::begin("k2"), std::begin("k2") + 2);
    ASSERT_NE(at, twice.end());
    at[1] = '1';
    NetValue::Array nulls(70000);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"flood of properties", PropertyFlood(), "larger than the limit"},
        {"one property too many", Encode(ClientMessage(SetProperties{0, ManyProperties(kMaxProperties + 1)})),
         "more than the limit"},
        {"a key twice", twice, "'k1' twice in one table"},
        {"long key", Encode(ClientMessage(SetProperties{0, {{std::string(kMaxKeyBytes + 1, 'k'), 1}}})),
         "property key of 257 bytes"},
        {"long text value", Encode(ClientMessage(SetProperties{0, {{"k", std::string(kMaxValueBytes, 'x')}}})),
         "text value of 65536 bytes"},
        {"long value in parts",
         Encode(ClientMessage(Call{1001,
                                   "RPC_Note",
                                   Target::All,
                                   0,
                                   0,
                                   {NetValue::Array{std::string(40000, 'a'), std::string(40000, 'b')}}})),
         "longer than the limit"},
        {"long array", Encode(ClientMessage(Call{1001, "RPC_Note", Target::All, 0, 0, {nulls}})),
         "array of 70000 items is too long"},
        {"long nickname", Encode(ClientMessage(Hello{"1.0", std::string(kMaxValueBytes + 1, 'n'), "u"})),
         "text of 65537 bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeClient(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// What fits the limits exactly is read back whole: a table of the most keys, each of the longest key length.
TEST(ProtocolTest, ATableAtTheLimitsSurvivesTheRoundTrip) {
    NetProperties full;
    for (std::size_t i = 0; i < kMaxProperties; ++i) {
        std::string key = std::to_string(i);
        full.Set(key + std::string(kMaxKeyBytes - key.size(), '.'), std::string(600, 'v'));
    }
    NetValue::Array longest{std::string(kMaxValueBytes - 10, 'x')};  // 5 bytes of array, 5 of text header
    Bytes table = Encode(ClientMessage(SetProperties{0, full}));
    Bytes value = Encode(ClientMessage(Call{1001, "RPC_Note", Target::All, 0, 0, {longest}}));
    ASSERT_LE(table.size(), kMaxClientPacketBytes);
    std::string error;
    auto back = DecodeClient(table, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(std::get<SetProperties>(*back).properties, full);
    auto call = DecodeClient(value, &error);
    ASSERT_TRUE(call) << error;
    EXPECT_EQ(std::get<Call>(*call).args.at(0), NetValue(longest));
}

// Tables keep their key order and answer lookups alike below and above the size where lookups go by hash.
TEST(NetPropertiesTest, OrderAndLookupsHoldAtEverySize) {
    for (int n : {3, 15, 16, 17, 40}) {
        SCOPED_TRACE(n);
        auto key = [](int i) { return "k" + std::to_string(i); };
        NetProperties p;
        for (int i = 0; i < n; ++i)
            p.Set(key(i), i);
        p.Set(key(1), 101);  // keeps its place
        NetProperties change;
        for (int i = 0; i < n; i += 3)
            change.Set(key(i), NetValue());  // removes
        change.Set("new", -1);
        change.Set(key(2), 102);
        p.Merge(change);
        std::vector<std::string> expected;
        for (int i = 0; i < n; ++i)
            if (i % 3 != 0) expected.push_back(key(i));
        expected.push_back("new");
        EXPECT_EQ(p.keys(), expected);
        for (int i = 0; i < n; ++i) {
            const int want = i == 1 ? 101 : i == 2 ? 102 : i;
            EXPECT_EQ(p.Get<int>(key(i)), i % 3 == 0 ? std::nullopt : std::optional<int>(want)) << key(i);
        }
        EXPECT_TRUE(p.Remove(key(1)));
        EXPECT_FALSE(p.Has(key(1)));
        p.Set(key(1), 7);  // a key set again after removal goes to the end
        EXPECT_EQ(p.keys().back(), key(1));
        EXPECT_EQ(p.Get<int>("new"), -1);
        EXPECT_EQ(p.size(), expected.size());
    }
}

class RoomServerTest : public test::EngineTest {};

// A peer that repeats one bad packet is logged once, not once per packet; every refusal is still counted, and
// another peer or another kind of fault gets its own line.
TEST_F(RoomServerTest, AFloodOfOneBadPacketIsLoggedOncePerPeer) {
    RoomServer server([] { return 0.0; });
    test::RawPeer a(server, "A");
    test::RawPeer b(server, "B");
    const Bytes flood = PropertyFlood();
    ASSERT_GT(flood.size(), 600u * 1024u);
    for (int i = 0; i < 50; ++i)
        a.SendBytes(flood);
    b.SendBytes(flood);
    EXPECT_EQ(server.droppedPackets(), 51);
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped a malformed packet"), 2) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning, "from connection 1: packet of"), 1);
    a.Send(LeaveRoom{});
    a.Send(LeaveRoom{});
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped a leave outside a room"), 1);
    EXPECT_EQ(server.droppedPackets(), 53);
    // The connection still works.
    a.Send(CreateRoom{"R", {}});
    EXPECT_EQ(a.Got<RoomJoined>().size(), 1u);
}

// Packets with random damage never crash a decoder or the server: each is refused or read within bounds.
TEST_F(RoomServerTest, RandomlyDamagedPacketsAreHandledSafely) {
    RoomJoined joined;
    joined.properties = {{"a", NetValue::Array{1, "x", Vector3(1, 2, 3)}}};
    joined.players.push_back({1, "n", "u", {{"k", 2.5}}});
    const Bytes samples[] = {
        Encode(ClientMessage(Call{1001, "RPC_Note", Target::All, 0, 0, {"hello", 3, NetValue::Array{1.5f}}})),
        Encode(ClientMessage(Stream{0.0, {StreamEntry{1001, 0, {{1, 2}, {"t"}}}}})),
        Encode(ServerMessage(joined)),
    };
    RoomServer server([] { return 0.0; });
    int delivered = 0;
    auto id = server.Accept([&](const Bytes&) { ++delivered; });
    server.Receive(id, Encode(ClientMessage(Hello{"1", "fuzz", "f"})));
    server.Receive(id, Encode(ClientMessage(CreateRoom{"R", {}})));
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes b = samples[i % 3];
        for (int k = 0; k < 1 + static_cast<int>(next() % 3); ++k)
            b[next() % b.size()] = static_cast<std::uint8_t>(next());
        if (!DecodeClient(b)) ++refused;
        DecodeServer(b);
        server.Receive(id, b);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(delivered, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A client listens to a bounded number of interest groups; adds beyond it are refused and streams of those groups
// do not reach it.
TEST_F(RoomServerTest, AClientListensToAtMostTheGroupLimit) {
    RoomServer server([] { return 0.0; });
    test::RawPeer a(server, "A");
    test::RawPeer b(server, "B");
    a.Send(CreateRoom{"R", {}});
    ASSERT_EQ(b.Join("R"), 2);
    ChangeGroups groups;
    for (int g = 1; g <= 300; ++g)
        groups.add.push_back(g);
    b.Send(groups);
    EXPECT_TRUE(log.Contains("dropped interest groups beyond the limit from connection 2 (actor 2): 44 not added"))
        << log.Dump();
    const int kept = static_cast<int>(kMaxGroups), refused = kept + 1;
    a.Send(Stream{0.0, {StreamEntry{1001, kept, {{1}}}, StreamEntry{1002, refused, {{2}}}}});
    auto got = b.Got<StreamDelivered>();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].entries.size(), 1u);
    EXPECT_EQ(got[0].entries[0].viewId, 1001);
}

TEST_F(RoomServerTest, AMalformedPacketIsDroppedWithOneLogLine) {
    RoomServer server([] { return 1.0; });
    std::vector<Bytes> got;
    auto id = server.Accept([&](const Bytes& b) { got.push_back(b); });
    server.Receive(id, Bytes{1, 2, 3});
    server.Receive(id, Encode(ClientMessage(JoinLobby{})));  // before the greeting
    EXPECT_EQ(server.droppedPackets(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "room server: dropped"), 2) << log.Dump();
    EXPECT_TRUE(got.empty());
    server.Receive(id, Encode(ClientMessage(Hello{"1.0", "A", "a"})));
    ASSERT_EQ(got.size(), 1u);
    auto welcome = DecodeServer(got[0]);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(std::get<Welcome>(*welcome).serverTime, 1.0);
}

}  // namespace
}  // namespace sortie::engine
