#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/content/ContentLibrary.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using namespace protocol;
using test::NetRecorder;
using test::ScriptedTransport;

// A client whose server is the test: what reaches the client is crafted here, as a broken or hostile server (or
// a peer's record the server passes on) could send it.
class NetClientInputTest : public test::EngineTest {
protected:
    NetClientInputTest() : line(std::make_shared<ScriptedTransport::Line>()) {
        ContentLibrary::Install(world, content.folder());
        client = &NetClient::Install(world);
        client->AddCallbackTarget(&recorder);
        client->SetTransport(std::make_unique<ScriptedTransport>(line));
        client->ConnectUsingSettings({});
        line->Answer(Welcome{0.0});
        Step();
    }
    void Answer(const ServerMessage& m) {
        line->Answer(m);
        Step();
    }
    // The last request the client sent, of type T, if it was one.
    template <class T>
    bool LastSentIs() const {
        client->SendOutgoingCommands();
        if (line->sent.empty()) return false;
        auto m = DecodeClient(line->sent.back());
        return m && std::holds_alternative<T>(*m);
    }
    static ObjectRecord Plane(int viewId, int owner) {
        ObjectRecord o;
        o.viewId = viewId;
        o.owner = o.creator = owner;
        o.prefab = "NetPlane";
        o.rotation = Quaternion::identity();
        return o;
    }
    RoomJoined Joined(int localActor) const {
        RoomJoined j;
        j.created = true;
        j.localActor = localActor;
        j.masterActor = 1;
        j.name = "R";
        j.players = {{1, "Host", "", {}}, {localActor, "Me", "", {}}};
        return j;
    }

    test::NetContent content;
    std::shared_ptr<ScriptedTransport::Line> line;
    NetClient* client = nullptr;
    NetRecorder recorder;
};

// View ids are made from the actor number, so a room answer with an actor number beyond the id blocks fails the
// join (and leaves the server's room) instead of overflowing later.
TEST_F(NetClientInputTest, ARoomAnswerWithActorNumbersOutOfRangeFailsTheJoin) {
    for (int actor : {INT_MAX, kMaxActor + 1, 0, -5}) {
        SCOPED_TRACE(actor);
        ASSERT_TRUE(client->CreateRoom("R"));
        Answer(Joined(actor));
        EXPECT_FALSE(client->inRoom());
        EXPECT_TRUE(recorder.Has("CreateRoomFailed(-2 the server's answer could not be used)"));
        EXPECT_TRUE(LastSentIs<LeaveRoom>());
        Answer(RoomLeft{});  // the answer to that leave is not the game's business
        EXPECT_FALSE(recorder.Has("LeftRoom"));
        recorder.events.clear();
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped a room answer with actor numbers out of range"), 1) << log.Dump();
    ASSERT_TRUE(client->CreateRoom("R"));
    Answer(Joined(kMaxActor));
    EXPECT_TRUE(client->inRoom());
    EXPECT_NE(client->Instantiate("NetPlane", Vector3::zero(), Quaternion::identity()), nullptr)
        << "the highest actor still has its block";
}

// Records of network objects are checked before any view id is computed from them: ids near the int limit once
// overflowed while the copy's views were numbered.
TEST_F(NetClientInputTest, ObjectRecordsOutOfBoundsAreNotCreated) {
    ObjectRecord nearLimit = Plane(INT_MAX, 2);
    nearLimit.prefab = "NetPair";  // two views, so the second id would pass INT_MAX
    nearLimit.viewCount = 2;
    ObjectRecord hugeCount = Plane(2001, 2);
    hugeCount.viewCount = INT_MAX;
    ObjectRecord lost = Plane(2002, 2);
    lost.position = Vector3(0, std::numeric_limits<float>::infinity(), 0);
    ObjectRecord flat = Plane(2003, 2);
    flat.rotation = Quaternion(0, 0, 0, 0);

    ASSERT_TRUE(client->CreateRoom("R"));
    RoomJoined joined = Joined(3);
    joined.objects = {nearLimit, Plane(1001, 1), hugeCount};
    Answer(joined);
    ASSERT_TRUE(client->inRoom());
    EXPECT_NE(client->FindView(1001), nullptr) << "the sound record of the snapshot is created";
    for (const ObjectRecord& o : {nearLimit, lost, flat, Plane(2004, 2)})
        Answer(ObjectCreated{o});
    EXPECT_NE(client->FindView(2004), nullptr);
    for (int id : {INT_MAX - 1, INT_MAX, INT_MIN, 2001, 2002, 2003})
        EXPECT_EQ(client->FindView(id), nullptr) << id;
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped an object that cannot be created from the server"), 1)
        << log.Dump();
    EXPECT_TRUE(log.Contains("'NetPair' with view ids 2147483647 and 1 more outside the owner's block"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The client names its own oversized or unsound requests where the game can see them, instead of leaving them to
// the server's refusal.
TEST_F(NetClientInputTest, RequestsTheServerWouldRefuseAreNotSent) {
    ASSERT_TRUE(client->CreateRoom("R"));
    Answer(Joined(2));
    client->SendOutgoingCommands();
    const std::size_t sent = line->sent.size();
    client->room()->SetCustomProperties({{"Brief", std::string(kMaxClientPacketBytes, 'x')}});
    EXPECT_TRUE(log.Contains("is larger than the 262144 a packet may carry; not sent"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(client->Instantiate("NetPlane", Vector3(nan, 0, 0), Quaternion::identity()), nullptr);
    EXPECT_EQ(client->Instantiate("NetPlane", Vector3::zero(), Quaternion(0, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("network object 'NetPlane' cannot be created with a position that is not finite"));
    EXPECT_TRUE(log.Contains("network object 'NetPlane' cannot be created with a zero rotation"));
    client->SendOutgoingCommands();
    EXPECT_EQ(line->sent.size(), sent);
}

}  // namespace
}  // namespace sortie::engine
