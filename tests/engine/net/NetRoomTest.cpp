/*
 * Runs several clients, each in a world of its own, against one in-process server on a simulated
 * clock, and checks what each of them ends up seeing. A test acts through one peer's client, lets
 * the harness run for a while so that packets pass through the server, then compares the other
 * peers' views, probes and recorded events. Nothing crosses between peers unless the harness is
 * stepped. An object has a separate copy in each world, and the view id is what ties the copies
 * together. The last two tests build their own harness to compare whole runs with each other.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/engine/net/NetTestSupport.h"

namespace sortie::engine {
namespace {

using test::NetProbe;
using test::NetProbeTail;
using test::NetRecorder;
using Peer = NetHarness::Peer;

// Scripted peers of one server, each with its own world and recorder.
class NetRoomTest : public ::testing::Test {
protected:
    // The harness reads content.folder() here, so content must stay declared before harness:
    // members are built in the order of declaration, whatever this list says.
    NetRoomTest() : harness(content.folder()) {}

    // Adds one recorder for each peer, which keeps rec(i) matched to harness.peer(i). A peer added
    // straight through the harness would shift that pairing for those after it.
    Peer& Add(const std::string& name) {
        Peer& p = harness.AddPeer(name);
        recorders.push_back(std::make_unique<NetRecorder>());
        p.client->AddCallbackTarget(recorders.back().get());
        return p;
    }
    NetRecorder& rec(std::size_t i) { return *recorders.at(i); }

    // Peers 0..n-1 in room "Battle", peer 0 creating it.
    void Room(int n, const NetRoomOptions& options = {}) {
        // Names count from 1 and indices from 0: peer 0 is "P1", peer 2 is "P3". The expected
        // texts below use the names.
        for (int i = 0; i < n; ++i)
            Add("P" + std::to_string(i + 1));
        harness.Step();
        // ASSERT_TRUE can only be used in a function that returns void, so this helper gives
        // nothing back and tests reach the peers through the harness.
        ASSERT_TRUE(harness.peer(0).client->CreateRoom("Battle", options));
        ASSERT_TRUE(harness.RunUntil([&] { return harness.peer(0).client->inRoom(); }));
        // Peers join one at a time, each waiting until it is in, so that actor numbers follow the
        // index: peer i becomes actor i + 1.
        for (int i = 1; i < n; ++i) {
            ASSERT_TRUE(harness.peer(i).client->JoinRoom("Battle", options.secret));
            ASSERT_TRUE(harness.RunUntil([&] { return harness.peer(i).client->inRoom(); }));
        }
        // Time for the earlier peers to hear of the last one to join; the loop waits only for the
        // joiner itself.
        harness.RunFor(0.2);
    }
    // A player object made by peer i, or a room object when room is set (peer i must be master).
    NetworkView* Make(int i, bool room = false, int group = 0) {
        NetClient* c = harness.peer(i).client;
        GameObject* go = nullptr;
        harness.With(harness.peer(i), [&] {
            go = room ? c->InstantiateRoomObject("NetPlane", Vector3(0, 100, 0), Quaternion::identity(), group)
                      : c->Instantiate("NetPlane", Vector3(0, 100, 0), Quaternion::identity(), group);
        });
        // The view belongs to peer i's own world. To look at the same object elsewhere, pass its
        // viewID to Copy().
        return go ? go->GetComponent<NetworkView>() : nullptr;
    }
    // Returns null when that peer has no view with this id, so tests check the result before
    // reading from it where the object's arrival is in doubt.
    NetProbe* Copy(int peer, int viewId) {
        NetworkView* v = harness.peer(peer).client->FindView(viewId);
        return v ? v->GetComponent<NetProbe>() : nullptr;
    }

    test::NetContent content;
    NetHarness harness;
    // Clients hold plain pointers to the recorders. Keeping each behind a unique_ptr lets the
    // vector grow without moving a recorder that a client already points to.
    std::vector<std::unique_ptr<NetRecorder>> recorders;
};

TEST_F(NetRoomTest, PlayersSeeEachOtherAndTheFirstIsMaster) {
    Room(3);
    for (int i = 0; i < 3; ++i) {
        NetClient* c = harness.peer(i).client;
        ASSERT_TRUE(c->inRoom());
        EXPECT_EQ(c->room()->playerCount(), 3) << i;
        EXPECT_EQ(c->isMasterClient(), i == 0);
        EXPECT_EQ(c->localActor(), i + 1);
        EXPECT_EQ(c->masterClient()->nickName(), "P1");
        EXPECT_NEAR(c->serverTime(), harness.server().time(), 0.5 / 60.0 + 1e-9);  // within a round trip
    }
    // The creator's list has no PlayerEntered(P1): a player's own arrival is told by JoinedRoom,
    // and only later players are announced.
    EXPECT_EQ(rec(0).events, (std::vector<std::string>{"ConnectedToMaster", "CreatedRoom", "JoinedRoom",
                                                       "PlayerEntered(P2)", "PlayerEntered(P3)"}));
    EXPECT_TRUE(rec(2).Has("JoinedRoom"));
    EXPECT_FALSE(rec(2).Has("CreatedRoom"));
    // User ids are published only when the room says so; a player always knows its own.
    EXPECT_EQ(harness.peer(0).client->FindPlayer(2)->userId(), "");
    EXPECT_EQ(harness.peer(1).client->localPlayer()->userId(), "P2");

    harness.With(harness.peer(1), [&] { harness.peer(1).client->SetNickName("Viper"); });
    harness.RunFor(0.2);
    EXPECT_EQ(harness.peer(0).client->FindPlayer(2)->nickName(), "Viper");
    EXPECT_EQ(harness.peer(2).client->FindPlayer(2)->nickName(), "Viper");
}

TEST_F(NetRoomTest, JoinOrCreateMakesTheRoomOnceAndPublishesUserIds) {
    Add("A");
    Add("B");
    harness.Step();
    NetRoomOptions options;
    options.publishUserId = true;
    harness.peer(0).client->JoinOrCreateRoom("Campaign", options);
    // Lets the first request finish, so that the second finds "Campaign" in place and joins it
    // instead of creating it.
    harness.RunFor(0.2);
    harness.peer(1).client->JoinOrCreateRoom("Campaign", options);
    harness.RunFor(0.2);
    EXPECT_TRUE(rec(0).Has("CreatedRoom"));
    EXPECT_FALSE(rec(1).Has("CreatedRoom"));
    EXPECT_TRUE(rec(1).Has("JoinedRoom"));
    EXPECT_EQ(harness.server().roomCount(), 1);
    EXPECT_EQ(harness.peer(1).client->FindPlayer(1)->userId(), "A");
    EXPECT_EQ(harness.peer(0).client->FindPlayer(2)->userId(), "B");
}

TEST_F(NetRoomTest, PropertiesReachEveryClientInTheOrderTheyWereSet) {
    Room(3);
    const NetRoom* room = harness.peer(0).client->room();  // the master writes the room's table
    room->SetCustomProperties({{"Team1Tickets", 100}, {"Timer", 12.5f}});
    // Names an old key after a new one on purpose: the event lists keys as this table has them,
    // while the room's cached table keeps Team1Tickets in its first place and only changes its
    // value from 100 to 99.
    room->SetCustomProperties({{"Team2Tickets", 90}, {"Team1Tickets", 99}});
    harness.peer(2).client->localPlayer()->SetCustomProperties(
        {{"assigned_team_id", 2}, {"Loadout4", "AIM-9x2"}, {"spot", Vector3(1, 2, 3)}});
    harness.RunFor(0.3);
    for (int i = 0; i < 3; ++i) {
        NetClient* c = harness.peer(i).client;
        std::vector<std::string> props;
        // Keeps RoomProps and PlayerProps events only, as the join events before them differ from
        // peer to peer.
        for (const auto& e : rec(i).events)
            if (e.find("Props(") != std::string::npos) props.push_back(e);
        EXPECT_EQ(props,
                  (std::vector<std::string>{"RoomProps(Team1Tickets,Timer)", "RoomProps(Team2Tickets,Team1Tickets)",
                                            "PlayerProps(P3:assigned_team_id,Loadout4,spot)"}))
            << "peer " << i;
        EXPECT_EQ(c->room()->customProperties().Get<int>("Team1Tickets"), 99);
        EXPECT_EQ(c->room()->customProperties().Get<float>("Timer"), 12.5f);
        EXPECT_EQ(c->room()->customProperties().keys(),
                  (std::vector<std::string>{"Team1Tickets", "Timer", "Team2Tickets"}));
        EXPECT_EQ(c->FindPlayer(3)->customProperties().Get<std::string>("Loadout4"), "AIM-9x2");
    }
}

TEST_F(NetRoomTest, CallTargetsReachTheRightClientsAndAllComesBackToTheSender) {
    Room(3);
    // The sender is P2, which is neither master nor P3, so each target picks a different set of
    // clients.
    NetworkView* view = Make(1);
    ASSERT_NE(view, nullptr);
    const int id = view->viewID;
    harness.RunFor(0.2);
    ASSERT_NE(Copy(0, id), nullptr);
    ASSERT_NE(Copy(2, id), nullptr);

    view->RPC("RPC_Note", NetTarget::All, "all");
    EXPECT_TRUE(Copy(1, id)->calls.empty());  // not at once on the sender
    view->RPC("RPC_Note", NetTarget::Others, "others");
    view->RPC("RPC_Note", NetTarget::MasterClient, "master");
    view->RPC("RPC_Note", harness.peer(1).client->FindPlayer(3), "p3");
    view->RPC("RPC_Sum", NetTarget::All, 2, 3.5f);
    view->RPC("RPC_Damage", NetTarget::Others, harness.peer(1).client->FindPlayer(1));  // a player argument
    harness.RunFor(0.3);
    // The master's copy gets "master" but not "p3". The arguments 2 and 3.5 are reported as "Sum
    // 5", the fraction being cut off, and actor 1 is resolved to a player again on the receiving
    // side.
    EXPECT_EQ(Copy(0, id)->calls,
              (std::vector<std::string>{"all from P2", "others from P2", "master from P2", "Sum 5", "Damage by P1"}));
    // Only the two calls to All come back to the sender: it is excluded from Others, and the other
    // two targets are different players.
    EXPECT_EQ(Copy(1, id)->calls, (std::vector<std::string>{"all from P2", "Sum 5"}));
    EXPECT_EQ(Copy(2, id)->calls,
              (std::vector<std::string>{"all from P2", "others from P2", "p3 from P2", "Sum 5", "Damage by P1"}));
}

TEST_F(NetRoomTest, CallsArriveInOrderPerSender) {
    Room(2);
    NetworkView* view = Make(0);
    harness.RunFor(0.2);
    // All 50 calls are issued with no step between them, so their order must survive being queued
    // together and not merely being sent in different frames.
    for (int i = 0; i < 50; ++i)
        view->RPC("RPC_Note", NetTarget::Others, std::to_string(i));
    harness.RunFor(0.3);
    auto& calls = Copy(1, view->viewID)->calls;
    ASSERT_EQ(calls.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(calls[i], std::to_string(i) + " from P1");
}

TEST_F(NetRoomTest, MalformedCallsAreDroppedWithOneLogLine) {
    Room(2);
    NetworkView* view = Make(0);
    harness.RunFor(0.2);
    const int id = view->viewID;
    view->RPC("RPC_Sum", NetTarget::Others, "not a number", 1);  // arguments do not fit
    view->RPC("RPC_Sum", NetTarget::Others, 1);                  // too few
    view->RPC("RPC_Missing", NetTarget::Others);                 // no handler
    // Goes through Call() directly with an empty argument list. It is the third of the three
    // "arguments do not fit" lines, after the two bad RPC_Sum calls.
    harness.peer(0).client->Call(*view, "RPC_Note", NetTarget::Others, 0, {});
    // A view with no object and an id that only the sender knows; the receiver must cope with an
    // id it cannot find.
    NetworkView fake;  // a view the others do not know
    fake.viewID = 987654;
    harness.peer(0).client->Call(fake, "RPC_Note", NetTarget::Others, 0, {"x"});
    // A well-formed call sent after the bad ones shows that they do not block what follows. 1 + 2
    // + 3 gives the 6, and the array has two entries.
    view->RPC("RPC_Vector", NetTarget::Others, Vector3(1, 2, 3), NetValue::Array{1, 2});
    harness.RunFor(0.3);
    const Peer& other = harness.peer(1);
    EXPECT_EQ(other.LogCount(LogLevel::Warning, "arguments do not fit"), 3);
    EXPECT_EQ(other.LogCount(LogLevel::Warning, "no handler"), 1);
    EXPECT_EQ(other.LogCount(LogLevel::Warning, "unknown view 987654"), 1);
    // The total is 3 + 1 + 1, so no dropped call logs a second warning.
    EXPECT_EQ(other.LogCount(LogLevel::Warning), 5);
    EXPECT_EQ(Copy(1, id)->calls, (std::vector<std::string>{"Vector 6 list 2"}));
    EXPECT_EQ(other.LogCount(LogLevel::Error), 0);
}

TEST_F(NetRoomTest, MasterLeavesRoomObjectsStayPlayerObjectsGo) {
    Room(3);
    NetworkView* roomObject = Make(0, true);
    NetworkView* masterPlane = Make(0);
    NetworkView* otherPlane = Make(2);
    ASSERT_TRUE(roomObject && masterPlane && otherPlane);
    // Ids are taken while all three objects exist. Once peer 0 leaves, its own copies go, and the
    // first two pointers must not be used again.
    const int roomId = roomObject->viewID, masterId = masterPlane->viewID, otherId = otherPlane->viewID;
    harness.RunFor(0.3);
    ASSERT_NE(Copy(1, roomId), nullptr);
    ASSERT_NE(Copy(1, masterId), nullptr);
    // P2 sees the room object but does not own it while P1 is master; the same question is asked
    // again after the switch.
    EXPECT_FALSE(harness.peer(1).client->FindView(roomId)->isMine());

    harness.peer(0).client->LeaveRoom();
    harness.RunFor(0.3);
    for (int i : {1, 2}) {
        NetClient* c = harness.peer(i).client;
        EXPECT_EQ(c->masterClient()->nickName(), "P2") << i;
        EXPECT_TRUE(rec(i).Has("PlayerLeft(P1)"));
        EXPECT_TRUE(rec(i).Has("MasterSwitched(P2)"));
        EXPECT_NE(c->FindView(roomId), nullptr) << "room object survives";
        EXPECT_EQ(c->FindView(masterId), nullptr) << "the leaver's object goes";
        // This object's owner, P3, is still in the room, so a change of master must not touch it.
        EXPECT_NE(c->FindView(otherId), nullptr);
        EXPECT_EQ(c->room()->playerCount(), 2);
    }
    EXPECT_TRUE(harness.peer(1).client->isMasterClient());
    EXPECT_TRUE(harness.peer(1).client->FindView(roomId)->isMine());  // room objects follow the master role
    EXPECT_FALSE(harness.peer(2).client->FindView(roomId)->isMine());

    // A later joiner gets the objects that are left.
    Add("P4");
    harness.Step();
    harness.peer(3).client->JoinRoom("Battle");
    harness.RunFor(0.3);
    EXPECT_NE(harness.peer(3).client->FindView(roomId), nullptr);
    EXPECT_NE(harness.peer(3).client->FindView(otherId), nullptr);
    EXPECT_EQ(harness.peer(3).client->FindView(masterId), nullptr);
}

TEST_F(NetRoomTest, NetworkDestroyRemovesTheObjectEverywhere) {
    Room(3);
    NetworkView* view = Make(2);
    const int id = view->viewID;
    harness.RunFor(0.2);
    // Peer 1 is neither the owner nor the master. The refusal is immediate, as the return value,
    // and the object must still be there for its owner to destroy.
    EXPECT_FALSE(harness.peer(1).client->Destroy(harness.peer(1).client->FindView(id)));  // not its own
    ASSERT_TRUE(harness.peer(2).client->Destroy(view));
    harness.RunFor(0.3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(harness.peer(i).client->FindView(id), nullptr) << i;
}

TEST_F(NetRoomTest, AStreamOf100RecordsArrivesInOrderWithTimeStamps) {
    Room(2);
    NetworkView* view = Make(0);
    const int id = view->viewID;
    harness.RunFor(0.2);
    auto* sender = view->GetComponent<NetProbe>();
    NetProbe* copy = Copy(1, id);
    ASSERT_NE(copy, nullptr);
    const int before = sender->counter;
    // At five records a second, 100 more take about 20 s of simulated time, so the wait is given a
    // limit of 30 s.
    ASSERT_TRUE(harness.RunUntil([&] { return sender->counter >= before + 100; }, 30.0));
    harness.RunFor(0.3);
    // Serialisation rate 5/s: one record each 0.2 s, stamped with the server time of the packet.
    ASSERT_GE(copy->stream.size(), 100u);
    // Starts at 1 because each record is compared with the one before it. Steps of exactly 1 rule
    // out lost and repeated records, and the 0.02 s margin leaves room for one frame of about
    // 0.017 s.
    for (std::size_t i = 1; i < copy->stream.size(); ++i) {
        EXPECT_EQ(copy->stream[i].value, copy->stream[i - 1].value + 1);
        EXPECT_GT(copy->stream[i].timestamp, copy->stream[i - 1].timestamp);
        EXPECT_NEAR(copy->stream[i].timestamp - copy->stream[i - 1].timestamp, 0.2, 0.02);
        EXPECT_EQ(copy->stream[i].sender, 1);
    }
    // The second observed component reads its own record, whatever the first one read.
    auto& tail = harness.peer(1).client->FindView(id)->GetComponent<NetProbeTail>()->read;
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back(), "tail7");
    EXPECT_TRUE(sender->stream.empty());  // the owner never reads its own stream
}

TEST_F(NetRoomTest, InterestGroupsFilterStreams) {
    Room(3);
    // The last argument puts the view in interest group 5 from the start.
    NetworkView* view = Make(0, false, 5);
    const int id = view->viewID;
    // The first list holds groups to leave, the second groups to join; the later call with {5}
    // first takes the subscription back.
    harness.peer(1).client->SetInterestGroups({}, {5});
    harness.RunFor(1.0);
    EXPECT_FALSE(Copy(1, id)->stream.empty()) << "subscribed to group 5";
    // Copy(2, id) is dereferenced here, so the object does exist on a peer outside the group. The
    // group holds back its stream, not its creation.
    EXPECT_TRUE(Copy(2, id)->stream.empty()) << "not subscribed";

    view->group = 0;  // back to the group everyone receives
    harness.RunFor(1.0);
    EXPECT_FALSE(Copy(2, id)->stream.empty());

    view->group = 5;
    harness.peer(1).client->SetInterestGroups({5}, {});
    // A short run lets the unsubscribing take effect before the count is taken; records still
    // arriving in that time would otherwise look like a failure.
    harness.RunFor(0.3);
    std::size_t got = Copy(1, id)->stream.size();
    harness.RunFor(1.0);
    EXPECT_EQ(Copy(1, id)->stream.size(), got) << "unsubscribed";

    // Group-addressed calls follow the same rule; the master and the sender still get theirs.
    view->RPC("RPC_Note", NetTarget::Others, "grouped");
    harness.RunFor(0.3);
    // Peer 1 has left group 5 and peer 2 was never in it. The sender is the master too, and Others
    // leaves it out, so nobody records this call.
    EXPECT_TRUE(Copy(1, id)->calls.empty());
    EXPECT_TRUE(Copy(2, id)->calls.empty());
}

TEST_F(NetRoomTest, ObjectsWithSeveralViewsGetConsecutiveIdsOnEveryClient) {
    Room(2);
    GameObject* pair = nullptr;
    harness.With(harness.peer(0), [&] {
        pair = harness.peer(0).client->Instantiate("NetPair", Vector3::zero(), Quaternion::identity(), 0, {"id-1"});
    });
    ASSERT_NE(pair, nullptr);
    auto views = pair->GetComponentsInChildren<NetworkView>(true);
    ASSERT_EQ(views.size(), 2u);
    // Consecutive ids let the remote side be checked by number: if the first view had id 1001, the
    // child would have 1002.
    EXPECT_EQ(views[1]->viewID, views[0]->viewID + 1);
    harness.RunFor(0.3);
    NetworkView* remoteChild = harness.peer(1).client->FindView(views[1]->viewID);
    ASSERT_NE(remoteChild, nullptr);
    EXPECT_EQ(remoteChild->gameObject()->name, "Stream");
    // The creation data was given once for the whole object, yet it can be read from the child's
    // view as well.
    EXPECT_EQ(remoteChild->instantiationData().at(0).As<std::string>(), "id-1");
    EXPECT_EQ(remoteChild->ownerActor(), 1);
    views[1]->RPC("RPC_Note", NetTarget::Others, "child");
    harness.RunFor(0.3);
    EXPECT_EQ(remoteChild->GetComponent<NetProbe>()->calls, (std::vector<std::string>{"child from P1"}));
    // The call went to the child's id, so the probe beside the first view stays empty: calls are
    // addressed to a view, not to an object.
    EXPECT_TRUE(harness.peer(1).client->FindView(views[0]->viewID)->GetComponent<NetProbe>()->calls.empty());
}

TEST_F(NetRoomTest, JoinFailuresCarryAReason) {
    NetRoomOptions options;
    options.secret = "s3cret";
    // Two places: the creator takes one and "Right" the other. "Wrong" is refused without using a
    // place up, and "Late" is then one too many.
    options.maxPlayers = 2;
    Room(1, options);
    Add("Wrong");
    Add("Right");
    Add("Late");
    harness.Step();
    harness.peer(1).client->JoinRoom("Battle", "guess");
    harness.peer(2).client->JoinRoom("Battle", "s3cret");
    // "Right" must be in the room before "Late" asks, or the room would not yet be full.
    harness.RunFor(0.3);
    harness.peer(3).client->JoinRoom("Battle", "s3cret");
    harness.RunFor(0.3);
    EXPECT_TRUE(rec(1).Has("JoinRoomFailed(" + std::to_string(protocol::kWrongSecret) + " wrong join secret)"));
    EXPECT_FALSE(harness.peer(1).client->inRoom());
    EXPECT_TRUE(harness.peer(1).client->isConnected());
    EXPECT_TRUE(harness.peer(2).client->inRoom());
    EXPECT_TRUE(rec(3).Has("JoinRoomFailed(" + std::to_string(protocol::kRoomFull) + " the room is full)"));

    // A refused peer stays connected and can ask again at once, which both peers rely on here.
    harness.peer(1).client->JoinRoom("Nowhere");
    harness.peer(3).client->CreateRoom("Battle");
    harness.RunFor(0.3);
    EXPECT_TRUE(rec(1).Has("JoinRoomFailed(" + std::to_string(protocol::kRoomNotFound) + " no room named 'Nowhere')"));
    EXPECT_TRUE(
        rec(3).Has("CreateRoomFailed(" + std::to_string(protocol::kRoomExists) + " a room named 'Battle' exists)"));
}

TEST_F(NetRoomTest, LobbyListsVisibleRoomsWithTheirListedPropertiesOnly) {
    NetRoomOptions options;
    options.maxPlayers = 8;
    options.secret = "hidden";
    options.customProperties = {{"GAME_MODE", 2}, {"ROOM_TITLE", "Night raid"}, {"TERRAIN_NAME", "Coast"}};
    // Only the keys named here go to the lobby; TERRAIN_NAME is left out and must be missing from
    // the browser's list.
    options.lobbyProperties = {"GAME_MODE", "ROOM_TITLE"};
    Room(1, options);
    Add("Browser");
    Add("OtherVersion");
    // The harness has already connected this peer, so it is disconnected first and then connected
    // again under another version.
    harness.peer(2).client->Disconnect();
    harness.Step();
    NetClient::Settings old;
    old.appVersion = "0.9";
    old.nickname = "Old";
    harness.peer(2).client->ConnectUsingSettings(old);
    harness.RunFor(0.2);
    harness.peer(1).client->JoinLobby();
    harness.peer(2).client->JoinLobby();
    harness.RunFor(0.2);
    NetClient* browser = harness.peer(1).client;
    EXPECT_TRUE(browser->inLobby());
    ASSERT_EQ(browser->roomList().size(), 1u);
    const NetRoomInfo& info = browser->roomList()[0];
    EXPECT_EQ(info.name, "Battle");
    EXPECT_EQ(info.playerCount, 1);
    EXPECT_EQ(info.maxPlayers, 8);
    EXPECT_TRUE(info.open);
    EXPECT_EQ(info.customProperties.keys(), (std::vector<std::string>{"GAME_MODE", "ROOM_TITLE"}));
    for (const auto& [key, value] : info.customProperties.entries())
        EXPECT_NE(value, NetValue("hidden")) << key;
    // The two are the room's creator and the browser, and only the creator is in a room.
    EXPECT_EQ(browser->countOfPlayers(), 2);  // the other version is on another service
    EXPECT_EQ(browser->countOfPlayersInRooms(), 1);
    EXPECT_TRUE(harness.peer(2).client->roomList().empty()) << "only equal versions meet";

    harness.peer(0).client->room()->SetOpen(false);
    harness.peer(0).client->room()->SetCustomProperties({{"ROOM_TITLE", "Dawn raid"}});
    harness.RunFor(0.3);
    ASSERT_EQ(browser->roomList().size(), 1u);
    // A closed room stays listed and is marked as not open; it is hiding it, further down, that
    // takes it off the list.
    EXPECT_FALSE(browser->roomList()[0].open);
    EXPECT_EQ(browser->roomList()[0].customProperties.Get<std::string>("ROOM_TITLE"), "Dawn raid");
    harness.peer(0).client->room()->SetVisible(false);
    harness.RunFor(0.3);
    EXPECT_TRUE(browser->roomList().empty());
}

TEST_F(NetRoomTest, PingAndServerTimeAgreeAcrossClients) {
    Room(2);
    harness.RunFor(2.0);
    // In process a packet reaches the server at once and its answer waits for the next frame: one frame of
    // round trip, and server time estimated to half of it.
    for (int i = 0; i < 2; ++i) {
        // One frame of 1/60 s is 16.67 ms, which is reported as 17.
        EXPECT_EQ(harness.peer(i).client->ping(), 17);
        EXPECT_NEAR(harness.peer(i).client->serverTime(), harness.server().time(), 0.5 / 60.0 + 1e-9);
    }
    EXPECT_NEAR(harness.peer(0).client->serverTime(), harness.peer(1).client->serverTime(), 1e-9);
}

TEST_F(NetRoomTest, DisconnectIsReportedWithACauseAndLeavesTheRoom) {
    Room(2);
    harness.peer(1).client->Disconnect();
    harness.RunFor(0.3);
    EXPECT_TRUE(rec(1).Has("Disconnected(ClientLogic)"));
    EXPECT_TRUE(rec(0).Has("PlayerLeft(P2)"));
    EXPECT_EQ(harness.peer(0).client->room()->playerCount(), 1);

    // No callback target is added after this, yet rec(1) is expected to hear of the failure, so
    // the targets registered in Add() must still be in force.
    NetClient& lonely = NetClient::Install(*harness.peer(1).world);
    // A transport with no server behind it plays the part of a server that cannot be reached.
    lonely.SetTransport(std::make_unique<InProcessTransport>(nullptr));
    lonely.ConnectUsingSettings({});
    harness.RunFor(0.1);
    EXPECT_TRUE(rec(1).Has("ConnectionFailed(ServerUnreachable)"));
}

// The same script gives the same transcript: peers are stepped in a fixed order on a simulated clock.
// What a second peer reads of the first one's streams, step by step, with the records written into the last one's
// storage or built afresh (NetClient::reuseStreamRecord): objects come and go, so a record has more entries or
// fewer than the last, and an observed component's values grow and shrink.
std::vector<std::string> ReadAcrossTheRoom(bool reuse) {
    // The switch is shared by all clients in the process, so its old value is kept and put back
    // before returning, or later tests would run with this one's choice.
    const bool was = NetClient::reuseStreamRecord;
    NetClient::reuseStreamRecord = reuse;
    test::NetContent content;
    NetHarness harness(content.folder());
    harness.AddPeer("Writer");
    harness.AddPeer("Reader");
    harness.Step();
    harness.peer(0).client->CreateRoom("R");
    harness.RunFor(0.1);
    harness.peer(1).client->JoinRoom("R");
    harness.RunFor(0.2);
    NetClient* writer = harness.peer(0).client;
    std::vector<NetworkView*> views;
    auto make = [&] {
        harness.With(harness.peer(0), [&] {
            views.push_back(
                writer->Instantiate("NetPlane", Vector3::zero(), Quaternion::identity())->GetComponent<NetworkView>());
        });
    };
    make();
    std::vector<std::string> read;
    const auto note = [&](int step) {
        for (NetworkView* v : views) {
            // Entries of destroyed objects are null and skipped, as are objects the reader does
            // not have yet, so the number of lines varies with the step.
            NetworkView* copy = v ? harness.peer(1).client->FindView(v->viewID) : nullptr;
            if (!copy) continue;
            std::string line = std::to_string(step) + " view " + std::to_string(v->viewID) + ":";
            // Writes out everything read so far and not only what is new, so a record altered
            // later by reused storage would show up as a different line.
            for (const auto& r : copy->GetComponent<NetProbe>()->stream)
                line += " " + std::to_string(r.value) + "@" + std::to_string(r.timestamp);
            const auto* tail = copy->GetComponent<NetProbeTail>();
            for (std::size_t i = 0; i < tail->read.size(); ++i)
                line += " " + tail->read[i] + "/" + std::to_string(tail->lengths[i]);
            read.push_back(line);
        }
    };
    // The writer has one object at first, three from step 3, two from step 7 and three again from
    // step 9. The tail text grows to 40 characters at step 5 and shrinks to one at step 8.
    for (int step = 0; step < 12; ++step) {
        if (step == 2 || step == 3) make();
        if (step == 5) views[1]->GetComponent<NetProbeTail>()->text = std::string(40, 'w');
        if (step == 7) {
            harness.With(harness.peer(0), [&] { writer->Destroy(views[0]); });
            // The slot is cleared, not erased, so views[1] keeps meaning the same object in the
            // later steps and note() never touches the destroyed one.
            views[0] = nullptr;
        }
        if (step == 8) views[1]->GetComponent<NetProbeTail>()->text = "t";
        if (step == 9) make();
        // Longer than the 0.2 s between records, so each step has time for at least one.
        harness.RunFor(0.3);
        note(step);
    }
    NetClient::reuseStreamRecord = was;
    return read;
}

TEST(NetStreamRecordTest, RecordsWrittenIntoTheLastOnesStorageReadTheSame) {
    const auto fresh = ReadAcrossTheRoom(false);
    const auto kept = ReadAcrossTheRoom(true);
    // Must hold before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(fresh.size(), kept.size());
    for (std::size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(fresh[i], kept[i]) << "line " << i;
    // Every object's records reached the reader, the grown and shrunk tails with them.
    std::string all;
    for (const std::string& line : fresh)
        all += line + "\n";
    // These searches guard against two runs that agree because little was sent. The number after
    // the slash is 2 for the long text as for the short one, so it does not count characters.
    EXPECT_NE(all.find(std::string(40, 'w') + "7/2"), std::string::npos) << all;
    EXPECT_NE(all.find(" t7/2"), std::string::npos) << all;
    // The loop's last step is 11, so a line beginning this way shows that the reader still had
    // objects at the end.
    EXPECT_NE(all.find("11 view"), std::string::npos) << all;
}

TEST(NetHarnessTest, AScriptedRunRepeatsExactly) {
    // Builds content, harness and recorders anew on each call, so the two runs share no peers,
    // rooms or recorded events.
    auto run = [] {
        test::NetContent content;
        NetHarness harness(content.folder());
        std::vector<std::unique_ptr<NetRecorder>> recorders;
        for (const char* name : {"A", "B", "C"}) {
            recorders.push_back(std::make_unique<NetRecorder>());
            harness.AddPeer(name).client->AddCallbackTarget(recorders.back().get());
        }
        harness.Step();
        harness.peer(0).client->CreateRoom("R");
        harness.RunFor(0.1);
        harness.peer(1).client->JoinRoom("R");
        harness.peer(2).client->JoinRoom("R");
        harness.RunFor(0.1);
        NetworkView* view = nullptr;
        harness.With(harness.peer(1), [&] {
            view = harness.peer(1)
                       .client->Instantiate("NetPlane", Vector3::zero(), Quaternion::identity())
                       ->GetComponent<NetworkView>();
        });
        harness.peer(0).client->room()->SetCustomProperties({{"k", 1}});
        harness.RunFor(0.5);
        view->RPC("RPC_Note", NetTarget::All, "x");
        // The leaver is the creator, not the owner of the plane, so the object outlives it and
        // peer 2 still has a copy to read at the end.
        harness.peer(0).client->LeaveRoom();
        harness.RunFor(1.0);
        std::vector<std::string> transcript;
        for (auto& r : recorders) {
            transcript.insert(transcript.end(), r->events.begin(), r->events.end());
            // Marks where one peer's events end, so that an event moving from one recorder to the
            // next changes the transcript.
            transcript.push_back("|");
        }
        NetProbe* copy = harness.peer(2).client->FindView(view->viewID)->GetComponent<NetProbe>();
        for (const auto& rec : copy->stream)
            transcript.push_back(std::to_string(rec.value) + "@" + std::to_string(rec.timestamp));
        transcript.insert(transcript.end(), copy->calls.begin(), copy->calls.end());
        return transcript;
    };
    auto first = run();
    // Two empty transcripts would also be equal; asking for more than ten entries makes sure that
    // the script did something.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace sortie::engine
