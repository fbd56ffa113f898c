#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarButtonController.h"
#include "game/avionics/radar/RadarUIController.h"
#include "game/avionics/warning/RWRReceiver.h"
#include "game/avionics/warning/RWR_Controller.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/RadarNetworkController.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::Quaternion;
using engine::Vector3;

// What reached an aircraft as "__RadarScan", by signal type.
class WarningCounter : public engine::Component {
public:
    std::vector<int> types;
    void Heard(const RadarNetworkController::RWRSignature& s) { types.push_back(s.signal_type); }
};

std::filesystem::path ContentFolder() {
    if (const char* env = std::getenv("SORTIE_CONTENT"); env && *env) return env;
    return "content";
}

// Two peers of one room with different sea-level references. Alpha flies a stand-in aircraft with a warning
// receiver, a warning controller and the radar panel's controls; Bravo sees its copy and has a radar of its own.
class RadarWarningNetworkTest : public ::testing::Test {
protected:
    static constexpr const char* kAircraft = "A10A";
    static constexpr const char* kNetworkObject = "A10A_player_network";

    RadarWarningNetworkTest() : net(ContentFolder()), a(net.AddPeer("Alpha")), b(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        for (NetHarness::Peer* p : {&a, &b})
            net.With(*p, [&] {
                GameObject* sea = p->world->CreateGameObject("SeaLevel");
                sea->tag = "SeaLevel";
                sea->transform()->SetPosition(p == &a ? seaA : seaB);
                // The touch cockpit each player has.
                GameObject* touch = p->world->CreateGameObject("TouchControls");
                auto* manager = touch->AddComponent<BasicTouchControlManager>();
                manager->advTouchControl = p->world->CreateGameObject("Panel", touch->transform())
                                               ->AddComponent<AdvancedTouchControlController>();
                // The copy's template first, while the aircraft it nests is still as the content has it.
                for (const char* name : {"A10A_observer", kAircraft}) {
                    GameObject* aircraft = engine::Resources::Load(name);
                    aircraft->GetComponent<engine::BoxCollider>()->material = "metal";
                    aircraft->AddComponent<RWRReceiver>();
                    aircraft->AddComponent<RWR_Controller>();
                    aircraft->AddComponent<RadarButtonController>();
                    aircraft->AddComponent<RadarUIController>();
                    aircraft->AddComponent<WarningCounter>();
                }
            });
        net.Step(5);
        net.With(a, [&] { a.client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
        net.With(b, [&] { b.client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return b.client->inRoom() && a.client->room()->playerCount() == 2; }));
    }
    ~RadarWarningNetworkTest() override { MainGamePlay::ResetSession(); }

    PlayerManagerNET* Spawn(NetHarness::Peer& p, const Vector3& at) {
        PlayerManagerNET* mine = nullptr;
        net.With(p, [&] {
            MainGamePlay::playerTeamId = 1;
            GameObject* go = p.client->Instantiate(kNetworkObject, at, Quaternion::identity(), 0,
                                                   MainGamePlayPlayerSpawn::CreationData(at));
            mine = go ? go->GetComponent<PlayerManagerNET>() : nullptr;
        });
        return mine;
    }
    // The copy of Alpha's aircraft on Bravo, once shown (6 s after its network object arrives).
    GameObject* CopyOnBravo() {
        for (PlayerManagerNET* m : b.world->FindObjectsOfType<PlayerManagerNET>())
            if (m->isRemote() && m->GetComponent<engine::NetworkView>()->ownerActor() == a.client->localActor())
                return m->aircraft && m->aircraft->activeSelf() ? m->aircraft.get() : nullptr;
        return nullptr;
    }
    // Bravo's radar, 9 km south of Alpha's copy and facing it, searching.
    GenericRadarController* BravoRadar(GameObject* copy) {
        GenericRadarController* radar = nullptr;
        net.With(b, [&] {
            GameObject* rig = b.world->CreateGameObject("BravoRadar");
            rig->transform()->SetPosition(copy->transform()->position() + Vector3(0, 0, -9000));
            GameObject* stabilizer = b.world->CreateGameObject("Stabilizer", rig->transform());
            GameObject* disc = b.world->CreateGameObject("Disc", stabilizer->transform());
            radar = rig->AddComponent<GenericRadarController>();
            radar->tStabilizer = stabilizer->transform();
            radar->tRadarDisc = disc->transform();
            radar->radarHitLayer = 1 << 13;
            radar->radar_max_range = 100000.0f;
        });
        net.Step(1);
        net.With(b, [&] { radar->SetRadarMode(GenericRadarController::kCodeRWS); });
        return radar;
    }
    RWR_Controller* AlphaRWR(PlayerManagerNET* mine) { return mine->aircraft->GetComponent<RWR_Controller>(); }

    const Vector3 seaA{0.0f, -5.0f, 0.0f};
    const Vector3 seaB{300.0f, 20.0f, -100.0f};
    const Vector3 alphaAt{1000.0f, 3000.0f, 20000.0f};
    NetHarness net;
    NetHarness::Peer& a;
    NetHarness::Peer& b;
};

TEST_F(RadarWarningNetworkTest, ARadarOnBravoPaintingAlphasCopyReachesAlphasThreatList) {
    PlayerManagerNET* mine = Spawn(a, alphaAt);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(net.RunUntil([&] { return CopyOnBravo() != nullptr; }, 8.0));
    GameObject* copy = CopyOnBravo();
    GenericRadarController* radar = BravoRadar(copy);
    net.RunFor(3.0);

    RWR_Controller* rwr = AlphaRWR(mine);
    ASSERT_EQ(rwr->threatList.size(), 1u);
    const RWR_Controller::Threat& t = rwr->threatList[0];
    EXPECT_EQ(t.threatSignature, radar->radarUniqueSignature);
    EXPECT_EQ(t.threatSingalSignature, "RadarSingal");
    // Bravo measured the emitter from its sea level; Alpha places it from its own.
    const Vector3 emitterOnBravo = radar->transform()->position();
    EXPECT_TRUE(engine::test::VectorNear(t.sourcePosition, emitterOnBravo - seaB + seaA, 1e-2f));
    EXPECT_NEAR(t.signalStrength, 1.0f - 9000.0f / 100000.0f, 1e-3f);
    // The copy on Bravo keeps no list of its own: the warning belongs to the owner.
    EXPECT_TRUE(copy->GetComponent<RWR_Controller>()->threatList.empty());

    // A launch passes at once, and the list forgets the radar 8 to 9 s after it falls silent.
    net.With(b, [&] {
        radar->LockTarget(copy->transform(), GenericRadarController::RADAR_MODE::RWS);
        radar->SendRadarMissileLaunch();
        radar->SetRadarMode(GenericRadarController::kCodeOFF);
    });
    net.RunFor(0.5);
    ASSERT_EQ(rwr->threatList.size(), 1u);
    EXPECT_EQ(mine->aircraft->GetComponent<WarningCounter>()->types.back(), RadarNetworkController::kLaunch);
    const float heard = rwr->threatList[0].timeStamp;
    net.RunFor(7.0);
    EXPECT_EQ(rwr->threatList.size(), 1u);
    net.RunFor(2.5);
    EXPECT_TRUE(rwr->threatList.empty());
    EXPECT_GT(a.world->time() - heard, 8.0);
}

TEST_F(RadarWarningNetworkTest, TheCopysReceiverForwardsOneSignalEachHalfSecondWhateverTheRadar) {
    PlayerManagerNET* mine = Spawn(a, alphaAt);
    ASSERT_TRUE(net.RunUntil([&] { return CopyOnBravo() != nullptr; }, 8.0));
    GameObject* copy = CopyOnBravo();
    // Two radars track the copy once their search has it (a copy reflects only after its set-up): a lock signal
    // from each every beam tick.
    GenericRadarController* radars[] = {BravoRadar(copy), BravoRadar(copy)};
    net.RunFor(3.0);
    for (GenericRadarController* radar : radars)
        net.With(b, [&] { radar->LockTarget(copy->transform(), GenericRadarController::RADAR_MODE::RWS); });
    auto* heard = mine->aircraft->GetComponent<WarningCounter>();
    heard->types.clear();
    net.RunFor(4.0);
    EXPECT_GE(heard->types.size(), 6u);
    EXPECT_LE(heard->types.size(), 8u);
    for (int type : heard->types)
        EXPECT_EQ(type, RadarNetworkController::kLock);
}

TEST_F(RadarWarningNetworkTest, AMalformedCallIsDroppedWithOneLine) {
    PlayerManagerNET* mine = Spawn(a, alphaAt);
    ASSERT_TRUE(net.RunUntil([&] { return CopyOnBravo() != nullptr; }, 8.0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    net.With(b, [&] {
        PlayerManagerNET* remote = nullptr;
        for (PlayerManagerNET* m : b.world->FindObjectsOfType<PlayerManagerNET>())
            if (m->isRemote()) remote = m;
        ASSERT_NE(remote, nullptr);
        auto* view = remote->GetComponent<engine::NetworkView>();
        const std::string call = NetworkCatalogue::RPC_RadarScan;
        view->RPC(call, view->owner(), "S", Vector3(nan, 0, 0), 0.5f, "x", 5.0f, 0, 0);
        view->RPC(call, view->owner(), "S", Vector3(0, 0, 0), std::numeric_limits<float>::infinity(), "x", 5.0f, 0, 0);
        view->RPC(call, view->owner(), "S", Vector3(0, 0, 0), 0.5f, "x", 5.0f, 0, 3);
        view->RPC(call, view->owner(), "S", Vector3(0, 0, 0), 0.5f, "x", 5.0f, 0, -1);
        view->RPC(call, view->owner(), "S", Vector3(0, 0, 0), 0.5f, "x", 5.0f, 0);  // a short call finds no handler
        view->RPC(call, view->owner(), "S", Vector3(0, 3000, 9000), 0.5f, "good", 5.0f, 0, 0);
    });
    net.RunFor(0.5);
    RWR_Controller* rwr = AlphaRWR(mine);
    ASSERT_EQ(rwr->threatList.size(), 1u);
    EXPECT_EQ(rwr->threatList[0].threatSignature, "good");
    EXPECT_EQ(a.LogCount(engine::LogLevel::Warning, "RPC_RadarScan from actor"), 1);
}

// Alpha's copy on Bravo carries the same radar page and button as Bravo's own aircraft, and appears after it; the
// touch panel stays Bravo's.
TEST_F(RadarWarningNetworkTest, ACopyNeverTakesThePlayersPanel) {
    PlayerManagerNET* bravo = Spawn(b, Vector3(-3000, 3000, 0));
    ASSERT_NE(bravo, nullptr);
    net.RunFor(1.0);
    ASSERT_NE(Spawn(a, alphaAt), nullptr);
    ASSERT_TRUE(net.RunUntil([&] { return CopyOnBravo() != nullptr; }, 8.0));
    net.RunFor(8.0);  // both have passed their 5 s registration
    AdvancedTouchControlController* panel = b.world->FindObjectOfType<AdvancedTouchControlController>(true);
    EXPECT_EQ(panel->goRadar.get(), bravo->aircraft.get());
    EXPECT_EQ(panel->joystick_R_ButtonController.get(), bravo->aircraft.get());
    // Alpha's own panel is Alpha's aircraft's, and Bravo's copy on Alpha left it alone too.
    net.With(a, [&] {
        AdvancedTouchControlController* mine = a.world->FindObjectOfType<AdvancedTouchControlController>(true);
        ASSERT_NE(mine->goRadar.get(), nullptr);
        EXPECT_TRUE(mine->goRadar->CompareTag("Player"));
    });
}

}  // namespace
}  // namespace sortie

using sortie::WarningCounter;
SORTIE_REGISTER(WarningCounter) {
    c.Method("__RadarScan", &WarningCounter::Heard);
}
