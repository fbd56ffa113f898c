// A kill made across the network: Alpha's gun hits its copy of Bravo's F-16C, the hits reach Bravo's aircraft, its
// engine blows it up, and Bravo's client reports the loss to the master, which credits Alpha once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "game/session/MainGameSession.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageExplode.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using C = MainGameSession::CreditType;
using engine::GameObject;
using engine::NetHarness;
using engine::Vector2;
using engine::Vector3;

// The game's content folder: the one the test run names, else the source tree's (tests run from its root).
std::filesystem::path Content() {
    if (const char* env = std::getenv("SORTIE_CONTENT"); env && *env) return env;
    return "content";
}

// Alpha (team 1) is the master; Bravo (team 2) flies the F-16C. Each runs its battle session.
class DamageKillCredit : public ::testing::Test {
protected:
    struct Peer {
        NetHarness::Peer* net = nullptr;
        int team = 0;
        MainGameSession* referee = nullptr;
        sessiontest::Recorder* chat = nullptr;
    };

    DamageKillCredit() : net(Content()) {
        MainGamePlay::ResetSession();
        alpha.net = &net.AddPeer("Alpha");
        alpha.team = 1;
        bravo.net = &net.AddPeer("Bravo");
        bravo.team = 2;
        net.onPeerEnter = [this](NetHarness::Peer& p) {
            MainGamePlay::playerTeamId = &p == alpha.net ? 1 : 2;
            MainGamePlay::allow_player_damage = 1;
        };
        for (Peer* p : {&alpha, &bravo})
            net.With(*p->net, [&] { EXPECT_TRUE(p->net->world->LoadScene("FlightTest")); });
        net.Step(5);
        net.With(*alpha.net, [&] { alpha.net->client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return alpha.net->client->inRoom(); }));
        net.With(*bravo.net, [&] { bravo.net->client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return bravo.net->client->inRoom(); }));
        for (Peer* p : {&alpha, &bravo})
            net.With(*p->net, [&] { MakeSession(*p); });
        net.RunFor(2.0);
        net.With(*bravo.net, [&] {
            const Vector3 at(0, 5000, 0);
            GameObject* go = bravo.net->client->Instantiate("F16C_player_network", at, engine::Quaternion::identity(),
                                                            0, MainGamePlayPlayerSpawn::CreationData(at));
            own = go->GetComponent<PlayerManagerNET>();
        });
        EXPECT_TRUE(net.RunUntil([&] { return Copy() != nullptr; }));
        net.RunFor(6.0);  // past the spawn grace
    }
    ~DamageKillCredit() override {
        MainGamePlay::ResetSession();
        BattleRewardPanelController::ResetSesssionData();
    }

    void MakeSession(Peer& p) {
        engine::World& w = *p.net->world;
        p.net->client->localPlayer()->SetCustomProperties({{"assigned_team_id", p.team}});
        GameObject* t = w.CreateGameObject("Tickets", nullptr, false);
        t->AddComponent<engine::NetworkView>()->viewID = 7;
        auto* tickets = t->AddComponent<MainGameBattleTicketManager>();
        t->SetActive(true);
        GameObject* fe = w.CreateGameObject("FlightEnvironment");
        fe->tag = "FlightEnvironment";
        p.chat = fe->AddComponent<sessiontest::Recorder>();
        GameObject* s = w.CreateGameObject("Session", nullptr, false);
        s->AddComponent<engine::NetworkView>()->viewID = 2;
        s->AddComponent<sessiontest::Recorder>();
        p.referee = s->AddComponent<MainGameSession>();
        p.referee->mainGameBattleTicketManager = tickets;
        p.referee->flightEnv = fe;
        s->SetActive(true);
        tickets->StartBattleTicket();
    }
    GameObject* Copy() const {
        auto* manager = alpha.net->world->FindObjectOfType<PlayerManagerNET>();
        return manager != nullptr ? manager->aircraft.get() : nullptr;
    }
    GameObject* Aircraft() const { return own->aircraft.get(); }
    // Alpha's gun hits the engine of its copy of Bravo's aircraft.
    void AlphaHits(float damage) {
        net.With(*alpha.net, [&] {
            GameObject* engine = Copy()->transform()->Find("DamageEngine")->gameObject();
            engine->SendMessageUpwards("SetLastDamageByPlayer",
                                       engine::Value::Record(alpha.net->client->localPlayer()));
            engine->SendMessageUpwards("Damage", Vector2(damage, 1));
        });
        net.RunFor(0.5);
    }
    int Credit(const Peer& p, C type) {
        engine::NetPlayer* player = alpha.net->client->FindPlayer(p.net->client->localActor());
        return MainGameSession::GetPlayerProperty(player, MainGameSession::CreditKey(type));
    }

    NetHarness net;
    Peer alpha, bravo;
    PlayerManagerNET* own = nullptr;
};

TEST_F(DamageKillCredit, AlphasKillOfBravoIsCreditedOnceOnTheMaster) {
    // Four hits take the engine to a fifth, the fifth blows the aircraft up.
    for (int i = 0; i < 4; ++i)
        AlphaHits(20);
    auto* engine = Aircraft()->transform()->Find("DamageEngine")->GetComponent<PartialDamageController>();
    EXPECT_FLOAT_EQ(engine->myHealthPercentage, 20);
    EXPECT_FALSE(Aircraft()->GetComponent<SimDamageExplode>()->isExploded);
    AlphaHits(1);
    EXPECT_TRUE(Aircraft()->GetComponent<SimDamageExplode>()->isExploded);
    EXPECT_TRUE(Aircraft()->GetComponent<SimDamagablePart>()->isCrashReported);
    // Hits on the wreck and its copy change nothing more, nor does the copy's explosion once the owner's relay
    // replays it there.
    AlphaHits(20);
    AlphaHits(20);
    net.With(*alpha.net, [&] { Copy()->BroadcastMessage("Explode"); });
    net.RunFor(3.0);
    EXPECT_EQ(Credit(alpha, C::PLAYER_KILL), 1);
    EXPECT_EQ(Credit(alpha, C::AIR_KILL), 1);
    EXPECT_EQ(Credit(alpha, C::SCORE), 4 + 2);
    EXPECT_EQ(Credit(bravo, C::DEATH), 1);
    EXPECT_EQ(alpha.chat->Count("chat:Bravo destroyed by ALPHA"), 1);
    EXPECT_TRUE(bravo.chat->entries.empty());  // the master announces
    // The copy on the master never reports: its owner did.
    EXPECT_TRUE(Copy()->GetComponent<SimDamagablePart>()->isExplode);
    EXPECT_FALSE(Copy()->GetComponent<SimDamagablePart>()->isCrashReported);
    EXPECT_EQ(alpha.net->LogCount(engine::LogLevel::Warning, "RPC_CrashReport"), 0);
    net.With(*alpha.net, [] { EXPECT_EQ(BattleRewardPanelController::playerKill, 1); });
}

}  // namespace
}  // namespace sortie
