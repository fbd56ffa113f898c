// A player's aircraft events on the owner's client replay once on every copy of it and never come back; what a
// peer sends that its role does not allow is dropped with one line and changes nothing.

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
#include "engine/text/Format.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/StateSyncNET.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;
using engine::GameObject;
using engine::NetHarness;
using engine::Vector2;
using engine::Vector3;
using Heard = std::vector<std::string>;

// Uses the engine's own number format, so whole values read as "40" in the expected lists and not
// "40.000000".
std::string Num(float v) {
    return engine::Format::Number(v);
}

// On an aircraft's root: what reaches the tree. On the owner's aircraft it answers a request for state the way
// the gear, the engine and the canopy do.
class RelayProbe : public engine::Component {
public:
    // Kept in order of arrival, duplicates included, so comparing whole lists also catches
    // repeats, echoes and changes of order.
    Heard heard;
    void Note(std::string s) { heard.push_back(std::move(s)); }

    // Each handler notes the name it was reached by, plus its argument where the tests compare
    // one. The name often differs from the message first reported: SelectWeapon on the owner
    // arrives on a copy as SetWeapon.
    void LandingGearUp() { Note("LandingGearUp"); }
    void LandingGearDown() { Note("LandingGearDown"); }
    void AfterburnOFF() { Note("AfterburnOFF"); }
    void OpenCanopy() { Note("OpenCanopy"); }
    void CloseCanopy(bool animate) { Note(std::string("CloseCanopy ") + (animate ? "true" : "false")); }
    void SetWeapon(int index) { Note("SetWeapon " + std::to_string(index)); }
    void ReLoad() { Note("ReLoad"); }
    void SetObserverMode() { Note("SetObserverMode"); }
    void UpdateLoadOutConfig(int id) { Note("UpdateLoadOutConfig " + std::to_string(id)); }
    void ReleaseWeapon(std::string id) { Note("ReleaseWeapon " + id); }
    // A part call reaches the tree as two messages, this name first and then the value, so both
    // entries appear in the expected lists.
    void PartialDamage_SetName(std::string name) { Note("PartialDamage_SetName " + name); }
    void REMOTE_UpdatePartialHealthPercent(float health) { Note("REMOTE_UpdatePartialHealthPercent " + Num(health)); }
    void REMOTE_PartialDamage(Vector2 d) { Note("REMOTE_PartialDamage " + Num(d.x)); }
    void REMOTE_ControlSurfaceDestroy(std::string part) { Note("REMOTE_ControlSurfaceDestroy " + part); }
    void REMOTE_ControlSurfaceDestroyNoSmoke(std::string part) { Note("REMOTE_ControlSurfaceDestroyNoSmoke " + part); }
    // The player may be null, which is noted as "nobody" so that the entry can still be compared.
    void RequestReleasePassengers(engine::NetPlayer* by) {
        Note("RequestReleasePassengers " + (by != nullptr ? by->nickName() : std::string("nobody")));
    }
    void UpdatePilotHeadRotation(Vector2 r) { Note("UpdatePilotHeadRotation " + Num(r.x) + " " + Num(r.y)); }
    void Destroyed() { Note("Destroyed"); }
    void Damage(Vector2 d) { Note("Damage " + Num(d.x)); }
    void REMOTE_EngineDamage(std::string name) { Note("REMOTE_EngineDamage " + name); }
    // Notes the arrival alone; the vector's value is not compared by these tests.
    void RWR_Vector_LOCK(Vector3) { Note("RWR_Vector_LOCK"); }
    void RWR_Vector_SEARCH(Vector3) { Note("RWR_Vector_SEARCH"); }
    void MaxPower() { Note("MaxPower"); }
    // The answers go up from the root, where this probe sits too, so it hears its own
    // LandingGearDown and AfterburnOFF right after InitialStateSync.
    void InitialStateSync() {
        Note("InitialStateSync");
        SendMessageUpwards("LandingGearDown");
        SendMessageUpwards("AfterburnOFF");
        // The probe has no CanopyOpen handler, so this one is missing from the owner's list, while
        // the copy shows it as OpenCanopy.
        SendMessageUpwards("CanopyOpen");
    }
};

// Alpha (team 1, master) flies an F-16C; Bravo (team 2), and Charlie where a test adds it, show copies of it.
class EventRelay : public ::testing::Test {
protected:
    // Builds the room but spawns nothing, so a test can choose whether to act before the copy
    // exists. Scenes and probes are set up on each peer before it enters the room, since a copy is
    // built from the peer's own loaded resource.
    EventRelay() : net(networktest::ContentFolder()), alpha(net.AddPeer("Alpha")), bravo(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        // The team id is static and shared by all peers of the process, so it is set again
        // whenever a peer is entered. Charlie, if added, counts as team 2.
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = &p == &alpha ? 1 : 2; };
        net.With(alpha, [&] {
            EXPECT_TRUE(alpha.world->LoadScene("FlightTest"));
            GameObject* env = alpha.world->CreateGameObject("FlightEnvironment");
            // The tag marks this object as the flight environment; full power is expected to
            // arrive here and not on a copy.
            env->tag = "FlightEnvironment";
            envProbe = env->AddComponent<RelayProbe>();
            engine::Resources::Load("F16C")->AddComponent<RelayProbe>();
        });
        Prepare(bravo);
        net.Step(5);
        net.With(alpha, [&] { alpha.client->CreateRoom("IC"); });
        // Bravo joins by name, so the room has to exist first.
        EXPECT_TRUE(net.RunUntil([&] { return alpha.client->inRoom(); }));
        Join(bravo);
    }
    ~EventRelay() override { MainGamePlay::ResetSession(); }

    // A peer that will show a copy: its scene, and a probe on the copy it will build.
    void Prepare(NetHarness::Peer& p) {
        // Has to run before the copy is built: the probe is added to the resource, and a copy made
        // earlier would not have one.
        net.With(p, [&] {
            EXPECT_TRUE(p.world->LoadScene("FlightTest"));
            engine::Resources::Load("F16C_observer")->AddComponent<RelayProbe>();
        });
    }
    // Waits until both ends agree: the joiner is in the room and Alpha counts one player more than
    // before, for Charlie 3 instead of 2. Waiting for the joiner alone could let Alpha act before
    // it knows of the newcomer.
    void Join(NetHarness::Peer& p) {
        const int before = alpha.client->room()->playerCount();
        net.With(p, [&] { p.client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return p.client->inRoom() && alpha.client->room()->playerCount() > before; }));
    }
    // Alpha's aircraft has to be spawned already, since this waits for Charlie's copy of it to
    // show. It does not wait for the copy to settle; tests add the time they need.
    NetHarness::Peer& AddCharlie() {
        NetHarness::Peer& charlie = net.AddPeer("Charlie");
        net.Step(2);
        Prepare(charlie);
        Join(charlie);
        EXPECT_TRUE(net.RunUntil([&] { return CopyOn(charlie) != nullptr; }, 8.0));
        return charlie;
    }
    // Returns without waiting, so on return Bravo has no shown copy yet.
    void SpawnAlpha() {
        net.With(alpha, [&] {
            const Vector3 at(0, 5000, 0);
            GameObject* go = alpha.client->Instantiate("F16C_player_network", at, engine::Quaternion::identity(), 0,
                                                       MainGamePlayPlayerSpawn::CreationData(at));
            owner = go->GetComponent<PlayerManagerNET>();
        });
    }
    // Spawned, shown on Bravo, and past the copy's request for state, its owner's re-announcement and the copy's
    // repeated set-up.
    void SpawnAndSettle() {
        // Afterwards the lists hold the start-up traffic but get no more of it. A test that
        // compares only its own events clears them first.
        SpawnAlpha();
        EXPECT_TRUE(net.RunUntil([&] { return CopyOn(bravo) != nullptr; }, 8.0));
        net.RunFor(kSettle);
    }
    static constexpr double kSettle = 16.0;  // s: a copy's unit settings repeat its copy mode until 15 s
    // Takes the list by value, so the probe's own record stays whole. Every matching entry goes,
    // because the number of SetObserverMode repeats during set-up depends on timing.
    static Heard Without(Heard heard, const std::string& what) {
        std::erase(heard, what);
        return heard;
    }

    GameObject* Aircraft() const { return owner->aircraft.get(); }
    // Null before the network object arrives and after it is removed; tests rely on both. Each
    // world is expected to hold one, Alpha's.
    static PlayerManagerNET* ManagerOn(NetHarness::Peer& p) { return p.world->FindObjectOfType<PlayerManagerNET>(); }
    // Null in three cases: no network object yet, no aircraft made yet, or an aircraft made but
    // still held inactive. The last is what separates a copy that exists from one that is shown.
    static GameObject* CopyOn(NetHarness::Peer& p) {
        PlayerManagerNET* manager = ManagerOn(p);
        GameObject* copy = manager != nullptr ? manager->aircraft.get() : nullptr;
        return copy != nullptr && copy->activeSelf() ? copy : nullptr;
    }
    static RelayProbe& ProbeOf(GameObject* aircraft) { return *aircraft->GetComponent<RelayProbe>(); }
    Heard& OwnerHeard() { return ProbeOf(Aircraft()).heard; }
    // Usable once the copy is shown; before that CopyOn gives null and there is no probe to read.
    Heard& CopyHeard(NetHarness::Peer& p) { return ProbeOf(CopyOn(p)).heard; }
    // A component of the owner's aircraft reports an event up to the root, as the gear or a station does.
    void Report(const char* message, const engine::Value& arg = {}) {
        net.With(alpha, [&] {
            Aircraft()->transform()->Find("DamageFuselage")->gameObject()->SendMessageUpwards(message, arg);
        });
    }
    StateSyncNET& Relay() { return *Aircraft()->GetComponent<StateSyncNET>(); }
    // Counts since the peer was added, so a test with several cases compares differences.
    int Dropped(NetHarness::Peer& p) { return p.LogCount(engine::LogLevel::Warning, "dropped"); }
    // A peer makes a call itself through the player network object's remote-call view.
    template <class... A>
    void Forge(NetHarness::Peer& from, NetHarness::Peer& to, const char* call, A... args) {
        // Sends to one chosen peer by actor number and skips the sender's relay, so the receiver's
        // checks alone decide. from and to may be the same peer, which is how the owner calls
        // itself.
        net.With(from, [&] {
            auto* view = ManagerOn(from)->RemoteCallView();
            view->RPC(call, from.client->FindPlayer(to.client->localActor()), args...);
        });
        net.RunFor(0.5);
    }

    // Comes before the references, which are taken from it while the members are initialised in
    // this order.
    NetHarness net;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
    PlayerManagerNET* owner = nullptr;
    RelayProbe* envProbe = nullptr;
};

TEST_F(EventRelay, OwnersEventsReplayOnceOnTheCopyAndNeverComeBack) {
    SpawnAndSettle();
    StateSyncNET* copyRelay = CopyOn(bravo)->GetComponent<StateSyncNET>();
    ASSERT_NE(copyRelay, nullptr);  // the copy's content carries the relay too; unbound, it keeps quiet
    // The missing binding is what stops a replayed event from being sent out again by the copy.
    EXPECT_FALSE(copyRelay->parentNETManager);
    EXPECT_EQ(Relay().parentNETManager.get(), owner);

    struct Case {
        const char* name;
        std::function<void()> act;
        Heard onCopy;
        // Empty where the reported message has no handler on the probe: SelectWeapon passes
        // through the owner's tree unheard, while LandingGearUp has one name at both ends and
        // shows up in both lists.
        Heard onOwner;  // the owner's own tree hears what its component reported, once
    };
    // Rows run in order on one aircraft, and some calls go straight to the relay instead of
    // through a message, so the owner's probe hears nothing of them. For the rudder, the flag
    // picks between two different messages on the copy.
    const std::vector<Case> cases = {
        {"gear up", [&] { Report("LandingGearUp"); }, {"LandingGearUp"}, {"LandingGearUp"}},
        {"weapon 1 selected", [&] { Report("SelectWeapon", 1); }, {"SetWeapon 1"}, {}},
        {"canopy closes", [&] { Report("CanopyClose"); }, {"CloseCanopy false"}, {}},
        {"rearmed", [&] { Report("ReloadNetwork"); }, {"ReLoad", "SetObserverMode"}, {}},
        {"loadout 3", [&] { Report("SetLoadoutConfig", 3); }, {"UpdateLoadOutConfig 3", "SetObserverMode"}, {}},
        {"store released",
         [&] { Report("RemoteReleaseWeapon", "F16C~1/Pylon3"); },
         {"ReleaseWeapon F16C~1/Pylon3"},
         {}},
        {"passengers let go", [&] { Report("PlayerReleasePassengers"); }, {"RequestReleasePassengers Alpha"}, {}},
        {"part health",
         [&] { net.With(alpha, [&] { Relay().UpdatePartialHealthPercent("DamageEngine", 40); }); },
         {"PartialDamage_SetName DamageEngine", "REMOTE_UpdatePartialHealthPercent 40"},
         {}},
        {"rudder lost, smoking",
         [&] { net.With(alpha, [&] { Relay().ControlSurfaceDestroy("Rudder", true); }); },
         {"REMOTE_ControlSurfaceDestroy Rudder"},
         {}},
        {"rudder lost, no smoke",
         [&] { net.With(alpha, [&] { Relay().ControlSurfaceDestroy("Rudder", false); }); },
         {"REMOTE_ControlSurfaceDestroyNoSmoke Rudder"},
         {}},
        // The object's one view takes the calls too; head angles go only while it is set as the call view.
        {"head turned",
         [&] { Report("UpdatePilotHeadRotation", Vector2(10, 20)); },
         {"UpdatePilotHeadRotation 10 20"},
         {"UpdatePilotHeadRotation 10 20"}},
        {"head turned, no call view",
         [&] {
             // The call view is not put back, so this row has to stay last.
             net.With(alpha, [&] { owner->networkView2 = nullptr; });
             // The owner's tree still hears the message; only the sending to copies depends on the
             // call view.
             Report("UpdatePilotHeadRotation", Vector2(10, 20));
         },
         {},
         {"UpdatePilotHeadRotation 10 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied for each row, so an entry left by one event cannot satisfy or
        // spoil the next.
        OwnerHeard().clear();
        CopyHeard(bravo).clear();
        c.act();
        net.RunFor(1.0);
        // Exact comparison: an event replayed twice would add an entry and fail.
        EXPECT_EQ(CopyHeard(bravo), c.onCopy);
        // An event that came back from the copy would appear here a second time.
        EXPECT_EQ(OwnerHeard(), c.onOwner);
    }
    // Full power reaches the flight environment's catapult and no other client.
    CopyHeard(bravo).clear();
    Report("MaxPowerON");
    net.RunFor(1.0);
    // Reported as MaxPowerON, heard by the environment as MaxPower.
    EXPECT_EQ(envProbe->heard, Heard{"MaxPower"});
    EXPECT_EQ(CopyHeard(bravo), Heard{});
    EXPECT_EQ(Dropped(alpha), 0);
    // Honest traffic must not trip the checks on either end.
    EXPECT_EQ(Dropped(bravo), 0);
    EXPECT_EQ(alpha.LogCount(engine::LogLevel::Error), 0);
}

TEST_F(EventRelay, ALateJoinersRequestMakesTheOwnerReannounceToEveryone) {
    SpawnAndSettle();
    // Bravo's own request came when its copy started.
    EXPECT_EQ(OwnerHeard(), (Heard{"InitialStateSync", "LandingGearDown", "AfterburnOFF"}));
    // SetObserverMode is left out because the copy's set-up repeats it; the other three are the
    // owner's answers, with CanopyOpen now heard as OpenCanopy.
    EXPECT_EQ(Without(CopyHeard(bravo), "SetObserverMode"), (Heard{"LandingGearDown", "AfterburnOFF", "OpenCanopy"}));
    // Emptied before Charlie joins, so what follows can come from Charlie's request alone.
    OwnerHeard().clear();
    CopyHeard(bravo).clear();
    NetHarness::Peer& charlie = AddCharlie();
    net.RunFor(4.0);  // its copy asks 2 s after it starts
    // One request from the newcomer gives one full announcement, the same list as for Bravo.
    EXPECT_EQ(OwnerHeard(), (Heard{"InitialStateSync", "LandingGearDown", "AfterburnOFF"}));
    const Heard states{"LandingGearDown", "AfterburnOFF", "OpenCanopy"};
    EXPECT_EQ(Without(CopyHeard(charlie), "SetObserverMode"), states);  // its copy is still setting itself up
    // No filter is needed here: Bravo's copy settled for 16 s, past its last repeat, so a stray
    // SetObserverMode would be an error.
    EXPECT_EQ(CopyHeard(bravo), states);                                // not only the one that asked
}

TEST_F(EventRelay, ACallBeforeTheCopyShowsIsDropped) {
    // Makes two calls at two stages: the first when Bravo has just the network object, the second
    // when the aircraft is made but inactive.
    SpawnAlpha();
    // Bravo has the network object within a frame or two, and the copy only 6 s later.
    ASSERT_TRUE(net.RunUntil([&] { return ManagerOn(bravo) != nullptr; }));
    Report("LandingGearUp");
    net.RunFor(2.5);
    // CopyOn is null at both stages, so this check is needed to prove that the second one has been
    // reached.
    ASSERT_NE(ManagerOn(bravo)->aircraft.get(), nullptr);  // made, held inactive
    EXPECT_EQ(CopyOn(bravo), nullptr);
    net.With(alpha, [&] { Relay().ApplyDamageTexture1("DamageEngine"); });
    ASSERT_TRUE(net.RunUntil([&] { return CopyOn(bravo) != nullptr; }, 8.0));
    // Long enough for the copy's request, sent 2 s after it starts, and the owner's answer.
    net.RunFor(3.0);
    // What mattered comes back through the copy's request; nothing of the dropped calls was held for later.
    EXPECT_EQ(Without(CopyHeard(bravo), "SetObserverMode"), (Heard{"LandingGearDown", "AfterburnOFF", "OpenCanopy"}));
    // Early calls are normal traffic while a copy is being made, so they vanish without a warning,
    // unlike the forged calls tested further down.
    EXPECT_EQ(Dropped(bravo), 0);
    EXPECT_EQ(bravo.LogCount(engine::LogLevel::Error), 0);
}

TEST_F(EventRelay, APartDamagedCopyRelaysItsPartsAndNotTheWholeAircraft) {
    SpawnAndSettle();
    for (const bool partial : {true, false}) {
        SCOPED_TRACE(partial ? "part damage" : "whole-aircraft damage");
        // The flag is set on Bravo's relay alone, because the copy decides what to report.
        net.With(bravo, [&] { CopyOn(bravo)->GetComponent<StateSyncRemoteNET>()->usePartialDamage = partial; });
        OwnerHeard().clear();
        net.With(bravo, [&] {
            auto* relay = CopyOn(bravo)->GetComponent<StateSyncRemoteNET>();
            // Side 0, the environment, can be sent by a player of either team, so the result does
            // not hang on a team property, which this fixture does not set.
            relay->Damage(Vector2(10, 0));
            relay->PartialDamage("DamageEngine", Vector2(5, 0));
        });
        net.RunFor(1.0);
        // The owner's own part passes its hit on to the whole aircraft.
        Heard parts{"PartialDamage_SetName DamageEngine", "REMOTE_PartialDamage 5", "Damage 5"};
        // With the flag on, the owner hears three entries, all from the part hit of 5. With it
        // off, the hit of 10 is sent as well, and comes first because it was made first.
        if (!partial) parts.insert(parts.begin(), "Damage 10");
        EXPECT_EQ(OwnerHeard(), parts);
    }
}

TEST_F(EventRelay, ACopyTellsTheOwnerOfEngineHitsAndRadarWarnings) {
    SpawnAndSettle();
    OwnerHeard().clear();
    net.With(bravo, [&] {
        // Starts from a part of the copy, as a real hit would, so the path up to the copy's relay
        // is tested too.
        GameObject* part = CopyOn(bravo)->transform()->Find("DamageEngine")->gameObject();
        part->SendMessageUpwards("EngineDamage", std::string("Engine"));
        part->SendMessageUpwards("RWR_Vector_LOCK", Vector3(100, 0, 2000));
        part->SendMessageUpwards("RWR_Vector_SEARCH", Vector3(100, 0, 2000));
    });
    net.RunFor(1.0);
    // All three arrive in the order sent. The engine hit changes its name on the way; the radar
    // warnings keep theirs.
    EXPECT_EQ(OwnerHeard(), (Heard{"REMOTE_EngineDamage Engine", "RWR_Vector_LOCK", "RWR_Vector_SEARCH"}));
    EXPECT_EQ(Dropped(alpha), 0);
}

TEST_F(EventRelay, CallsFromTheWrongPeerOrWithBadValuesAreDroppedWithOneLine) {
    SpawnAndSettle();
    // A third peer is needed to play a sender that is neither the aircraft's owner nor the
    // receiver.
    NetHarness::Peer& charlie = AddCharlie();
    // Charlie's copy has its own set-up and request for state, which makes the owner announce
    // again to everybody. The empty-list checks below need that traffic to be over.
    net.RunFor(kSettle);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void()> call;
        // A pointer, so that rows can name different peers: the receiver writes the line, not the
        // sender.
        NetHarness::Peer* at;  // where the line is written
        const char* why;
    };
    // The first rows break the rules on roles: events may come only from the owner and go to
    // copies, reports and state requests may go only to the owner. The last five use a sender and
    // receiver that are allowed, so the bad value alone can be the reason for the drop.
    const std::vector<Case> cases = {
        {"a copy blown up by another player", [&] { Forge(charlie, bravo, N::RPC_Destroyed); }, &bravo,
         "only the aircraft's owner"},
        {"another player's gear", [&] { Forge(charlie, bravo, N::RPC_LandingGearUp); }, &bravo,
         "only the aircraft's owner"},
        {"another player's weapon", [&] { Forge(charlie, bravo, N::RPC_SelectWeapon, 2); }, &bravo,
         "only the aircraft's owner"},
        {"a copy's event told to the owner", [&] { Forge(bravo, alpha, N::RPC_CanopyOpen); }, &alpha,
         "only the aircraft's owner"},
        {"the owner replaying on its own aircraft", [&] { Forge(alpha, alpha, N::RPC_LandingGearUp); }, &alpha,
         "this client owns the aircraft"},
        {"an engine hit told to a copy", [&] { Forge(charlie, bravo, N::RPC_EngineDamage, std::string("Engine")); },
         &bravo, "does not own the aircraft"},
        {"a radar lock told to a copy", [&] { Forge(charlie, bravo, N::RPC_RWR_Vector_LOCK, Vector3(1, 2, 3)); },
         &bravo, "does not own the aircraft"},
        {"a state request to a copy", [&] { Forge(charlie, bravo, N::RPC_InitialStateSync); }, &bravo,
         "does not own the aircraft"},
        {"convergence not a number", [&] { Forge(alpha, bravo, N::RPC_SetGunConvergence, nan); }, &bravo,
         "is not finite"},
        {"a store without a name", [&] { Forge(alpha, bravo, N::RPC_ReleaseWeapon, std::string()); }, &bravo,
         "an empty name"},
        {"a part name too long",
         [&] { Forge(alpha, bravo, N::RPC_UpdatePartialHealthPercent, std::string(300, 'x'), 50.0f); }, &bravo,
         "300 characters"},
        {"a radar warning from nowhere", [&] { Forge(bravo, alpha, N::RPC_RWR_Vector_SEARCH, Vector3(nan, 0, 0)); },
         &alpha, "not finite"},
        {"an engine name too long", [&] { Forge(bravo, alpha, N::RPC_EngineDamage, std::string(65, 'e')); }, &alpha,
         "65 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerHeard().clear();
        CopyHeard(bravo).clear();
        CopyHeard(charlie).clear();
        const int before = c.at->LogCount(engine::LogLevel::Warning, c.why);
        // Summed over all three peers, so a second line written anywhere shows up, not just one at
        // the expected receiver.
        const int dropped = Dropped(alpha) + Dropped(bravo) + Dropped(charlie);
        c.call();
        EXPECT_EQ(c.at->LogCount(engine::LogLevel::Warning, c.why), before + 1);
        // Together with the check above it: one line, at the right peer, for the right reason.
        EXPECT_EQ(Dropped(alpha) + Dropped(bravo) + Dropped(charlie), dropped + 1);
        // A refused call must leave no trace on any tree, including those of peers it was not sent
        // to.
        EXPECT_TRUE(OwnerHeard().empty());
        EXPECT_TRUE(CopyHeard(bravo).empty());
        EXPECT_TRUE(CopyHeard(charlie).empty());
    }
    // The owner's own honest call still goes through.
    Forge(alpha, bravo, N::RPC_LandingGearUp);
    // Shows that the refusals above came from the checks and not from a connection that had
    // stopped delivering.
    EXPECT_EQ(CopyHeard(bravo), Heard{"LandingGearUp"});
}

TEST_F(EventRelay, TheOwnersAircraftGoingRemovesTheNetworkObjectEverywhere) {
    SpawnAndSettle();
    // The aircraft is destroyed, not the network object; removing that object on every peer is the
    // reaction under test.
    net.With(alpha, [&] { engine::Object::Destroy(Aircraft()); });
    net.RunFor(1.0);
    // Looked up afresh through ManagerOn, because owner still points at the manager that has just
    // been removed.
    EXPECT_EQ(ManagerOn(alpha), nullptr);
    EXPECT_EQ(ManagerOn(bravo), nullptr);
    EXPECT_EQ(alpha.LogCount(engine::LogLevel::Error), 0);
}

// Stands outside the fixture, whose constructor builds an online room with two peers. The relay is
// bound just as it is online, and weapon selection has to work without it sending.
TEST(EventRelayOffline, TrainingSelectsAWeaponWithoutAnyCall) {
    NetHarness net(networktest::ContentFolder());
    NetHarness::Peer& solo = net.AddPeer("Solo");
    net.With(solo, [&] {
        EXPECT_TRUE(solo.world->LoadScene("FlightTest"));
        // Set before the room is created, so that the room is an offline one.
        solo.client->SetOfflineMode(true);
        solo.client->CreateRoom("Training");
    });
    net.Step(3);
    PlayerManagerNET* mine = nullptr;
    net.With(solo, [&] {
        ASSERT_TRUE(solo.client->inRoom());
        const Vector3 at(0, 3000, 0);
        GameObject* go = solo.client->Instantiate("F16C_player_network", at, engine::Quaternion::identity(), 0,
                                                  MainGamePlayPlayerSpawn::CreationData(at));
        mine = go->GetComponent<PlayerManagerNET>();
    });
    net.Step(3);
    net.With(solo, [&] {
        auto* relay = mine->aircraft->GetComponent<StateSyncNET>();
        ASSERT_NE(relay, nullptr);
        EXPECT_EQ(relay->parentNETManager.get(), mine);  // bound as online, and still silent
        // With no view to call through, the relay has nothing to send on; this is what keeps it
        // silent although it is bound.
        EXPECT_EQ(relay->CallView(), nullptr);
        // Sent from a part upwards as in play, so it passes the bound relay on its way.
        mine->aircraft->transform()->Find("DamageFuselage")->gameObject()->SendMessageUpwards("SelectWeapon", 1);
    });
    net.Step(3);
    // An attempt to send without a view should not show up as a warning or an error either.
    EXPECT_EQ(solo.LogCount(engine::LogLevel::Warning), 0);
    EXPECT_EQ(solo.LogCount(engine::LogLevel::Error), 0);
    // Prints the peer's whole log on every run, passed or failed.
    for (auto& r : solo.log)
        std::fprintf(stderr, "S: %s\n", r.text.c_str());
}

}  // namespace
}  // namespace sortie

using sortie::RelayProbe;
// Messages are matched to handlers by these strings, so a new handler needs a line here as well.
// One left out would record nothing, and checks that expect an empty list would then pass without
// proving anything.
SORTIE_REGISTER(RelayProbe) {
    using P = RelayProbe;
    c.Method("LandingGearUp", &P::LandingGearUp);
    c.Method("LandingGearDown", &P::LandingGearDown);
    c.Method("AfterburnOFF", &P::AfterburnOFF);
    c.Method("OpenCanopy", &P::OpenCanopy);
    c.Method("CloseCanopy", &P::CloseCanopy);
    c.Method("SetWeapon", &P::SetWeapon);
    c.Method("ReLoad", &P::ReLoad);
    c.Method("SetObserverMode", &P::SetObserverMode);
    c.Method("UpdateLoadOutConfig", &P::UpdateLoadOutConfig);
    c.Method("ReleaseWeapon", &P::ReleaseWeapon);
    c.Method("PartialDamage_SetName", &P::PartialDamage_SetName);
    c.Method("REMOTE_UpdatePartialHealthPercent", &P::REMOTE_UpdatePartialHealthPercent);
    c.Method("REMOTE_PartialDamage", &P::REMOTE_PartialDamage);
    c.Method("REMOTE_ControlSurfaceDestroy", &P::REMOTE_ControlSurfaceDestroy);
    c.Method("REMOTE_ControlSurfaceDestroyNoSmoke", &P::REMOTE_ControlSurfaceDestroyNoSmoke);
    c.Method("RequestReleasePassengers", &P::RequestReleasePassengers);
    c.Method("UpdatePilotHeadRotation", &P::UpdatePilotHeadRotation);
    c.Method("Destroyed", &P::Destroyed);
    c.Method("Damage", &P::Damage);
    c.Method("REMOTE_EngineDamage", &P::REMOTE_EngineDamage);
    c.Method("RWR_Vector_LOCK", &P::RWR_Vector_LOCK);
    c.Method("RWR_Vector_SEARCH", &P::RWR_Vector_SEARCH);
    c.Method("MaxPower", &P::MaxPower);
    c.Method("InitialStateSync", &P::InitialStateSync);
}
