/*
 * Drives a NetClient in offline mode, where a room server private to the client answers it and no
 * other player exists. The tests follow one path: switch offline mode on, create a room, Step(),
 * then look at the client, the recorder's events and the probe's calls. A request does not act at
 * once: room changes, property writes and calls show up after a later Step(), so a check placed
 * before it would see the old state. Only the connection is there without a step.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::NetProbe;
using test::NetRecorder;

class NetOfflineTest : public test::EngineTest {
protected:
    // Runs after the members are built, so content.folder() is ready here. The content library
    // goes into the world ahead of the client, whose Instantiate looks prefabs up by name.
    NetOfflineTest() {
        ContentLibrary::Install(world, content.folder());
        client = &NetClient::Install(world);
        client->AddCallbackTarget(&recorder);
    }

    test::NetContent content;
    NetClient* client;
    NetRecorder recorder;
};

TEST_F(NetOfflineTest, OfflineCountsAsConnectedAndTheLocalPlayerIsMaster) {
    client->SetOfflineMode(true);
    EXPECT_TRUE(client->isConnected());
    NetRoomOptions options;
    options.maxPlayers = 1;
    ASSERT_TRUE(client->CreateRoom("Training", options));
    Step();
    // The whole list is compared, so an extra, missing or reordered event fails the test, not just
    // an absent one.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"ConnectedToMaster", "CreatedRoom", "JoinedRoom"}));
    ASSERT_TRUE(client->inRoom());
    EXPECT_EQ(client->room()->name(), "Training");
    EXPECT_TRUE(client->isMasterClient());
    ASSERT_NE(client->localPlayer(), nullptr);
    EXPECT_TRUE(client->localPlayer()->isLocal());
    EXPECT_TRUE(client->localPlayer()->isMasterClient());

    client->room()->SetCustomProperties({{"GAME_MODE", 1}, {"ROOM_TITLE", "Carrier ops"}});
    client->localPlayer()->SetCustomProperties({{"assigned_team_id", 2}});
    EXPECT_FALSE(client->room()->customProperties().Has("GAME_MODE"));  // the cache follows the server's answer
    Step();
    EXPECT_TRUE(recorder.Has("RoomProps(GAME_MODE,ROOM_TITLE)"));
    // The part before the colon is the player's nickname, which is blank here; the online
    // counterpart reads "PlayerProps(P3:...)".
    EXPECT_TRUE(recorder.Has("PlayerProps(:assigned_team_id)"));
    EXPECT_EQ(client->room()->customProperties().Get<int>("GAME_MODE"), 1);
    EXPECT_EQ(client->room()->customProperties().Get<std::string>("ROOM_TITLE"), "Carrier ops");
    EXPECT_EQ(client->localPlayer()->customProperties().Get<int>("assigned_team_id"), 2);
}

TEST_F(NetOfflineTest, NetworkObjectWithCreationDataAndCallsToEveryTarget) {
    client->SetOfflineMode(true);
    client->CreateRoom("Training");
    Step();
    GameObject* plane =
        client->Instantiate("NetPlane", Vector3(1, 2, 3), Quaternion::identity(), 0, {Vector3(10, 0, -5), 2});
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->activeInHierarchy());
    EXPECT_TRUE(test::VectorNear(plane->transform()->position(), Vector3(1, 2, 3), 1e-6f));
    auto* view = plane->GetComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isMine());
    EXPECT_EQ(view->ownerActor(), client->localActor());
    // An instantiated view gets a positive id, while a view placed by hand may be given a fixed
    // one, as in the scene view test below.
    EXPECT_GT(view->viewID, 0);
    ASSERT_EQ(view->instantiationData().size(), 2u);
    EXPECT_EQ(view->instantiationData()[1].As<int>(), 2);
    EXPECT_EQ(client->FindView(view->viewID), view);

    auto* probe = plane->GetComponent<NetProbe>();
    view->RPC("RPC_Note", NetTarget::All, "all");
    view->RPC("RPC_Note", NetTarget::Others, "others");
    view->RPC("RPC_Note", NetTarget::MasterClient, "master");
    view->RPC("RPC_Note", client->localPlayer(), "me");
    view->RPC("RPC_Ping", NetTarget::All);
    EXPECT_TRUE(probe->calls.empty());  // not at once: after the (private) server
    Step();
    // Five calls are sent and four arrive: "others" has nobody to go to, while "master" and "me"
    // both come back because the one player is also the master. The text after "from" is the blank
    // nickname.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"all from ", "master from ", "me from ", "Ping"}));

    // The id is copied first because the view goes away with its object and cannot be asked for it
    // after Destroy.
    const int viewId = view->viewID;
    EXPECT_TRUE(client->Destroy(plane));
    Step();
    EXPECT_EQ(client->FindView(viewId), nullptr);
}

TEST_F(NetOfflineTest, ARoomObjectNeedsTheMasterAndAPrefabWithAView) {
    EXPECT_EQ(client->Instantiate("NetPlane", Vector3::zero(), Quaternion::identity()), nullptr);
    EXPECT_TRUE(log.Contains("needs a room"));
    client->SetOfflineMode(true);
    client->CreateRoom("Training");
    Step();
    GameObject* unit = client->InstantiateRoomObject("NetPlane", Vector3::zero(), Quaternion::identity());
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->GetComponent<NetworkView>()->isRoomObject());
    EXPECT_TRUE(unit->GetComponent<NetworkView>()->isMine());
    EXPECT_EQ(client->Instantiate("NoView", Vector3::zero(), Quaternion::identity()), nullptr);
    EXPECT_TRUE(log.Contains("has no NetworkView"));
}

TEST_F(NetOfflineTest, LeavingTheRoomRemovesItsObjects) {
    client->SetOfflineMode(true);
    client->CreateRoom("Training");
    Step();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show after
    // the room is left.
    Ref<GameObject> plane = client->Instantiate("NetPlane", Vector3::zero(), Quaternion::identity());
    ASSERT_TRUE(plane);
    client->LeaveRoom();
    Step(2);
    EXPECT_FALSE(plane);
    EXPECT_TRUE(recorder.Has("LeftRoom"));
    EXPECT_TRUE(client->isConnected());
    EXPECT_FALSE(client->inRoom());
}

// Offline play runs the same server core as a room online: a table beyond the key limit is refused there (once
// logged, however often sent) and the local cache keeps what it had; the local player, master, closes the room.
TEST_F(NetOfflineTest, OfflinePlayGoesThroughTheServersChecks) {
    client->SetOfflineMode(true);
    client->CreateRoom("Training");
    Step();
    NetProperties many;
    // The loop runs up to and including the limit, so the table is one key too long: k0 to k256
    // make the 257 properties named in the log.
    for (std::size_t i = 0; i <= protocol::kMaxProperties; ++i)
        many.Set("k" + std::to_string(i), 1);
    client->room()->SetCustomProperties(many);
    client->room()->SetCustomProperties(many);
    Step();
    EXPECT_EQ(log.Count(LogLevel::Warning, "room server: dropped a malformed packet"), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("257 properties at byte"));
    EXPECT_TRUE(client->room()->customProperties().empty());
    EXPECT_FALSE(recorder.Has("RoomProps(k0,k1)"));

    client->room()->SetOpen(false);
    client->room()->SetVisible(false);
    Step();
    EXPECT_FALSE(client->room()->isOpen());
    EXPECT_FALSE(client->room()->isVisible());
    // Counts warnings of whatever text, so it also shows that closing and hiding the room added
    // none to the one above.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(NetOfflineTest, ASceneViewWithAFixedIdTakesCallsAndBelongsToTheRoom) {
    client->SetOfflineMode(true);
    client->JoinOrCreateRoom("Training");
    Step();
    ASSERT_TRUE(client->inRoom());
    EXPECT_TRUE(recorder.Has("CreatedRoom"));
    // Made inactive so that the view already has its id when SetActive(true) wakes it; FindView(7)
    // then finds it without a Step() between.
    GameObject* relay = Make("RoomEventRelay", nullptr, false);
    auto* view = relay->AddComponent<NetworkView>();
    view->viewID = 7;
    auto* probe = relay->AddComponent<NetProbe>();
    relay->SetActive(true);
    ASSERT_EQ(client->FindView(7), view);
    // Nobody instantiated this view, so it counts as the room's, and it is "mine" because the
    // local player is the master.
    EXPECT_TRUE(view->isRoomObject());
    EXPECT_TRUE(view->isMine());
    view->RPC("RPC_Note", NetTarget::All, "relay");
    Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"relay from "}));
}

}  // namespace
}  // namespace sortie::engine
