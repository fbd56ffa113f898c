// Hits on a remote copy of a player's F-16C go to the aircraft's owner, whose own parts and damage model take them;
// what a peer sends that no weapon of its own could have made is dropped, on both ends.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/PlayerMessageManagerNET.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/network/FlightTestRoom.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;
using engine::GameObject;
using engine::NetHarness;
using engine::Value;
using engine::Vector2;
using engine::Vector3;

// Hears "InitialStateSync" on the owner's aircraft.
class StateSyncListener : public engine::Component {
public:
    // Counts arrivals per aircraft instance, so the owner's aircraft and the copy can be told
    // apart by their own totals.
    int heard = 0;
    void InitialStateSync() { ++heard; }
};

// Alpha (team 1) is the room's master and flies an F-16C; Bravo (team 2) shows its copy.
class DamageRelay : public ::testing::Test {
protected:
    // Both peers live in one process and share MainGamePlay's static state, so the session is
    // reset first and the hook that sets playerTeamId is in place before the room is joined.
    DamageRelay() : net(networktest::ContentFolder()), alpha(net.AddPeer("Alpha")), bravo(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        MainGamePlay::allow_player_damage = 1;
        // The static team id has to follow whichever peer is being run: 1 while Alpha is entered,
        // 2 for the other peer.
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = &p == &alpha ? 1 : 2; };
        networktest::JoinFlightTestRoom(net, alpha, bravo);
        for (NetHarness::Peer* p : {&alpha, &bravo})
            net.With(*p, [&] {
                // Sets the team that the room reports for each player. A sender's damage side is
                // judged against this property, not against the static playerTeamId.
                p->client->localPlayer()->SetCustomProperties({{"assigned_team_id", p == &alpha ? 1 : 2}});
            });
        // The listener goes on the loaded resource before anything is spawned, so the aircraft
        // built from it later carries one. Bravo builds its copy from F16C_observer, Alpha its own
        // aircraft from F16C.
        net.With(bravo, [&] { engine::Resources::Load("F16C_observer")->AddComponent<StateSyncListener>(); });
        net.With(alpha, [&] {
            engine::Resources::Load("F16C")->AddComponent<StateSyncListener>();
            const Vector3 at(0, 5000, 0);
            // This spawns the player network object; the aircraft itself is a separate object,
            // reached through owner->aircraft.
            GameObject* go = alpha.client->Instantiate("F16C_player_network", at, engine::Quaternion::identity(), 0,
                                                       MainGamePlayPlayerSpawn::CreationData(at));
            owner = go->GetComponent<PlayerManagerNET>();
        });
        EXPECT_TRUE(net.RunUntil([&] { return Copy() != nullptr; }, 8.0));  // shown 6 s after it is heard of
        // The copy's request for state also arrives during these waits, which is why the test that
        // counts it can check at once.
        net.RunFor(6.0);                                                    // past the owner's spawn grace
    }
    // Static session state would otherwise carry over into the next test.
    ~DamageRelay() override { MainGamePlay::ResetSession(); }

    GameObject* Aircraft() const { return owner->aircraft.get(); }
    GameObject* Copy() const { return networktest::ShownCopy(bravo); }
    // The result of Find is used unchecked, so name has to be a part that the aircraft has.
    static GameObject* PartOf(GameObject* aircraft, const char* name) {
        return aircraft->transform()->Find(name)->gameObject();
    }
    static float PartHealth(GameObject* aircraft, const char* name) {
        return PartOf(aircraft, name)->GetComponent<PartialDamageController>()->myHealthPercentage;
    }
    // The whole aircraft's health, kept apart from the health of each part: a hit of 10 on the
    // engine takes both from 100 to 90.
    SimDamagablePart* Model() const { return Aircraft()->GetComponent<SimDamagablePart>(); }
    // Bravo's own weapon hits its copy of Alpha's aircraft on a part, the way weapons send hits.
    void BravoHits(const char* part, float damage, float side) {
        // The attacker is named before the damage is sent, both from the hit part upwards, so the
        // copy's relay gets them in the order a weapon gives.
        net.With(bravo, [&] {
            GameObject* at = PartOf(Copy(), part);
            at->SendMessageUpwards("SetLastDamageByPlayer", Value::Record(bravo.client->localPlayer()));
            // The pair holds the amount in x and the attacking side in y.
            at->SendMessageUpwards("Damage", Vector2(damage, side));
        });
        // Time for the calls to cross the simulated network; a check made straight after sending
        // would still see the old state.
        net.RunFor(0.5);
    }
    // Bravo calls the owner itself, through the player network object's view.
    template <class... A>
    void BravoCalls(const char* call, A&&... args) {
        // Goes past the copy's relay and its checks, so what the owner does with a bad call can be
        // tested by itself. The target is the view's owner, so no other peer gets the call.
        net.With(bravo, [&] {
            auto* view = bravo.world->FindObjectOfType<PlayerManagerNET>()->RemoteCallView();
            view->RPC(call, view->owner(), std::forward<A>(args)...);
        });
        net.RunFor(0.5);
    }

    // Declared before the two references because members are initialised in this order and both
    // references come from net.AddPeer.
    NetHarness net;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
    PlayerManagerNET* owner = nullptr;
};

TEST_F(DamageRelay, AHitOnTheCopyReachesTheOwnersPartAndNamesItsAttacker) {
    auto* relay = Copy()->GetComponent<StateSyncRemoteNET>();
    ASSERT_NE(relay, nullptr);
    EXPECT_TRUE(relay->usePartialDamage);
    // The copy's relay is bound to Bravo's own instance of the network object, through which its
    // reports leave.
    EXPECT_EQ(relay->parentNETManager.get(), bravo.world->FindObjectOfType<PlayerManagerNET>());
    BravoHits("DamageEngine", 10, 2);
    EXPECT_FLOAT_EQ(PartHealth(Aircraft(), "DamageEngine"), 90);
    // An untouched part shows that the hit was routed by part name and not spread over the
    // aircraft.
    EXPECT_FLOAT_EQ(PartHealth(Aircraft(), "DamageFuselage"), 100);
    // The owner's part passes its 10 on to the model, 100 - 10 = 90. A second, whole-aircraft
    // report of the same hit would give 80.
    EXPECT_FLOAT_EQ(Model()->health, 90);  // once: the copy's whole-aircraft hit is not sent as well
    EXPECT_EQ(Model()->lastDamageByPlayer, bravo.client->localActor());
    EXPECT_EQ(Model()->lastDamageByPlayers, std::vector<int>{bravo.client->localActor()});
    EXPECT_EQ(Model()->lastDamageBySide, 2);
    // The copy's parts only tell: what they show is the owner's business.
    EXPECT_FLOAT_EQ(PartHealth(Copy(), "DamageEngine"), 100);
    BravoHits("DamageWingLeft", 5, 2);
    EXPECT_FLOAT_EQ(PartHealth(Aircraft(), "DamageWingLeft"), 95);
    // Hits add up on the model while each part keeps its own loss: 100 - 10 - 5 = 85, with the
    // left wing at 95.
    EXPECT_FLOAT_EQ(Model()->health, 85);
    EXPECT_EQ(alpha.LogCount(engine::LogLevel::Warning), 0);
    EXPECT_EQ(bravo.LogCount(engine::LogLevel::Warning), 0);
}

TEST_F(DamageRelay, TheCopyAsksTheOwnerForItsStateOnce) {
    EXPECT_EQ(Aircraft()->GetComponent<StateSyncListener>()->heard, 1);
    // The request goes to the owner and is not replayed on the tree of the copy that asked.
    EXPECT_EQ(Copy()->GetComponent<StateSyncListener>()->heard, 0);
}

TEST_F(DamageRelay, ACopyDoesNotSendWhatTheOwnerWouldRefuse) {
    BravoHits("DamageEngine", 10, 1);  // Alpha's side: no weapon of Bravo's
    // Bravo is on team 2 and is not the master, so side 1 is refused before anything is sent, with
    // one line in its own log.
    EXPECT_EQ(bravo.LogCount(engine::LogLevel::Warning, "RPC_PartialDamage not sent: side 1 is neither"), 1);
    BravoHits("DamageEngine", 10, -1);  // nobody's: silently nothing
    EXPECT_FLOAT_EQ(Model()->health, 100);
    // The owner warns about each bad call it receives, as the next test shows, so a silent log
    // here means that nothing left Bravo.
    EXPECT_EQ(alpha.LogCount(engine::LogLevel::Warning), 0);
}

TEST_F(DamageRelay, ForgedCallsAreDroppedByTheOwner) {
    // Ordered comparisons with NaN are false, so a plain test for a negative amount would let it
    // through; it needs a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void()> call;
        // A fragment of the expected warning, so a call dropped for a different reason fails the
        // case.
        const char* why;
    };
    const std::vector<Case> cases = {
        {"another player named as the attacker",
         [&] { BravoCalls(N::RPC_SetLastDamageByPlayer, alpha.client->localPlayer()); }, "names another player"},
        {"the owner's own side", [&] { BravoCalls(N::RPC_Damage, Vector2(10, 1)); }, "neither the environment"},
        {"damage not a number", [&] { BravoCalls(N::RPC_Damage, Vector2(nan, 2)); }, "not a finite amount"},
        {"negative damage", [&] { BravoCalls(N::RPC_Damage, Vector2(-30, 2)); }, "not a finite amount"},
        {"side 3", [&] { BravoCalls(N::RPC_Damage, Vector2(10, 3)); }, "not a side from -1 to 2"},
        {"no part", [&] { BravoCalls(N::RPC_PartialDamage, std::string(), Vector2(10, 2)); }, "no part name"},
        {"a part name too long", [&] { BravoCalls(N::RPC_PartialDamage, std::string(65, 'x'), Vector2(10, 2)); },
         "65 characters"},
        {"a part at the owner's side",
         [&] { BravoCalls(N::RPC_PartialDamage, std::string("DamageEngine"), Vector2(10, 1)); },
         "neither the environment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some fragments serve two cases, such as "not a finite amount", and the log is never
        // cleared, so the increase is checked and not the total.
        const int before = alpha.LogCount(engine::LogLevel::Warning, c.why);
        c.call();
        EXPECT_EQ(alpha.LogCount(engine::LogLevel::Warning, c.why), before + 1);
        // All cases share one aircraft; checking after each one pins a leak to the call that
        // caused it.
        EXPECT_FLOAT_EQ(Model()->health, 100);
        EXPECT_EQ(Model()->lastDamageByPlayer, 0);
    }
    // The same calls made honestly do reach the aircraft.
    BravoCalls(N::RPC_SetLastDamageByPlayer, bravo.client->localPlayer());
    BravoCalls(N::RPC_Damage, Vector2(10, 2));
    BravoCalls(N::RPC_Damage, Vector2(10, 0));  // the environment, a propeller say
    // Both hits count, 100 - 10 - 10 = 80: side 2 is Bravo's own, and side 0 is open to a player
    // of either team.
    EXPECT_FLOAT_EQ(Model()->health, 80);
    // The environment's hit came last and leaves the named attacker in place.
    EXPECT_EQ(Model()->lastDamageByPlayer, bravo.client->localActor());
}

TEST_F(DamageRelay, OnlyTheOwnerTakesWhatCopiesReport) {
    // Alpha sends a copy's report to everybody else: Bravo shows a copy and is no owner.
    net.With(alpha, [&] { owner->RemoteCallView()->RPC(N::RPC_Damage, engine::NetTarget::Others, Vector2(10, 2)); });
    net.RunFor(0.5);
    // Exactly one line, since Bravo is the only other peer in the room.
    EXPECT_EQ(bravo.LogCount(engine::LogLevel::Warning, "this client does not own the aircraft"), 1);
    EXPECT_FLOAT_EQ(Copy()->GetComponent<SimDamagablePart>()->health, 100);
}

TEST(DamageRelayRules, ADamagePairIsCheckedAgainstItsSender) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector2 pair;
        int senderTeam;
        bool master;
        bool accepted;
    };
    // Sides run from -1 to 2 in whole steps. A plain player may send its own team or 0, the master
    // any of the four: (10, 1) from team 2 is refused without the master flag and accepted with
    // it. Zero damage passes, negative does not. The malformed pairs are all sent as master, so
    // lack of permission cannot be what refuses them.
    const Case cases[] = {
        {{10, 2}, 2, false, true},    {{10, 0}, 2, false, true},   {{0, 2}, 2, false, true},
        {{10, 1}, 2, false, false},   {{10, -1}, 2, false, false}, {{10, 1}, 2, true, true},
        {{10, -1}, 2, true, true},    {{10, 3}, 2, true, false},   {{10, -2}, 2, true, false},
        {{10, 1.5f}, 1, true, false}, {{nan, 1}, 1, true, false},  {{inf, 1}, 1, true, false},
        {{-1, 1}, 1, true, false},    {{10, nan}, 1, true, false},
    };
    // A player of the given team, as the room reports it.
    engine::NetHarness net;
    NetHarness::Peer& p = net.AddPeer("Charlie");
    net.Step(5);
    net.With(p, [&] { p.client->CreateRoom("IC"); });
    // Entering the room takes time, and the cases need a player who is in it.
    ASSERT_TRUE(net.RunUntil([&] { return p.client->inRoom(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::test::Show(Vector3(c.pair.x, c.pair.y, 0)));
        net.With(p, [&] { p.client->localPlayer()->SetCustomProperties({{"assigned_team_id", c.senderTeam}}); });
        // Lets the new team take effect before the check reads it from the player.
        net.RunFor(0.2);
        net.With(p, [&] {
            // An empty string means accepted; otherwise the text is the reason. The master flag is
            // passed in, so Charlie having created the room does not decide the false cases.
            const std::string why = PlayerMessageManagerNET::RefuseDamage(c.pair, p.client->localPlayer(), c.master);
            EXPECT_EQ(why.empty(), c.accepted) << why;
        });
    }
}

}  // namespace
}  // namespace sortie

using sortie::StateSyncListener;
// Messages find their handler by the name registered here; without it the listener would stay at
// 0.
SORTIE_REGISTER(StateSyncListener) {
    c.Method("InitialStateSync", &StateSyncListener::InitialStateSync);
}
