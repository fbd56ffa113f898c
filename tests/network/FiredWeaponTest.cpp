// A fired store has one twin: the client that fires it makes it, every other client binds its own copy of the
// store to it by the identity both name the store by, and the copy flies the real store's path until the real one
// ends, when the copy ends too.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/network/FiredWeaponID.h"
#include "game/network/FiredWeaponNET.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/network/FlightTestRoom.h"
#include "tests/network/NetworkContent.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;
using engine::GameObject;
using engine::NetHarness;
using engine::Value;
using engine::Vector3;

// Alpha is the room's master, Bravo another member; the room publishes user ids, as the game's rooms do.
class FiredWeaponRoom : public ::testing::Test {
protected:
    explicit FiredWeaponRoom(const NetHarness::Link& link = {})
        : net(networktest::ContentFolder()),
          linked_((net.SetLink(link), true)),
          alpha(net.AddPeer("Alpha", "1.0", "U-Alpha")),
          bravo(net.AddPeer("Bravo", "1.0", "U-Bravo")) {
        MainGamePlay::ResetSession();
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = &p == &alpha ? 1 : 2; };
        EXPECT_TRUE(net.RunUntil([&] {
            return alpha.client->state() == engine::NetClient::State::Connected &&
                   bravo.client->state() == engine::NetClient::State::Connected;
        }));
        engine::NetRoomOptions options;
        options.publishUserId = true;
        net.With(alpha, [&] { alpha.client->CreateRoom("IC", options); });
        EXPECT_TRUE(net.RunUntil([&] { return alpha.client->inRoom(); }));
        net.With(bravo, [&] { bravo.client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return bravo.client->inRoom() && alpha.client->room()->playerCount() == 2; }));
    }
    ~FiredWeaponRoom() override { MainGamePlay::ResetSession(); }

    // A store S on a pylon P under a root R, as a hard point leaves it; ai: R is the actor of an AI network object
    // with that view id, whose name each client stamps with its own time.
    static FiredWeaponID* Store(NetHarness::Peer& p, const std::string& rootName, int aiView = 0) {
        FiredWeaponID* id = nullptr;
        GameObject* root = p.world->CreateGameObject(rootName);
        GameObject* pylon = p.world->CreateGameObject("P", root->transform());
        GameObject* store = p.world->CreateGameObject("S", pylon->transform());
        auto* body = store->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        id = store->AddComponent<FiredWeaponID>();
        id->firedNetworkPrefab = engine::Resources::Load(N::FiredWeaponTwin);
        if (aiView != 0) {
            // Never woken: it only tells whose actor R is.
            GameObject* unit = p.world->CreateGameObject("Unit_AI_network", nullptr, false);
            unit->AddComponent<engine::NetworkView>()->viewID = aiView;
            unit->AddComponent<AIManagerNET>()->actorList.emplace_back(root);
        }
        return id;
    }
    static int Twins(NetHarness::Peer& p) {
        return static_cast<int>(p.world->FindObjectsOfType<FiredWeaponNET>(true).size());
    }

    NetHarness net;
    bool linked_;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
};

TEST_F(FiredWeaponRoom, AStoreIsKnownByItsOwnerOrUnitAndItsPathWithoutTheRoot) {
    struct Case {
        const char* what;
        bool onBravo;
        std::function<FiredWeaponID*()> make;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"a player's store", false,
         [&] {
             FiredWeaponID* s = Store(alpha, "R");
             s->SendMessage("SetOwnerPlayer", Value::Record(alpha.client->localPlayer()));
             return s;
         },
         "U-Alpha_S/P/"},
        {"the copy of it on another client", true,
         [&] {
             FiredWeaponID* s = Store(bravo, "R~1001");
             s->SendMessage("SetRemoteMode");
             s->SendMessage("SetOwnerPlayer", Value::Record(bravo.client->FindPlayer(alpha.client->localActor())));
             return s;
         },
         "U-Alpha_S/P/"},
        {"an AI unit's store on the master", false,
         [&] {
             FiredWeaponID* s = Store(alpha, "F16C_AI_12.5", 2001);
             s->SendMessage("SetAIAircraft");
             return s;
         },
         "2001_S/P/"},
        {"the same unit's store elsewhere, whose root has another stamp", true,
         [&] {
             FiredWeaponID* s = Store(bravo, "F16C_AI_13.0166", 2001);
             s->SendMessage("SetAIAircraft");
             return s;
         },
         "2001_S/P/"},
        {"an AI store whose unit has no network object", false,
         [&] {
             FiredWeaponID* s = Store(alpha, "Loose_AI");
             s->SendMessage("SetAIAircraft");
             return s;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FiredWeaponID* id = nullptr;
        NetHarness::Peer& p = c.onBravo ? bravo : alpha;
        net.With(p, [&] { id = c.make(); });
        EXPECT_EQ(id->Identity(), c.id);
    }
}

TEST_F(FiredWeaponRoom, OnlyTheOwnerOrTheMasterForAIUnitsMakesATwin) {
    struct Case {
        const char* what;
        bool onAlpha;  // the master
        std::function<void(FiredWeaponID*, NetHarness::Peer&)> setUp;
        int twins;
        int noIdentityLines;
    };
    auto owned = [](FiredWeaponID* s, NetHarness::Peer& p) {
        s->SendMessage("SetOwnerPlayer", Value::Record(p.client->localPlayer()));
    };
    auto ai = [](FiredWeaponID* s, NetHarness::Peer&) { s->SendMessage("SetAIAircraft"); };
    const std::vector<Case> cases = {
        {"the owner's store, on a member that is not master", false, owned, 1, 0},
        {"a copy's store", false,
         [&](FiredWeaponID* s, NetHarness::Peer& p) {
             s->SendMessage("SetRemoteMode");
             owned(s, p);
         },
         0, 0},
        {"an AI store on the master", true, ai, 1, 0},
        {"an AI store on a member that is not master", false, ai, 0, 0},
        {"a store nobody named (a line for each release it hears)", false, [](FiredWeaponID*, NetHarness::Peer&) {}, 0,
         2},
    };
    int view = 3001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetHarness::Peer& p = c.onAlpha ? alpha : bravo;
        const int before[] = {Twins(alpha), Twins(bravo)};
        const int lines = p.LogCount(engine::LogLevel::Error, FiredWeaponID::kNoIdentity);
        FiredWeaponID* store = nullptr;
        net.With(p, [&] {
            store = Store(p, "R", ++view);
            c.setUp(store, p);
            store->SendMessage("Fire");
            store->SendMessage("Fire");  // heard twice (the hard point's broadcast and a replay): still one twin
        });
        net.RunFor(0.5);
        EXPECT_EQ(Twins(alpha) - before[0], c.twins);
        EXPECT_EQ(Twins(bravo) - before[1], c.twins);
        EXPECT_EQ(p.LogCount(engine::LogLevel::Error, FiredWeaponID::kNoIdentity) - lines, c.noIdentityLines);
        if (c.twins > 0) {
            // The creator's twin drives the store it came from.
            ASSERT_TRUE(store->firedWeaponNET);
            EXPECT_EQ(store->boundTwin.get(), store->firedWeaponNET.get());
        }
    }
}

TEST_F(FiredWeaponRoom, ATwinWithoutAMatchingStoreStaysInert) {
    FiredWeaponID* other = nullptr;
    net.With(bravo, [&] { other = Store(bravo, "R"); });  // named by nobody: no identity to match
    for (const std::string& id : {std::string("U-Nobody_S/P/"), std::string()}) {
        SCOPED_TRACE("identity '" + id + "'");
        net.With(alpha, [&] {
            alpha.client->Instantiate(N::FiredWeaponTwin, Vector3(0, 100, 0), engine::Quaternion::identity(), 0,
                                      {engine::NetValue(id)});
        });
        net.RunFor(1.5);  // a few records
        for (FiredWeaponNET* twin : bravo.world->FindObjectsOfType<FiredWeaponNET>(true)) {
            EXPECT_FALSE(twin->isMove);
            EXPECT_FALSE(twin->sync_target);
        }
        EXPECT_FALSE(other->boundTwin);
        EXPECT_TRUE(other->transform()->position() == Vector3::zero());
    }
    EXPECT_EQ(alpha.LogCount(engine::LogLevel::Warning), 0);
    EXPECT_EQ(bravo.LogCount(engine::LogLevel::Warning), 0);
}

TEST_F(FiredWeaponRoom, AReloadedHardPointsSecondStoreBindsItsOwnTwin) {
    // Both stores of one hard point carry one identity; each twin takes a store no other twin drives.
    std::vector<FiredWeaponID*> fired;
    for (int i = 0; i < 2; ++i) {
        FiredWeaponID* copy = nullptr;
        net.With(bravo, [&] {
            copy = Store(bravo, "R~1001");
            copy->SendMessage("SetRemoteMode");
            copy->SendMessage("SetOwnerPlayer", Value::Record(bravo.client->FindPlayer(alpha.client->localActor())));
        });
        net.With(alpha, [&] {
            FiredWeaponID* real = Store(alpha, "R");
            real->SendMessage("SetOwnerPlayer", Value::Record(alpha.client->localPlayer()));
            real->SendMessage("Fire");
        });
        net.RunFor(0.5);
        fired.push_back(copy);
    }
    ASSERT_TRUE(fired[0]->boundTwin);
    ASSERT_TRUE(fired[1]->boundTwin);
    EXPECT_NE(fired[0]->boundTwin.get(), fired[1]->boundTwin.get());
}

// Alpha flies an F-16C and fires its wing-tip AIM-9M; Bravo shows a copy of the aircraft.
class FiredMissile : public FiredWeaponRoom {
protected:
    static constexpr const char* kRail = "Weapons/Pylon1/HP1_AIM9M";

    // 200 ms from the owner to the copy: 100 ms to the server and 100 ms on.
    static NetHarness::Link Line() {
        NetHarness::Link link;
        link.delay = 0.1;
        return link;
    }
    FiredMissile() : FiredWeaponRoom(Line()) {
        for (NetHarness::Peer* p : {&alpha, &bravo})
            net.With(*p, [&] { EXPECT_TRUE(p->world->LoadScene("FlightTest")); });
        owner = networktest::SpawnF16C(net, alpha);
        EXPECT_TRUE(net.RunUntil([&] { return Copy() != nullptr; }, 8.0));
        net.RunFor(6.0);  // the copy knows its owner, so its stores know their identity
    }
    GameObject* Copy() const { return networktest::ShownCopy(bravo); }
    static WeaponHanger* Rail(GameObject* aircraft) {
        return aircraft->transform()->Find(kRail)->gameObject()->GetComponent<WeaponHanger>();
    }
    static Vector3 FromSeaLevel(NetHarness::Peer& p, const Vector3& at) {
        GameObject* sea = p.world->FindWithTag("SeaLevel");
        return sea != nullptr ? at - sea->transform()->position() : at;
    }

    PlayerManagerNET* owner = nullptr;
};

TEST_F(FiredMissile, HasOneTwinThatKeepsTheCopyOnItsPathAndTakesItAlongWhenItEnds) {
    GameObject* realStore = Rail(owner->aircraft.get())->ordnance();
    GameObject* copyStore = Rail(Copy())->ordnance();
    ASSERT_NE(realStore, nullptr);
    ASSERT_NE(copyStore, nullptr);
    const std::string id = "U-Alpha_" + realStore->name + "/HP1_AIM9M/Pylon1/Weapons/";
    EXPECT_EQ(realStore->GetComponent<FiredWeaponID>()->Identity(), id);
    EXPECT_EQ(copyStore->GetComponent<FiredWeaponID>()->Identity(), id);
    EXPECT_EQ(Twins(alpha), 0);
    // A copy is moved to its owner's pose rather than flown: its hanging store must stay on its rail all the same,
    // or it would leave from tens of metres behind.
    EXPECT_LT(Vector3::Distance(copyStore->transform()->position(), Rail(Copy())->transform()->position()), 0.01f);

    net.With(alpha, [&] { Rail(owner->aircraft.get())->gameObject()->BroadcastMessage("Fire"); });
    net.RunFor(0.5);
    ASSERT_EQ(Twins(alpha), 1);
    ASSERT_EQ(Twins(bravo), 1);
    auto* twin = bravo.world->FindObjectOfType<FiredWeaponNET>();
    EXPECT_EQ(twin->myID, id);
    EXPECT_TRUE(twin->isRemote);
    EXPECT_EQ(twin->sync_target.get(), copyStore);
    EXPECT_FALSE(Rail(Copy())->loaded) << "the copy released its store as the owner did";

    // The real missile burns its motor for 5 s, from 260 to 730 m/s, and coasts; the copy, let go a line's delay
    // later, is put on its path once two records have come and flies it from there.
    const engine::Ref<GameObject> real(realStore);
    double worst = 0;
    for (int i = 0; i < 120; ++i) {
        net.RunFor(0.05);
        ASSERT_TRUE(real && twin->sync_target) << "both fly on";
        if (i < 10) continue;
        worst = std::max(worst, double{Vector3::Distance(FromSeaLevel(alpha, realStore->transform()->position()),
                                                         FromSeaLevel(bravo, copyStore->transform()->position()))});
    }
    EXPECT_LT(worst, 10.0);
    EXPECT_GT(realStore->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 650.0f) << "it burnt and flew";

    // The real missile ends; its twin goes everywhere and the copy explodes where it is.
    engine::Ref<GameObject> copyLeft(copyStore);
    net.With(alpha, [&] { engine::Object::Destroy(realStore); });
    net.RunFor(0.5);
    EXPECT_EQ(Twins(alpha), 0);
    EXPECT_EQ(Twins(bravo), 0);
    EXPECT_FALSE(copyLeft);
}

}  // namespace
}  // namespace sortie
