/*
 * Runs two networking helpers, the writing of a player property and the timed removal of an
 * object, against a client in offline mode. The constructor installs the client, gives it a source
 * of prefabs and creates a room, so each test starts inside one. Property writes are given a few
 * steps before they are read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ref.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "game/foundation/TimedDestroy.h"
#include "game/foundation/UtilityFunctions.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetClient;
using engine::Ref;

// An offline room: the local player is master and controls every network object.
class NetworkHelpersTest : public engine::test::EngineTest {
protected:
    NetworkHelpersTest() {
        client = &NetClient::Install(world);
        // Answers null for an unknown name. The one known prefab is built on first request and
        // reused after that.
        client->SetPrefabSource([this](const std::string& name) -> GameObject* {
            if (name != "Wreck_network") return nullptr;
            if (prefab == nullptr) {
                prefab = world.CreateAsset(name);
                prefab->AddComponent<engine::NetworkView>();
                prefab->AddComponent<TimedDestroy>()->timeOut = 2.0f;
            }
            return prefab;
        });
        // Offline mode comes before CreateRoom, so the room opens without a server.
        client->SetOfflineMode(true);
        client->CreateRoom("Training");
        Step();
    }

    NetClient* client = nullptr;
    GameObject* prefab = nullptr;
};

TEST_F(NetworkHelpersTest, SavePlayerPropertyAddsOrReplacesAKey) {
    ASSERT_TRUE(client->inRoom());
    engine::NetPlayer* me = client->localPlayer();
    ASSERT_NE(me, nullptr);
    UtilityFunctions::SavePlayerProperty(me, "kills", 1);
    UtilityFunctions::SavePlayerProperty(me, "deaths", 4);
    Step(2);
    // Writing kills again must replace 1 by 3 and leave deaths at 4, so a save may not swap out
    // the whole property set.
    UtilityFunctions::SavePlayerProperty(client->localPlayer(), "kills", 3);
    Step(2);
    me = client->localPlayer();
    EXPECT_EQ(me->customProperties().Get<int>("kills"), 3);
    EXPECT_EQ(me->customProperties().Get<int>("deaths"), 4);
    UtilityFunctions::SavePlayerProperty(nullptr, "kills", 9);  // no player: nothing to do
}

TEST_F(NetworkHelpersTest, TimedDestroyRemovesANetworkObjectThroughTheRoom) {
    Ref<GameObject> wreck =
        client->Instantiate("Wreck_network", engine::Vector3::zero(), engine::Quaternion::identity());
    ASSERT_TRUE(wreck);
    // Read while the object lives, since the id is needed after wreck has turned empty.
    const int viewId = wreck->GetComponent<engine::NetworkView>()->viewID;
    ASSERT_NE(client->FindView(viewId), nullptr);
    // 60 steps of 0.1 s make 6 s, well past the 2 s timeout.
    Step(60, 0.1f);
    EXPECT_FALSE(wreck);
    EXPECT_EQ(client->FindView(viewId), nullptr);
}

}  // namespace
}  // namespace sortie
