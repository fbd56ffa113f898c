/*
 * Puts two clients of one room side by side and checks how a player's network object builds the
 * owner's aircraft, makes a delayed copy of it on the other client, and passes messages on to
 * whichever aircraft it holds. The fixture joins Alpha and Bravo to the room; a test then spawns
 * on Alpha with SpawnOnAlpha and steps the shared harness until Bravo has caught up. Work done in
 * a peer's name runs inside net.With for that peer, and positions are compared relative to each
 * peer's own sea level. Changes to a peer's aircraft template have to come before the spawn, since
 * the aircraft is built from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::NetValue;
using engine::Quaternion;
using engine::Vector3;
using engine::test::SameRotation;
using engine::test::VectorNear;

// Keeps the messages that reach the aircraft.
class AircraftListener : public engine::Component {
public:
    // Messages in order of arrival, with the argument where the handler takes one. Tests compare
    // whole sequences, so a repeated or reordered message fails them.
    std::vector<std::string> seen;
    void GamePause() { seen.push_back("GamePause"); }
    void GameResume() { seen.push_back("GameResume"); }
    // GameRestart and SetHome are sent with a transform, but the handlers here take no argument,
    // so the name alone is recorded.
    void GameRestart() { seen.push_back("GameRestart"); }
    void AccelerometerCalibrate() { seen.push_back("AccelerometerCalibrate"); }
    void SetHome() { seen.push_back("SetHome"); }
    void ActivateColliders() { seen.push_back("ActivateColliders"); }
    void SetSide(int side) { seen.push_back("SetSide " + std::to_string(side)); }
    void SetOwnerName(std::string name) { seen.push_back("SetOwnerName " + name); }
    void SetObserverMode() { seen.push_back("SetObserverMode"); }
    void SetRemoteMode() { seen.push_back("SetRemoteMode"); }
    void SetOwnerPlayer(engine::NetPlayer* owner) {
        // A null owner is recorded as "none", so the message still shows up in the sequence.
        seen.push_back("SetOwnerPlayer " + (owner != nullptr ? owner->nickName() : std::string("none")));
    }
};

// Two peers of one room. Their sea-level references differ, as after a floating-origin shift on one of them.
class PlayerManagerNETTest : public ::testing::Test {
protected:
    static constexpr const char* kNetworkObject = "A10A_player_network";  // a stand-in aircraft, always present

    // The session is reset first because playerTeamId is static and shared by both peers and by
    // earlier tests. Bravo being in the room is not enough at the end: Alpha must also count two
    // players before a test may spawn. The checks are EXPECTs because a gtest ASSERT returns from
    // the function, which a constructor does not allow.
    PlayerManagerNETTest() : net(networktest::ContentFolder()), a(net.AddPeer("Alpha")), b(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        MakeSeaLevel(a, seaA);
        MakeSeaLevel(b, seaB);
        net.Step(5);
        net.With(a, [&] { a.client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
        net.With(b, [&] { b.client->JoinRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return b.client->inRoom() && a.client->room()->playerCount() == 2; }));
    }
    ~PlayerManagerNETTest() override { MainGamePlay::ResetSession(); }

    void MakeSeaLevel(engine::NetHarness::Peer& p, const Vector3& at) {
        net.With(p, [&] {
            engine::GameObject* sea = p.world->CreateGameObject("SeaLevel");
            sea->tag = "SeaLevel";
            sea->transform()->SetPosition(at);
        });
    }
    // Spawns on Alpha the way the session does, and waits until Bravo has the object too.
    PlayerManagerNET* SpawnOnAlpha(int team, NetValue::Array data = {}, bool useSessionData = true) {
        PlayerManagerNET* mine = nullptr;
        net.With(a, [&] {
            // The team has to be set before the creation data is built: CreationData is handed the
            // position alone and takes the team from the session.
            MainGamePlay::playerTeamId = team;
            if (useSessionData) data = MainGamePlayPlayerSpawn::CreationData(spawnAt);
            engine::GameObject* go = a.client->Instantiate(kNetworkObject, spawnAt, spawnRotation, 0, data);
            mine = go ? go->GetComponent<PlayerManagerNET>() : nullptr;
        });
        // This waits for Bravo's network object, not for its aircraft, which comes later. The
        // result may be null, so callers assert on it.
        EXPECT_TRUE(net.RunUntil([&] { return Remote() != nullptr; }));
        return mine;
    }
    // Bravo spawns nothing itself, so whatever is found here came from Alpha; null means that it
    // has not arrived or is gone.
    PlayerManagerNET* Remote() { return b.world->FindObjectOfType<PlayerManagerNET>(); }
    // Waits until Bravo shows the copy: it is made 2 s after its content has loaded and shown 4 s later.
    PlayerManagerNET* ShownCopy() {
        // The two delays add up to 6 s, so a limit of 8 s leaves 2 s for loading. The object is
        // looked up again in each round, and its aircraft counts only once it is active.
        EXPECT_TRUE(net.RunUntil(
            [&] {
                PlayerManagerNET* r = Remote();
                return r != nullptr && r->aircraft && r->aircraft->activeSelf();
            },
            8.0));
        return Remote();
    }
    // The aircraft template of a peer's content, to change what the next copy is built from.
    engine::Rigidbody* TemplateBody(engine::NetHarness::Peer& p) {
        // Load gives the shared template, not an instance, so a change made through this pointer
        // reaches aircraft built afterwards on that peer and leaves the other peer's content
        // alone.
        engine::Rigidbody* body = nullptr;
        net.With(p, [&] {
            if (engine::GameObject* t = engine::Resources::Load("A10A")) body = t->GetComponent<engine::Rigidbody>();
        });
        return body;
    }

    const Vector3 seaA{0.0f, -5.0f, 0.0f};
    // A point shared by the room lies (300, 25, -100) further on in Bravo's world than in Alpha's,
    // so a copy placed at Alpha's raw coordinates misses by over 300 m.
    const Vector3 seaB{300.0f, 20.0f, -100.0f};
    const Vector3 spawnAt{1000.0f, 50.0f, -2000.0f};
    const Quaternion spawnRotation = Quaternion::Euler(0.0f, 270.0f, 0.0f);
    // Declared ahead of a and b, which refer to peers inside it: members are initialised in the
    // order of declaration.
    engine::NetHarness net;
    engine::NetHarness::Peer& a;
    engine::NetHarness::Peer& b;
};

TEST_F(PlayerManagerNETTest, OwnerBuildsItsAircraftAtTheObjectAndTagsItPlayer) {
    PlayerManagerNET* mine = SpawnOnAlpha(2);
    ASSERT_NE(mine, nullptr);
    engine::GameObject* aircraft = mine->aircraft.get();
    ASSERT_NE(aircraft, nullptr);
    // Only the start of the name is compared, because the name also carries a suffix with the view
    // id.
    EXPECT_EQ(aircraft->name.rfind("A10A", 0), 0u) << aircraft->name;  // built from the item's aircraft content
    EXPECT_EQ(aircraft->tag, "Player");
    EXPECT_EQ(a.world->FindWithTag("Player"), aircraft);
    // The aircraft is not a child of the network object, so it does not vanish with it by itself;
    // the manager has to remove it.
    EXPECT_EQ(aircraft->transform()->parent(), nullptr);
    EXPECT_TRUE(VectorNear(aircraft->transform()->position(), spawnAt, 1e-3f));
    EXPECT_TRUE(SameRotation(aircraft->transform()->rotation(), spawnRotation));
    EXPECT_EQ(mine->team, 2);
    EXPECT_FALSE(mine->isRemote());
}

TEST_F(PlayerManagerNETTest, PeerPlacesAStillCopyAtItsSeaLevelPlusTheOffset) {
    // Bodies that simulate on the owner, so that the copy's kinematic body is the manager's doing.
    TemplateBody(a)->isKinematic = false;
    TemplateBody(b)->isKinematic = false;
    PlayerManagerNET* mine = SpawnOnAlpha(2);
    ASSERT_NE(mine, nullptr);
    // The owner's body stays dynamic, which makes the kinematic body found on the copy below a
    // real difference.
    EXPECT_FALSE(mine->aircraft->GetComponent<engine::Rigidbody>()->isKinematic);

    PlayerManagerNET* copy = ShownCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->aircraft.get(), nullptr);
    EXPECT_TRUE(copy->isRemote());
    EXPECT_EQ(copy->team, 2);
    EXPECT_TRUE(SameRotation(copy->aircraft->transform()->rotation(), spawnRotation));
    EXPECT_NE(copy->aircraft->tag, "Player");
    EXPECT_EQ(b.world->FindWithTag("Player"), nullptr);
    EXPECT_TRUE(copy->aircraft->GetComponent<engine::Rigidbody>()->isKinematic);
    net.RunFor(1.0);
    // The copy applies no forces of its own: it falls only as far as the owner's stream says the owner has.
    const Vector3 owner = mine->aircraft->transform()->position() - seaA;
    // The owner starts 50 - (-5) = 55 m above its sea level and must by now be below 54 m. Without
    // this check a copy that never moved could pass the next one, since the owner might not have
    // fallen either.
    EXPECT_LT(owner.y, spawnAt.y - seaA.y - 1.0f);
    EXPECT_TRUE(VectorNear(copy->aircraft->transform()->position() - seaB, owner, 1.0f));
}

// A still owner (kinematic template): the copy comes 2 s after its content has loaded, inactive, at the owner's place
// from this peer's sea level, and shows 4 s later; both end their names in "~" and the view id.
TEST_F(PlayerManagerNETTest, TheCopyComesTwoSecondsAfterLoadingAndShowsFourSecondsLater) {
    PlayerManagerNET* mine = SpawnOnAlpha(2);
    ASSERT_NE(mine, nullptr);
    const int id = mine->GetComponent<engine::NetworkView>()->viewID;
    ASSERT_GT(id, 0);
    const std::string suffix = "~" + std::to_string(id);
    EXPECT_TRUE(mine->aircraft->name.ends_with(suffix)) << mine->aircraft->name;
    // The first "~" must be the one that opens the suffix, so the suffix was added once and not
    // twice.
    EXPECT_EQ(mine->aircraft->name.find('~'), mine->aircraft->name.size() - suffix.size());

    PlayerManagerNET* copy = Remote();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->aircraft.get(), nullptr);
    // The steps of 1.9 s and 0.2 s bracket the 2 s mark: nothing at 1.9 s, an inactive copy at 2.1
    // s.
    net.RunFor(1.9);
    EXPECT_EQ(copy->aircraft.get(), nullptr);
    net.RunFor(0.2);
    ASSERT_NE(copy->aircraft.get(), nullptr);
    EXPECT_FALSE(copy->aircraft->activeSelf());
    const Vector3 expected = seaB + (spawnAt - seaA);  // (1300, 75, -2100)
    EXPECT_TRUE(VectorNear(copy->aircraft->transform()->position(), expected, 1e-3f));
    // Now 5.9 s after the object arrived, and 6.1 s after the next run, which brackets the moment
    // of showing at 2 + 4 = 6 s.
    net.RunFor(3.8);
    EXPECT_FALSE(copy->aircraft->activeSelf());
    net.RunFor(0.2);
    EXPECT_TRUE(copy->aircraft->activeSelf());
    EXPECT_TRUE(VectorNear(copy->aircraft->transform()->position(), expected, 1e-3f));
    EXPECT_TRUE(copy->aircraft->name.ends_with(suffix)) << copy->aircraft->name;
    // One line of each kind shows that the copy was made once. It comes from the observer content,
    // not from the content the owner flies.
    EXPECT_EQ(b.LogCount(engine::LogLevel::Info, "Spawn Remote player team id: 2"), 1);
    EXPECT_EQ(b.LogCount(engine::LogLevel::Info, "Loading observer resource: A10A_observer"), 1);
}

TEST_F(PlayerManagerNETTest, TheOwnersAircraftAndTheCopyLearnTheirSide) {
    // Both peers' templates listen, so the set-up messages are seen where the aircraft and the copy are built.
    for (engine::NetHarness::Peer* p : {&a, &b})
        net.With(*p, [&] {
            // The owner builds from "A10A" and the other peer from "A10A_observer". The listener
            // has to be on the templates before the spawn, or the messages sent during set-up
            // would be missed.
            for (const char* name : {"A10A", "A10A_observer"})
                engine::Resources::Load(name)->AddComponent<AircraftListener>();
        });
    PlayerManagerNET* mine = SpawnOnAlpha(2);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->aircraft->GetComponent<AircraftListener>()->seen,
              (std::vector<std::string>{"ActivateColliders", "SetSide 2", "SetOwnerPlayer Alpha"}));
    PlayerManagerNET* copy = ShownCopy();
    ASSERT_NE(copy->aircraft.get(), nullptr);
    // The copy's marker announces it as a remote copy of no side yet as it wakes; the owner's side follows.
    AircraftListener* shown = copy->aircraft->GetComponent<AircraftListener>();
    // The order matters: the marker's "SetSide 0" arrives while the copy wakes, so the manager's
    // "SetSide 2" has to come after it or the copy would be left without a side.
    EXPECT_EQ(shown->seen, (std::vector<std::string>{"SetObserverMode", "SetSide 0", "SetOwnerName Alpha",
                                                     "SetObserverMode", "SetRemoteMode", "SetSide 2"}));
    // The owning player 5 s later, and the copy modes again for whatever appeared since; the marker's late
    // broadcasts come in between.
    shown->seen.clear();
    // The list was cleared as the copy was shown, so 4.8 s and then 5.2 s bracket the 5 s delay.
    net.RunFor(4.8);
    EXPECT_EQ(std::count(shown->seen.begin(), shown->seen.end(), "SetOwnerPlayer Alpha"), 0);
    net.RunFor(0.4);
    const std::vector<std::string> last(shown->seen.end() - 3, shown->seen.end());
    EXPECT_EQ(last, (std::vector<std::string>{"SetOwnerPlayer Alpha", "SetObserverMode", "SetRemoteMode"}));
    EXPECT_EQ(std::count(shown->seen.begin(), shown->seen.end(), "SetOwnerPlayer Alpha"), 1);
}

TEST_F(PlayerManagerNETTest, TheCopySitsOnItsOwnersSideLayer) {
    // Team 2 belongs on layer 15 and team 1 on layer 13.
    for (const auto& [team, layer] : {std::pair{2, 15}, std::pair{1, 13}}) {
        SCOPED_TRACE(team);
        PlayerManagerNET* mine = SpawnOnAlpha(team);
        ASSERT_NE(mine, nullptr);
        PlayerManagerNET* copy = ShownCopy();
        ASSERT_NE(copy->aircraft.get(), nullptr);
        EXPECT_EQ(copy->aircraft->layer(), layer);
        const auto* marker = copy->aircraft->GetComponent<UnitMasterSettings>();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isREMOTE);
        EXPECT_EQ(marker->myTeamID, team);
        net.RunFor(20.0);  // the marker's late broadcasts and the switcher's repeats keep the side
        EXPECT_EQ(copy->aircraft->layer(), layer);
        EXPECT_EQ(marker->myTeamID, team);
        // The object must be gone from Bravo before the next round, because Remote() takes
        // whichever manager it finds and could return the previous team's copy.
        net.With(a, [&] { a.client->Destroy(mine->gameObject()); });
        ASSERT_TRUE(net.RunUntil([&] { return Remote() == nullptr; }));
    }
}

TEST_F(PlayerManagerNETTest, PauseResumeAndRestartNeedAnAircraftThatAnswers) {
    PlayerManagerNET* mine = SpawnOnAlpha(1);
    ASSERT_NE(mine, nullptr);
    net.With(a, [&] {
        engine::GameObject* spot = a.world->CreateGameObject("Spot");
        // No listener is added in this test, so nothing on the aircraft takes these messages.
        // Pause, resume and restart then log one error each, while calibration stays silent.
        mine->GameResume();
        mine->GamePause();
        mine->GameRestart(spot->transform());
        mine->AccelerometerCalibrate();  // nobody has to answer this one
    });
    for (const char* message : {"GamePause", "GameResume", "GameRestart"})
        EXPECT_EQ(a.LogCount(engine::LogLevel::Error, std::string("SendMessage ") + message + " has no receiver!"), 1)
            << message;
    EXPECT_EQ(a.LogCount(engine::LogLevel::Error, "AccelerometerCalibrate"), 0);
}

TEST_F(PlayerManagerNETTest, DestroyingTheNetworkObjectRemovesTheAircraftOnEveryClient) {
    PlayerManagerNET* mine = SpawnOnAlpha(1);
    ASSERT_NE(mine, nullptr);
    // These references turn false once the object is destroyed, which lets the test ask about
    // aircraft that no longer exist.
    engine::Ref<engine::GameObject> ownAircraft = mine->aircraft;
    engine::Ref<engine::GameObject> copyAircraft = ShownCopy()->aircraft;
    ASSERT_TRUE(ownAircraft && copyAircraft);
    net.With(a, [&] { EXPECT_TRUE(a.client->Destroy(mine->gameObject())); });
    EXPECT_TRUE(net.RunUntil([&] { return Remote() == nullptr; }));
    // Two more steps let the removal of the aircraft finish after the network object has gone.
    net.Step(2);
    EXPECT_FALSE(ownAircraft);
    EXPECT_FALSE(copyAircraft);
    EXPECT_EQ(a.world->FindWithTag("Player"), nullptr);
}

TEST_F(PlayerManagerNETTest, ALostCopyIsMadeAgainAndALeavingOwnerTakesItsObjectAlong) {
    ASSERT_NE(SpawnOnAlpha(2), nullptr);
    PlayerManagerNET* copy = ShownCopy();
    ASSERT_NE(copy->aircraft.get(), nullptr);
    net.With(b, [&] { b.world->Destroy(copy->aircraft.get()); });
    net.Step(2);
    ASSERT_EQ(copy->aircraft.get(), nullptr);
    // The copy was shown about 6 s after creation, so 13 s more make about 19 s, just before the
    // check at 20 s. Another 4 s make about 23 s, past the 22 s at which the new copy is due.
    net.RunFor(13.0);
    EXPECT_EQ(copy->aircraft.get(), nullptr);  // the first check comes 20 s after creation, the copy 2 s later
    net.RunFor(4.0);
    ASSERT_NE(copy->aircraft.get(), nullptr);
    EXPECT_TRUE(VectorNear(copy->aircraft->transform()->position(), seaB + (spawnAt - seaA), 1e-3f));
    engine::Ref<engine::GameObject> again = copy->aircraft;
    // Peers are numbered in the order they were added, so 0 is Alpha. From here on only Bravo's
    // world is looked at.
    net.RemovePeer(0);  // Alpha leaves
    EXPECT_TRUE(net.RunUntil([&] { return b.world->FindObjectOfType<PlayerManagerNET>() == nullptr; }));
    net.Step(2);
    EXPECT_FALSE(again);
}

TEST_F(PlayerManagerNETTest, PeerRefusesBadCreationDataAndMakesNoCopy) {
    // The final false keeps SpawnOnAlpha from replacing these entries with proper session data.
    PlayerManagerNET* mine = SpawnOnAlpha(1, {NetValue(std::string("far away")), NetValue(1)}, false);
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine->aircraft.get(), nullptr);  // the owner flies whatever it sent itself
    PlayerManagerNET* copy = Remote();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->aircraft.get(), nullptr);
    // Entry 1 is a valid team by itself, yet it is not taken over: data is refused as a whole.
    EXPECT_EQ(copy->team, 0);
    EXPECT_EQ(b.LogCount(engine::LogLevel::Error, "creation data refused (entry 0 is string"), 1);
    EXPECT_EQ(b.world->FindObjectOfType<engine::Rigidbody>(), nullptr);
}

TEST_F(PlayerManagerNETTest, SessionMessagesReachTheAircraftAndRestartMovesIt) {
    PlayerManagerNET* mine = SpawnOnAlpha(1);
    ASSERT_NE(mine, nullptr);
    net.With(a, [&] {
        // Added to the finished aircraft rather than to the template, so the set-up messages are
        // already past and the list starts with "GamePause".
        auto* listener = mine->aircraft->AddComponent<AircraftListener>();
        engine::GameObject* spot = a.world->CreateGameObject("Spot");
        spot->transform()->SetPositionAndRotation({5.0f, 3.0f, 7.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
        mine->gameObject()->SendMessage("GamePause");
        mine->gameObject()->SendMessage("GameResume");
        mine->gameObject()->SendMessage("AccelerometerCalibrate");
        // The transform is used twice: the manager moves the aircraft to it, and the aircraft
        // still gets the message.
        mine->gameObject()->SendMessage("GameRestart", spot->transform());
        mine->gameObject()->SendMessage("SetHome", spot->transform());
        EXPECT_EQ(listener->seen, (std::vector<std::string>{"GamePause", "GameResume", "AccelerometerCalibrate",
                                                            "GameRestart", "SetHome"}));
        EXPECT_TRUE(VectorNear(mine->aircraft->transform()->position(), {5.0f, 3.0f, 7.0f}, 1e-4f));
        EXPECT_TRUE(SameRotation(mine->aircraft->transform()->rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)));
    });
}

// The owner's aircraft going away says so to its network object, which goes everywhere with the copies; a copy's
// own object ignores it (only the owner may remove it).
TEST_F(PlayerManagerNETTest, PlayerDestroyedRemovesTheObjectFromEveryClientWhenTheOwnerSaysIt) {
    PlayerManagerNET* mine = SpawnOnAlpha(1);
    ASSERT_NE(mine, nullptr);
    PlayerManagerNET* copy = ShownCopy();
    ASSERT_NE(copy, nullptr);
    engine::Ref<engine::GameObject> shown = copy->aircraft;
    net.With(b, [&] { copy->gameObject()->SendMessage("PlayerDestroyed"); });
    // Ten steps give a wrongly sent removal time to reach Bravo before the check.
    net.Step(10);
    ASSERT_EQ(Remote(), copy);
    net.With(a, [&] { mine->gameObject()->SendMessage("PlayerDestroyed"); });
    EXPECT_TRUE(net.RunUntil([&] { return Remote() == nullptr; }));
    net.Step(2);
    EXPECT_FALSE(shown);
    EXPECT_EQ(a.world->FindObjectOfType<PlayerManagerNET>(), nullptr);
}

TEST(PlayerManagerNETData, CreationDataIsCheckedEntryByEntry) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        NetValue::Array data;
        const char* why;  // empty: accepted
    };
    // Two entries are the minimum, not the exact count. Types have to match exactly: 1.0f is
    // refused as a team although it equals 1. A zero offset is a valid position, so the cases with
    // a default vector fail on the team alone.
    const Case cases[] = {
        {"vector and team", {NetValue(Vector3{1, 2, 3}), NetValue(2)}, ""},
        {"extra entries are ignored", {NetValue(Vector3{1, 2, 3}), NetValue(1), NetValue(9)}, ""},
        {"empty", {}, "0 entries where 2 are expected"},
        {"no team", {NetValue(Vector3{1, 2, 3})}, "1 entries where 2 are expected"},
        {"position as int", {NetValue(4), NetValue(1)}, "entry 0 is int 4, not a vector"},
        {"non-finite position", {NetValue(Vector3{nan, 0, 0}), NetValue(1)}, "not a finite position"},
        {"team as float", {NetValue(Vector3{}), NetValue(1.0f)}, "entry 1 is float"},
        {"team 3", {NetValue(Vector3{}), NetValue(3)}, "team 3, not 1 or 2"},
        {"team 0", {NetValue(Vector3{}), NetValue(0)}, "team 0, not 1 or 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto read = PlayerManagerNET::ReadCreationData(c.data, why);
        // For a refused case the expected text need only occur somewhere in the reason, so the
        // wording around it may change.
        if (std::string(c.why).empty()) {
            ASSERT_TRUE(read.has_value()) << why;
            EXPECT_TRUE(VectorNear(read->fromSeaLevel, *c.data[0].Get<Vector3>(), 0.0f));
            EXPECT_EQ(read->team, *c.data[1].Get<int>());
        } else {
            EXPECT_FALSE(read.has_value());
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace sortie

using sortie::AircraftListener;
// Messages find their handler by these strings, so a new handler must be listed here to be
// reached. The registration stands outside the namespaces, hence the using declaration above it.
SORTIE_REGISTER(AircraftListener) {
    c.Method("ActivateColliders", &AircraftListener::ActivateColliders);
    c.Method("SetSide", &AircraftListener::SetSide);
    c.Method("SetOwnerName", &AircraftListener::SetOwnerName);
    c.Method("SetObserverMode", &AircraftListener::SetObserverMode);
    c.Method("SetRemoteMode", &AircraftListener::SetRemoteMode);
    c.Method("SetOwnerPlayer", &AircraftListener::SetOwnerPlayer);
    c.Method("GamePause", &AircraftListener::GamePause);
    c.Method("GameResume", &AircraftListener::GameResume);
    c.Method("GameRestart", &AircraftListener::GameRestart);
    c.Method("AccelerometerCalibrate", &AircraftListener::AccelerometerCalibrate);
    c.Method("SetHome", &AircraftListener::SetHome);
}
