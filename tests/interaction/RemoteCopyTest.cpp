/*
 * Checks that an aircraft's camera rig exists for its owner and not on the copies that others see.
 * One test runs two networked peers in one process: the fixture brings both into a room, then the
 * test spawns an aircraft on one and inspects both worlds. The other walks the observer prefabs in
 * the content library and strips a clone of each. Both rely on one recursive count of rig tags.
 * The mode, team and camera statics are not owned by a world, so the fixture resets them on both
 * sides of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/net/NetHarness.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/FloatingOrigin.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

std::filesystem::path Content() {
    // An unset variable and an empty one both fall back to the relative path, which then depends
    // on the working directory.
    if (const char* env = std::getenv("SORTIE_CONTENT"); env && *env) return env;
    return "content";
}

// Every object of a tree carrying a camera-rig tag, active or not.
int Rigs(engine::GameObject* go) {
    int n = 0;
    // A matching tag adds 1, so a manager with three pivots below it counts 4.
    for (const char* tag : {"CamManager", "CamPivot1", "CamPivot2", "CamPivot3"})
        n += go->CompareTag(tag);
    for (int i = 0; i < go->childCount(); ++i)
        n += Rigs(go->childAt(i));
    return n;
}

// Two peers of one room: Alpha flies an F-16C, Bravo shows Alpha's copy of it.
class RemoteCopies : public ::testing::Test {
protected:
    RemoteCopies() : net(Content()), a(net.AddPeer("Alpha")), b(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        CameraManager::index = 0;
        for (auto* p : {&a, &b})
            net.With(*p, [&] { p->world->CreateGameObject("SeaLevel")->tag = "SeaLevel"; });
        net.Step(5);
        net.With(a, [&] { a.client->CreateRoom("IC"); });
        // ASSERT macros cannot be used in a constructor, so a wait that times out is recorded and
        // the test body still runs.
        EXPECT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
        // Joining goes by room name, so Alpha's room has to exist first.
        net.With(b, [&] { b.client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return b.client->inRoom() && a.client->room()->playerCount() == 2; }));
    }
    ~RemoteCopies() override {
        MainGamePlay::ResetSession();
        CameraManager::index = 0;
        // This static outlives the fixture, so it must not keep a camera of this test.
        CameraManager::activeCamera = nullptr;
    }
    // Must stay declared above the peers: members are initialised in declaration order, and both
    // references come from calls on net.
    engine::NetHarness net;
    engine::NetHarness::Peer& a;
    engine::NetHarness::Peer& b;
};

TEST_F(RemoteCopies, TheOwnersAircraftCarriesItsCamerasAndTheCopyNone) {
    const engine::Vector3 at(200, 4500, -8000);
    net.With(a, [&] {
        MainGamePlay::playerTeamId = 1;
        a.client->Instantiate("F16C_player_network", at, engine::Quaternion::identity(), 0,
                              MainGamePlayPlayerSpawn::CreationData(at));
    });
    // The copy shows 6 s after its network object arrives.
    ASSERT_TRUE(net.RunUntil(
        [&] {
            auto* m = b.world->FindObjectOfType<PlayerManagerNET>();
            return m != nullptr && m->aircraft && m->aircraft->activeSelf();
        },
        8.0));
    net.Step(5);
    PlayerManagerNET* mine = nullptr;
    PlayerManagerNET* copy = nullptr;
    net.With(a, [&] { mine = a.world->FindObjectOfType<PlayerManagerNET>(); });
    net.With(b, [&] { copy = b.world->FindObjectOfType<PlayerManagerNET>(); });
    ASSERT_TRUE(mine && mine->aircraft);
    ASSERT_TRUE(copy && copy->aircraft);
    net.With(a, [&] {
        engine::GameObject* cams = a.world->FindWithTag("CamManager");
        // A failure here leaves just this lambda; Bravo's checks below still run.
        ASSERT_NE(cams, nullptr);
        EXPECT_TRUE(cams->transform()->IsChildOf(mine->aircraft->transform()));
        EXPECT_NE(a.world->FindWithTag("CamPivot1"), nullptr);
        EXPECT_NE(mine->aircraft->GetComponentInChildren<FloatingOrigin>(), nullptr);
    });
    net.With(b, [&] {
        // The count covers the copy's own tree, the tag search Bravo's whole world, so a rig
        // detached from the aircraft would show too.
        EXPECT_EQ(Rigs(copy->aircraft.get()), 0);
        EXPECT_EQ(b.world->FindWithTag("CamManager"), nullptr);
        EXPECT_EQ(copy->aircraft->GetComponentInChildren<FloatingOrigin>(true), nullptr)
            << "a copy must never move the world";
    });
}

TEST(ObserverContent, NoObserverCopyCarriesACameraRigOnceBuilt) {
    engine::World world;
    engine::ContentLibrary& library = engine::ContentLibrary::Install(world, Content());
    int checked = 0;
    for (const engine::ContentLibrary::Document* doc : library.documents()) {
        const std::string& name = doc->name;
        if (name.find("_observer") == std::string::npos || doc->kind != "prefab") continue;
        engine::GameObject* prefab = engine::Resources::Load(name);
        ASSERT_NE(prefab, nullptr) << name;
        engine::GameObject* copy = world.CloneAsset(prefab);
        CameraManager::StripCameraRigs(copy);
        EXPECT_EQ(Rigs(copy), 0) << name;
        world.DestroyImmediate(copy);
        ++checked;
    }
    // Without this floor, a filter that matched nothing would let the test pass unchecked.
    EXPECT_GE(checked, 9);
}

}  // namespace
}  // namespace sortie
