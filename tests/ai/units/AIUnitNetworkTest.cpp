// An AI pair that the master creates flies on three clients: every client builds its own actors 5 s after the
// network objects and keeps them on the master's through the movement stream; what ends, explodes or steers a
// unit comes only from the master; a copy's hits reach the master, whose actor alone reports the kill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/ai/units/AIGroupSpawnNET.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/ai/units/SyncMovement.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/network/NetworkCatalogue.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGameSession.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageExplode.h"
#include "tests/network/NetworkContent.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;
using C = MainGameSession::CreditType;
using engine::GameObject;
using engine::NetHarness;
using engine::Vector2;
using engine::Vector3;

// The flight environment's chat lines.
class ChatLines : public engine::Component {
public:
    std::vector<std::string> lines;
    void SendSystemMessage(std::string text) { lines.push_back(std::move(text)); }
};

}  // namespace
}  // namespace sortie

SORTIE_REGISTER(sortie::ChatLines) {
    c.Method("SendSystemMessage", &sortie::ChatLines::SendSystemMessage);
}

namespace sortie {
namespace {

// Alpha (team 1) is the master; Bravo (team 2) and Charlie (team 1) join. Every line is 100 ms one way.
class AIUnitNetwork : public ::testing::Test {
protected:
    static constexpr double kLinkDelay = 0.1;  // s, one way

    AIUnitNetwork() : net(networktest::ContentFolder()) {
        MainGamePlay::ResetSession();
        NetHarness::Link link;
        link.delay = kLinkDelay;
        net.SetLink(link);
        peers = {&net.AddPeer("Alpha"), &net.AddPeer("Bravo"), &net.AddPeer("Charlie")};
        net.onPeerEnter = [this](NetHarness::Peer& p) {
            MainGamePlay::playerTeamId = Team(p);
            MainGamePlay::allow_player_damage = 1;
        };
        for (NetHarness::Peer* p : peers)
            net.With(*p, [&] {
                EXPECT_TRUE(p->world->LoadScene("FlightTest"));
                // The AI templates fly on their own model; a linked autopilot is what the relay carries.
                for (const char* unit : {"F16C_AI", "MIG29A_AI"})
                    engine::Resources::Load(unit)->AddComponent<SimPlaneAutoPilot>()->isAI = true;
            });
        EXPECT_TRUE(net.RunUntil([&] {
            return std::all_of(peers.begin(), peers.end(),
                               [](NetHarness::Peer* p) { return p->client->isConnected(); });
        }));
        net.With(alpha(), [&] { alpha().client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return alpha().client->inRoom(); }));
        for (NetHarness::Peer* p : {&bravo(), &charlie()}) {
            net.With(*p, [&] { p->client->JoinRoom("IC"); });
            EXPECT_TRUE(net.RunUntil([&] { return p->client->inRoom(); }));
        }
        EXPECT_TRUE(net.RunUntil([&] { return alpha().client->room()->playerCount() == 3; }));
        for (NetHarness::Peer* p : peers)
            net.With(*p, [&] { MakeSession(*p); });
        net.RunFor(1.0);
    }
    ~AIUnitNetwork() override {
        MainGamePlay::ResetSession();
        BattleRewardPanelController::ResetSesssionData();
    }

    NetHarness::Peer& Named(const std::string& name) {
        return **std::find_if(peers.begin(), peers.end(), [&](NetHarness::Peer* p) { return p->name == name; });
    }
    NetHarness::Peer& alpha() { return Named("Alpha"); }
    NetHarness::Peer& bravo() { return Named("Bravo"); }
    NetHarness::Peer& charlie() { return Named("Charlie"); }
    static int Team(const NetHarness::Peer& p) { return p.name == "Bravo" ? 2 : 1; }

    // The battle's referee on every client, as the session builds it.
    void MakeSession(NetHarness::Peer& p) {
        engine::World& w = *p.world;
        p.client->localPlayer()->SetCustomProperties({{"assigned_team_id", Team(p)}});
        GameObject* t = w.CreateGameObject("Tickets", nullptr, false);
        t->AddComponent<engine::NetworkView>()->viewID = 7;
        auto* tickets = t->AddComponent<MainGameBattleTicketManager>();
        t->SetActive(true);
        GameObject* fe = w.CreateGameObject("FlightEnvironment");
        fe->tag = "FlightEnvironment";
        fe->AddComponent<ChatLines>();
        GameObject* s = w.CreateGameObject("Session", nullptr, false);
        s->AddComponent<engine::NetworkView>()->viewID = 2;
        auto* referee = s->AddComponent<MainGameSession>();
        referee->mainGameBattleTicketManager = tickets;
        referee->flightEnv = fe;
        s->SetActive(true);
        tickets->StartBattleTicket();
    }

    // The master's pair: an F-16C and a MiG-29A of one flight, 300 m apart at 5 000 m, heading north.
    void SpawnPair() {
        net.With(alpha(), [&] {
            int i = 0;
            for (const char* unit : {"F16C_AI_network", "MIG29A_AI_network"}) {
                const Vector3 at(300.0f * static_cast<float>(i++), 5000, 0);
                GameObject* go = alpha().client->InstantiateRoomObject(
                    unit, at, engine::Quaternion::identity(), 0,
                    AIGroupSpawnNET::CreationData("USAF_CAP", 0.5f, "", at, engine::Quaternion::identity(), 100, 0, 1));
                ASSERT_NE(go, nullptr);
                viewIds.push_back(go->GetComponent<engine::NetworkView>()->viewID);
            }
        });
    }

    static AIManagerNET* Unit(NetHarness::Peer& p, int viewId) {
        engine::NetworkView* view = p.client->FindView(viewId);
        return view != nullptr ? view->GetComponent<AIManagerNET>() : nullptr;
    }
    static GameObject* Actor(NetHarness::Peer& p, int viewId) {
        AIManagerNET* unit = Unit(p, viewId);
        return unit != nullptr ? unit->actor.get() : nullptr;
    }
    bool ActorsEverywhere() {
        for (NetHarness::Peer* p : peers)
            for (int id : viewIds)
                if (Actor(*p, id) == nullptr) return false;
        return true;
    }
    // Spawned, on every client, warmed up and past the relays' arming.
    void SpawnAndSettle() {
        SpawnPair();
        ASSERT_TRUE(net.RunUntil([&] { return ActorsEverywhere(); }, 6.0));
        net.RunFor(10.0);
    }
    static Vector3 PositionOf(GameObject* actor) {
        if (auto* body = actor->GetComponent<engine::Rigidbody>()) return body->position();
        return actor->transform()->position();
    }
    int Dropped(NetHarness::Peer& p, const char* why = "dropped") { return p.LogCount(engine::LogLevel::Warning, why); }
    // A peer makes a call itself through an AI unit's view.
    template <class... A>
    void Forge(NetHarness::Peer& from, int viewId, engine::NetTarget target, const char* call, A... args) {
        net.With(from, [&] { Unit(from, viewId)->GetComponent<engine::NetworkView>()->RPC(call, target, args...); });
        net.RunFor(0.5);
    }
    int Credit(NetHarness::Peer& reader, NetHarness::Peer& of, C type) {
        engine::NetPlayer* player = reader.client->FindPlayer(of.client->localActor());
        return MainGameSession::GetPlayerProperty(player, MainGameSession::CreditKey(type));
    }

    NetHarness net;
    std::vector<NetHarness::Peer*> peers;
    std::vector<int> viewIds;
};

TEST_F(AIUnitNetwork, EveryClientBuildsItsActorsWithin5sAndKeepsThemWithin50mOfTheMasters) {
    SpawnPair();
    // Each client's actors come 5 s after its network objects, which reach the copies a link delay late.
    std::vector<double> objectAt(peers.size(), -1.0), madeAt(peers.size(), -1.0);
    const double start = net.time();
    while (net.time() - start < 7.0) {
        for (std::size_t i = 0; i < peers.size(); ++i) {
            if (objectAt[i] < 0 && Unit(*peers[i], viewIds[0]) && Unit(*peers[i], viewIds[1])) objectAt[i] = net.time();
            if (madeAt[i] < 0 && Actor(*peers[i], viewIds[0]) && Actor(*peers[i], viewIds[1])) madeAt[i] = net.time();
        }
        net.Step();
    }
    for (std::size_t i = 0; i < peers.size(); ++i) {
        SCOPED_TRACE(peers[i]->name);
        ASSERT_GE(objectAt[i], 0.0);
        ASSERT_GT(madeAt[i], 0.0);
        EXPECT_NEAR(madeAt[i] - objectAt[i], 5.0, 0.05);
        for (int id : viewIds) {
            GameObject* actor = Actor(*peers[i], id);
            EXPECT_EQ(actor->transform()->parent(), nullptr);
            // Only the master's actor is the unit; the others deal no damage and report nothing.
            EXPECT_EQ(actor->GetComponent<UnitMasterSettings>()->isREMOTE, i != 0);
            EXPECT_EQ(Unit(*peers[i], id)->isRemote, i != 0);
        }
    }
    // Warm-up: the copies correct their position from the 32nd record, 6.4 s of stream at 5 records a second.
    net.RunFor(10.0);
    for (std::size_t i = 1; i < peers.size(); ++i)
        for (int id : viewIds) {
            auto* sync = Unit(*peers[i], id)->GetComponent<SyncMovement>();
            ASSERT_NE(sync, nullptr);
            EXPECT_TRUE(sync->act) << peers[i]->name;
        }
    // The master's units turn away 20 degrees, which the copies' own pilots know nothing of: only the stream
    // takes them along.
    std::vector<float> eastBefore;
    net.With(alpha(), [&] {
        const engine::Quaternion turn = engine::Quaternion::Euler(0, 20, 0);
        for (int id : viewIds) {
            auto* body = Actor(alpha(), id)->GetComponent<engine::Rigidbody>();
            eastBefore.push_back(body->position().x);
            body->SetRotation(turn * body->rotation());
            body->SetVelocity(turn * body->velocity());
        }
    });
    float worst = 0.0f;
    for (int sample = 0; sample < 60; ++sample) {
        net.RunFor(0.25);
        for (int id : viewIds) {
            const Vector3 master = PositionOf(Actor(alpha(), id));
            for (std::size_t i = 1; i < peers.size(); ++i)
                worst = std::max(worst, Vector3::Distance(PositionOf(Actor(*peers[i], id)), master));
        }
    }
    EXPECT_LT(worst, 50.0f);
    // The master's units flew their new way, far from where the copies' pilots would have taken them.
    for (std::size_t i = 0; i < viewIds.size(); ++i)
        EXPECT_GT(PositionOf(Actor(alpha(), viewIds[i])).x - eastBefore[i], 500.0f) << i;
    for (NetHarness::Peer* p : peers)
        EXPECT_EQ(p->LogCount(engine::LogLevel::Error), 0) << p->name;
}

TEST_F(AIUnitNetwork, TheMastersExplosionAndRemovalReachEveryClient) {
    SpawnAndSettle();
    const int id = viewIds[0];
    net.With(alpha(), [&] { Actor(alpha(), id)->BroadcastMessage("ExecuteExplode"); });
    net.RunFor(1.0);
    for (NetHarness::Peer* p : peers)
        EXPECT_TRUE(Actor(*p, id)->GetComponent<SimDamageExplode>()->isExploded) << p->name;
    // The other unit flies on everywhere.
    for (NetHarness::Peer* p : peers)
        EXPECT_FALSE(Actor(*p, viewIds[1])->GetComponent<SimDamageExplode>()->isExploded) << p->name;

    // The wreck goes on the master: its watch takes the unit out of the room, and every client's actor with it.
    std::vector<engine::Ref<GameObject>> actors;
    for (NetHarness::Peer* p : peers)
        actors.emplace_back(Actor(*p, id));
    net.With(alpha(), [&] { engine::Object::Destroy(Actor(alpha(), id)); });
    net.RunFor(2.0 + 2 * kLinkDelay + 0.2);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        EXPECT_EQ(Unit(*peers[i], id), nullptr) << peers[i]->name;
        EXPECT_FALSE(actors[i]) << peers[i]->name;
        EXPECT_NE(Unit(*peers[i], viewIds[1]), nullptr) << peers[i]->name;
    }
    for (NetHarness::Peer* p : peers) {
        EXPECT_EQ(Dropped(*p), 0) << p->name;
    }
}

TEST_F(AIUnitNetwork, ACopyLostOnAnotherClientIsMadeAgainWhileTheMastersFliesOn) {
    SpawnAndSettle();
    const int id = viewIds[1];
    net.With(bravo(), [&] { engine::Object::Destroy(Actor(bravo(), id)); });
    net.RunFor(3.0);
    // Bravo's watch does not end a unit that the master runs.
    for (NetHarness::Peer* p : peers)
        EXPECT_NE(Unit(*p, id), nullptr) << p->name;
    ASSERT_TRUE(net.RunUntil([&] { return Actor(bravo(), id) != nullptr; }, 5.0));
    EXPECT_TRUE(Actor(bravo(), id)->GetComponent<UnitMasterSettings>()->isREMOTE);
    EXPECT_EQ(Dropped(alpha()) + Dropped(charlie()), 0);
}

TEST_F(AIUnitNetwork, CallsOnlyTheMasterMayMakeAreDroppedFromAnyoneElse) {
    SpawnAndSettle();
    const int id = viewIds[0];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto health = [&](NetHarness::Peer& p) { return Actor(p, id)->GetComponent<SimDamagablePart>()->health; };
    auto exploded = [&](NetHarness::Peer& p) { return Actor(p, id)->GetComponent<SimDamageExplode>()->isExploded; };
    auto speedTarget = [&](NetHarness::Peer& p) {
        return Actor(p, id)->GetComponent<SimPlaneAutoPilot>()->setAirSpeed;
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<NetHarness::Peer*> at;  // each writes one line
        const char* why;
    };
    using T = engine::NetTarget;
    const std::vector<Case> cases = {
        {"the unit removed",
         [&] { Forge(bravo(), id, T::All, N::RPC_Destroyed); },
         {&alpha(), &bravo(), &charlie()},
         "only the master runs"},
        {"the unit blown up",
         [&] { Forge(bravo(), id, T::Others, N::RPC_Explode); },
         {&alpha(), &charlie()},
         "only the master runs"},
        {"the autopilot steered",
         [&] { Forge(bravo(), id, T::Others, N::RPC_UpdateAutoPilot, 10.0f, 100.0f, Vector3(1, 0, 0)); },
         {&alpha(), &charlie()},
         "only the master runs"},
        {"a waypoint jumped",
         [&] { Forge(charlie(), id, T::Others, N::RPC_Sync_AI_Waypoint, 3); },
         {&alpha(), &bravo()},
         "only the master runs"},
        {"a hit with another team's side",
         [&] { Forge(bravo(), id, T::Others, N::RPC_PartialDamage, std::string("DamageEngine"), Vector2(50, 1)); },
         {&alpha(), &charlie()},
         "nor the sender's team"},
        {"a hit that is not a number",
         [&] { Forge(bravo(), id, T::Others, N::RPC_PartialDamage, std::string("DamageEngine"), Vector2(nan, 2)); },
         {&alpha(), &charlie()},
         "not a finite amount"},
        {"a part name too long",
         [&] { Forge(charlie(), id, T::Others, N::RPC_BreakAway, std::string(65, 'w')); },
         {&alpha(), &bravo()},
         "65 characters"},
    };
    const float speedBefore = speedTarget(alpha());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> before, lines;
        for (NetHarness::Peer* p : peers) {
            before.push_back(Dropped(*p));
            lines.push_back(Dropped(*p, c.why));
        }
        c.call();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            const int expected = std::count(c.at.begin(), c.at.end(), peers[i]) ? 1 : 0;
            EXPECT_EQ(Dropped(*peers[i]) - before[i], expected) << peers[i]->name;
            EXPECT_EQ(Dropped(*peers[i], c.why) - lines[i], expected) << peers[i]->name;
        }
        for (NetHarness::Peer* p : peers) {
            ASSERT_NE(Unit(*p, id), nullptr) << p->name;
            ASSERT_NE(Actor(*p, id), nullptr) << p->name;
            EXPECT_FALSE(exploded(*p)) << p->name;
            EXPECT_FLOAT_EQ(health(*p), 100.0f) << p->name;
        }
        EXPECT_FLOAT_EQ(speedTarget(alpha()), speedBefore);
    }
    // The master's own targets do reach the copies, at its next send.
    net.With(alpha(), [&] { Actor(alpha(), id)->GetComponent<SimPlaneAutoPilot>()->setAirSpeed = 222.0f; });
    net.RunFor(5.5);
    for (NetHarness::Peer* p : peers)
        EXPECT_FLOAT_EQ(speedTarget(*p), 222.0f) << p->name;
}

TEST_F(AIUnitNetwork, ACopysHitsReachTheMasterWhoseActorAloneCreditsTheKill) {
    SpawnAndSettle();
    const int id = viewIds[0];  // the F-16C, side 1; Bravo flies for team 2
    auto engineHealth = [&](NetHarness::Peer& p) {
        return Actor(p, id)
            ->transform()
            ->Find("DamageEngine")
            ->GetComponent<PartialDamageController>()
            ->myHealthPercentage;
    };
    // Bravo's gun hits the engine of its copy of the unit.
    auto bravoHits = [&](float damage) {
        net.With(bravo(), [&] {
            GameObject* part = Actor(bravo(), id)->transform()->Find("DamageEngine")->gameObject();
            part->SendMessageUpwards("SetLastDamageByPlayer", engine::Value::Record(bravo().client->localPlayer()));
            part->SendMessageUpwards("Damage", Vector2(damage, 2));
        });
        net.RunFor(0.5);
    };
    bravoHits(20);
    // Each client's engine took the hit once: Bravo's own, the master's and Charlie's by the relay.
    for (NetHarness::Peer* p : peers)
        EXPECT_FLOAT_EQ(engineHealth(*p), 80.0f) << p->name;
    // Hits closer together than 0.1 s go no further than the copy that took them.
    net.With(bravo(), [&] {
        GameObject* part = Actor(bravo(), id)->transform()->Find("DamageEngine")->gameObject();
        part->SendMessageUpwards("Damage", Vector2(10, 2));
        part->SendMessageUpwards("Damage", Vector2(10, 2));
    });
    net.RunFor(0.5);
    EXPECT_FLOAT_EQ(engineHealth(bravo()), 60.0f);
    EXPECT_FLOAT_EQ(engineHealth(alpha()), 70.0f);
    EXPECT_FLOAT_EQ(engineHealth(charlie()), 70.0f);
    bravoHits(50);  // the master's engine at 20 %: the next hit blows the unit up
    EXPECT_FALSE(Actor(alpha(), id)->GetComponent<SimDamageExplode>()->isExploded);
    bravoHits(1);
    net.RunFor(3.0);
    for (NetHarness::Peer* p : peers)
        EXPECT_TRUE(Actor(*p, id)->GetComponent<SimDamageExplode>()->isExploded) << p->name;
    EXPECT_TRUE(Actor(alpha(), id)->GetComponent<SimDamagablePart>()->isCrashReported);
    EXPECT_EQ(Actor(alpha(), id)->GetComponent<SimDamagablePart>()->lastDamageByPlayer, bravo().client->localActor());
    for (NetHarness::Peer* p : {&bravo(), &charlie()})
        EXPECT_FALSE(Actor(*p, id)->GetComponent<SimDamagablePart>()->isCrashReported) << p->name;
    // Counted once, on the master, and everyone reads the same credit.
    for (NetHarness::Peer* p : peers) {
        EXPECT_EQ(Credit(*p, bravo(), C::AIR_KILL), 1) << p->name;
        EXPECT_EQ(Credit(*p, alpha(), C::AIR_KILL), 0) << p->name;
        EXPECT_EQ(Credit(*p, charlie(), C::AIR_KILL), 0) << p->name;
    }
    for (NetHarness::Peer* p : peers)
        EXPECT_EQ(p->LogCount(engine::LogLevel::Warning, "RPC_CrashReport"), 0) << p->name;
}

TEST_F(AIUnitNetwork, WhenTheMasterLeavesTheNextClientRunsTheUnitsFromWhereItsCopiesFlew) {
    SpawnAndSettle();
    std::vector<Vector3> copyAt;
    for (int id : viewIds)
        copyAt.push_back(PositionOf(Actor(bravo(), id)));
    net.RemovePeer(0);
    peers.erase(peers.begin());
    ASSERT_TRUE(net.RunUntil([&] { return bravo().client->isMasterClient(); }));
    net.RunFor(1.0);
    for (std::size_t i = 0; i < viewIds.size(); ++i) {
        const int id = viewIds[i];
        ASSERT_NE(Actor(bravo(), id), nullptr);
        // The unit now: it deals damage and reports its loss, and goes on where the copy was.
        EXPECT_FALSE(Actor(bravo(), id)->GetComponent<UnitMasterSettings>()->isREMOTE);
        EXPECT_FALSE(Unit(bravo(), id)->isRemote);
        EXPECT_LT(Vector3::Distance(PositionOf(Actor(bravo(), id)), copyAt[i]), 300.0f);
        EXPECT_GT(Actor(bravo(), id)->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 50.0f);
        EXPECT_TRUE(Actor(charlie(), id)->GetComponent<UnitMasterSettings>()->isREMOTE);
    }
    // Charlie's copies follow the new master's stream.
    net.RunFor(5.0);
    float worst = 0.0f;
    for (int sample = 0; sample < 20; ++sample) {
        net.RunFor(0.25);
        for (int id : viewIds)
            worst =
                std::max(worst, Vector3::Distance(PositionOf(Actor(charlie(), id)), PositionOf(Actor(bravo(), id))));
    }
    EXPECT_LT(worst, 50.0f);
    for (NetHarness::Peer* p : peers)
        EXPECT_EQ(p->LogCount(engine::LogLevel::Error), 0) << p->name;
}

}  // namespace
}  // namespace sortie
