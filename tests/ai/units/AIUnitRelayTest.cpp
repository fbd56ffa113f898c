// An AI unit's relays between two clients, on a small stand-in unit: which of the actor's events reach the other
// client's actor and when, how the movement stream warms up, and how often a copy's hits go out.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/ai/units/AIGroupSpawnNET.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/ai/units/SyncDamage.h"
#include "game/ai/units/SyncMovement.h"
#include "game/network/PoseRecord.h"
#include "game/session/MainGamePlay.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::Vector2;
using engine::Vector3;
using Heard = std::vector<std::string>;

// On the stand-in actor's root: what the network object sends down it.
class ActorProbe : public engine::Component {
public:
    // Messages are kept in arrival order and the tests compare the whole list, so an extra,
    // missing or swapped message fails them.
    Heard heard;
    void Note(std::string s) { heard.push_back(std::move(s)); }
    void REMOTE_BreakAway(std::string part) { Note("REMOTE_BreakAway " + part); }
    void REMOTE_EngineDamage(std::string engine) { Note("REMOTE_EngineDamage " + engine); }
    void REMOTE_EngineFailed(std::string engine) { Note("REMOTE_EngineFailed " + engine); }
    void ExecutePropDamage_NAME(std::string part) { Note("ExecutePropDamage_NAME " + part); }
    void ExecuteExplode() { Note("ExecuteExplode"); }
    void TotalDamage() { Note("TotalDamage"); }
    void PartialDamage_SetName(std::string part) { Note("PartialDamage_SetName " + part); }
    void REMOTE_PartialDamage(Vector2 d) {
        // Format::Number writes whole floats without decimals, so (1, 2) becomes
        // "REMOTE_PartialDamage 1 2", the text the last test expects.
        Note("REMOTE_PartialDamage " + engine::Format::Number(d.x) + " " + engine::Format::Number(d.y));
    }
    void Sync_AI_Waypoint_REMOTE(int index) { Note("Sync_AI_Waypoint_REMOTE " + std::to_string(index)); }
};

}  // namespace
}  // namespace sortie

// Messages reach the probe by string, so a handler has to be listed here under the name the sender
// uses. The block stands at global scope but must stay in this file, because ActorProbe lives in
// an unnamed namespace.
SORTIE_REGISTER(sortie::ActorProbe) {
    using P = sortie::ActorProbe;
    c.Method("REMOTE_BreakAway", &P::REMOTE_BreakAway);
    c.Method("REMOTE_EngineDamage", &P::REMOTE_EngineDamage);
    c.Method("REMOTE_EngineFailed", &P::REMOTE_EngineFailed);
    c.Method("ExecutePropDamage_NAME", &P::ExecutePropDamage_NAME);
    c.Method("ExecuteExplode", &P::ExecuteExplode);
    c.Method("TotalDamage", &P::TotalDamage);
    c.Method("PartialDamage_SetName", &P::PartialDamage_SetName);
    c.Method("REMOTE_PartialDamage", &P::REMOTE_PartialDamage);
    c.Method("Sync_AI_Waypoint_REMOTE", &P::Sync_AI_Waypoint_REMOTE);
}

namespace sortie {
namespace {

// Alpha (team 1) is the master and creates the unit; Bravo (team 2) shows it.
class AIUnitRelay : public ::testing::Test {
protected:
    // The steps build on each other: the hook and the prefab sources are in place before either
    // client enters a room, and Alpha's room has to exist before Bravo can join it.
    AIUnitRelay() {
        MainGamePlay::ResetSession();
        alpha = &net.AddPeer("Alpha");
        bravo = &net.AddPeer("Bravo");
        // playerTeamId is one static for the whole process while two clients run in it, so it is
        // set again when the harness enters a peer: 1 for Alpha, 2 for Bravo.
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = &p == alpha ? 1 : 2; };
        for (NetHarness::Peer* p : {alpha, bravo})
            net.With(*p, [&] {
                GameObject* sea = p->world->CreateGameObject("SeaLevel");
                sea->tag = "SeaLevel";
                // The requested name is ignored, so each network object gets this peer's one
                // template. p is captured by value because the loop variable is gone by the time
                // the source is called.
                p->client->SetPrefabSource([this, p](const std::string&) { return Template(*p); });
            });
        net.Step(3);
        net.With(*alpha, [&] { alpha->client->CreateRoom("IC"); });
        // EXPECT rather than ASSERT, since gtest's fatal macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(net.RunUntil([&] { return alpha->client->inRoom(); }));
        net.With(*bravo, [&] { bravo->client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return bravo->client->inRoom(); }));
        for (NetHarness::Peer* p : {alpha, bravo})
            net.With(*p, [&] { p->client->localPlayer()->SetCustomProperties({{"assigned_team_id", Team(*p)}}); });
        net.Step(3);
    }
    // The session state is static and would otherwise carry over into the next test.
    ~AIUnitRelay() override { MainGamePlay::ResetSession(); }

    int Team(const NetHarness::Peer& p) const { return &p == alpha ? 1 : 2; }

    // The unit's network object and its actor, a body with a marker, a probe and one part.
    GameObject* Template(NetHarness::Peer& p) {
        // unit refers to the map slot, which starts out null, so the assignment further down also
        // stores the template. Later requests return the same asset instead of building a second
        // one.
        GameObject*& unit = templates[&p];
        if (unit) return unit;
        GameObject* actor = p.world->CreateAsset("StandIn");
        actor->AddComponent<engine::Rigidbody>()->useGravity = false;
        actor->AddComponent<UnitMasterSettings>()->isAI = true;
        actor->AddComponent<ActorProbe>();
        // Report finds this child by name and sends from it, and the damage test names it in its
        // hits, so the name has to stay "Part".
        GameObject* part = p.world->CreateAsset("Part");
        part->transform()->SetParent(actor->transform(), false);
        unit = p.world->CreateAsset("StandIn_AI_network");
        unit->AddComponent<engine::NetworkView>();
        unit->AddComponent<AIManagerNET>()->actorPrefab = actor;
        unit->AddComponent<SyncMovement>();
        unit->AddComponent<SyncDamage>();
        return unit;
    }
    void Spawn() {
        net.With(*alpha, [&] {
            const Vector3 at(0, 3000, 0);
            GameObject* go = alpha->client->InstantiateRoomObject(
                "StandIn_AI_network", at, engine::Quaternion::identity(), 0,
                AIGroupSpawnNET::CreationData("USAF_CAP", 0.5f, "", at, engine::Quaternion::identity(), 100, 0, 1));
            // The view id is the same on both clients, so it is all the helpers need to find the
            // unit on either side.
            viewId = go->GetComponent<engine::NetworkView>()->viewID;
        });
        net.Step(2);
    }
    // Gives null while the client has no view with that id, as on Bravo before the creation has
    // arrived.
    AIManagerNET* Unit(NetHarness::Peer& p) {
        engine::NetworkView* view = p.client->FindView(viewId);
        return view ? view->GetComponent<AIManagerNET>() : nullptr;
    }
    // Null until the unit has built its actor, which lets RunUntil poll it.
    GameObject* Actor(NetHarness::Peer& p) {
        AIManagerNET* unit = Unit(p);
        return unit ? unit->actor.get() : nullptr;
    }
    // The actor is dereferenced without a check, so call this only after a wait has shown that it
    // exists.
    Heard& HeardOn(NetHarness::Peer& p) { return Actor(p)->GetComponent<ActorProbe>()->heard; }
    // A part of the peer's actor reports an event up to the actor's root, as the damage parts do.
    void Report(NetHarness::Peer& p, const char* message, const engine::Value& arg = {}) {
        net.With(p, [&] { Actor(p)->transform()->Find("Part")->gameObject()->SendMessageUpwards(message, arg); });
    }

    NetHarness net;
    NetHarness::Peer* alpha = nullptr;
    NetHarness::Peer* bravo = nullptr;
    std::map<NetHarness::Peer*, GameObject*> templates;
    int viewId = 0;
};

TEST_F(AIUnitRelay, TheActorsEventsReachTheOtherClientsActorOnceTheRelaysAreArmed) {
    Spawn();
    ASSERT_TRUE(net.RunUntil([&] { return Actor(*alpha) && Actor(*bravo); }, 6.0));
    // Armed 10 s after the unit starts: a part lost before then stays a local matter.
    Report(*alpha, "_BreakAway", std::string("WingLeft"));
    // The actors come about 5 s after the unit, so this wait ends near 6 s, before the relays are
    // armed. The next 5 s end near 11 s, after it.
    net.RunFor(1.0);
    EXPECT_EQ(HeardOn(*bravo), Heard{});
    net.RunFor(5.0);

    struct Case {
        const char* name;
        std::function<void()> act;
        // The complete lists expected from one row; an empty list means that this actor must hear
        // nothing.
        Heard onAlpha, onBravo;
    };
    // The rows run in order on the same two actors, so state carries over: the unnamed propeller
    // has to come before the row that gives it a name.
    const std::vector<Case> cases = {
        {"a wing breaks on the master",
         [&] { Report(*alpha, "_BreakAway", std::string("WingLeft")); },
         {},
         {"REMOTE_BreakAway WingLeft"}},
        {"a wing breaks on the copy",
         [&] { Report(*bravo, "_BreakAway", std::string("Fin")); },
         {"REMOTE_BreakAway Fin"},
         {}},
        {"an engine hit",
         [&] { Report(*alpha, "_EngineDamage", std::string("Engine")); },
         {},
         {"REMOTE_EngineDamage Engine"}},
        {"an engine failed",
         [&] { Report(*alpha, "_EngineFailed", std::string("Engine")); },
         {},
         {"REMOTE_EngineFailed Engine"}},
        {"the master's actor explodes", [&] { Report(*alpha, "Explode_REMOTE"); }, {}, {"ExecuteExplode"}},
        {"the copy explodes on its own", [&] { Report(*bravo, "Explode_REMOTE"); }, {}, {}},
        {"a propeller damaged before it is named", [&] { Report(*alpha, "ExecutePropDamage_REMOTE"); }, {}, {}},
        // Sent to everyone: the sender's own actor hears the name as well.
        {"a named propeller damaged",
         [&] {
             // Alpha's probe hears the name twice, once as the message climbs from the part to the
             // root and once when the relay comes back to its sender. Bravo hears only the relayed
             // one.
             Report(*alpha, "ExecutePropDamage_NAME", std::string("Prop"));
             Report(*alpha, "ExecutePropDamage_REMOTE");
         },
         {"ExecutePropDamage_NAME Prop", "ExecutePropDamage_NAME Prop"},
         {"ExecutePropDamage_NAME Prop"}},
        {"the master moves the route on",
         [&] { net.With(*alpha, [&] { Unit(*alpha)->Sync_AI_Waypoint(2); }); },
         {},
         {"Sync_AI_Waypoint_REMOTE 2"}},
        {"the copy moves the route on", [&] { net.With(*bravo, [&] { Unit(*bravo)->Sync_AI_Waypoint(4); }); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeardOn(*alpha).clear();
        HeardOn(*bravo).clear();
        c.act();
        net.RunFor(0.5);
        EXPECT_EQ(HeardOn(*alpha), c.onAlpha);
        EXPECT_EQ(HeardOn(*bravo), c.onBravo);
    }
    EXPECT_EQ(alpha->LogCount(engine::LogLevel::Warning) + bravo->LogCount(engine::LogLevel::Warning), 0);
}

TEST_F(AIUnitRelay, TheCopyCorrectsItsPositionFromThe32ndRecordAndKeepsOnlyTheNewest) {
    Spawn();
    // Before the actors exist the master streams nothing; records that arrive are kept for the actor.
    SyncMovement* sync = Unit(*bravo)->GetComponent<SyncMovement>();
    ASSERT_NE(sync, nullptr);
    // Puts a record straight into the copy's reader, past the network, so the test picks the
    // timestamps itself. Writing it with PoseRecord::Write and reading back the same values keeps
    // the layout right.
    auto feed = [&](double stamp, const Vector3& at) {
        net.With(*bravo, [&] {
            engine::NetStream out(true);
            Vector3 sector;
            PoseRecord::Write(out, at, engine::Quaternion::identity(), Vector3(0, 0, 100), nullptr, nullptr, sector);
            engine::NetStream in(false, out.values());
            engine::NetMessageInfo info;
            info.timestamp = stamp;
            sync->OnSerializeNetworkView(in, info);
        });
    };
    for (int i = 1; i <= 31; ++i)
        feed(0.1 * i, Vector3(0, 3000, static_cast<float>(10 * i)));
    // Stamps 0.1 to 3.1 make 31 accepted records, one short of the number that switches the
    // correction on.
    EXPECT_FALSE(sync->act);
    // An older record than the newest changes nothing and does not count.
    feed(0.05, Vector3(0, 3000, -1000));
    // Had the late record been counted it would have been the 32nd and act would be true by now.
    // The position also stays at 310, from record 31 (10 * 31), not -1000.
    EXPECT_FALSE(sync->act);
    EXPECT_FLOAT_EQ(sync->smoothing.state.pos.z, 310.0f);
    feed(3.2, Vector3(0, 3000, 320));
    EXPECT_TRUE(sync->act);
    EXPECT_EQ(Unit(*alpha)->GetComponent<SyncMovement>()->act, false);  // the master never follows
}

TEST_F(AIUnitRelay, ACopysHitsGoOutAtMostEveryTenthOfASecondAndReplayOnTheMastersActor) {
    Spawn();
    ASSERT_TRUE(net.RunUntil([&] { return Actor(*alpha) && Actor(*bravo); }, 6.0));
    SyncDamage* relay = Unit(*bravo)->GetComponent<SyncDamage>();
    const float frame = 0.01f;
    // The second component is the side, 2 for a valid hit; the last part of the test passes -1 for
    // a hit without one.
    auto hit = [&](float damage) { net.With(*bravo, [&] { relay->PartialDamage("Part", Vector2(damage, 2)); }); };
    HeardOn(*alpha).clear();
    hit(1);
    net.Step(5, frame);  // 0.05 s later: dropped
    hit(2);
    // The interval runs from the last hit that was sent, not from the last attempt: counted from
    // the dropped hit only 0.07 s have passed, and the third hit would be dropped too.
    net.Step(7, frame);  // 0.12 s after the first: sent
    hit(3);
    net.RunFor(0.5);
    // Each hit that is sent arrives as a pair, the part's name first and then the damage. The
    // dropped hit with damage 2 leaves neither.
    const Heard expected = {"PartialDamage_SetName Part", "REMOTE_PartialDamage 1 2", "PartialDamage_SetName Part",
                            "REMOTE_PartialDamage 3 2"};
    EXPECT_EQ(HeardOn(*alpha), expected);
    // A hit without a side changes nothing anywhere and is not sent.
    HeardOn(*alpha).clear();
    // Half a second has passed since the last hit, so the time limit cannot be what holds this one
    // back; only the missing side can.
    net.With(*bravo, [&] { relay->PartialDamage("Part", Vector2(5, -1)); });
    net.RunFor(0.5);
    EXPECT_EQ(HeardOn(*alpha), Heard{});
    EXPECT_EQ(alpha->LogCount(engine::LogLevel::Warning) + bravo->LogCount(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace sortie
