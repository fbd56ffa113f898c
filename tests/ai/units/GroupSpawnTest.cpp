// The AI group spawner and the AI unit's network identity on an offline room: waves, their timing and spots, the
// day and night windows, the room rule, the watch that refills a wiped-out group, and the actor's creation and set-up.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/units/AIGroupSpawnNET.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/environment/SunMoonController.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetClient;
using engine::Ref;
using engine::Vector3;
using G = AIGroupSpawnNET;

// What the actor's parts hear from the identity, in order, with the time.
class SetUpJournal : public engine::Component {
public:
    // heard and at grow together in Note, so the same index gives a message and its time.
    std::vector<std::string> heard;
    std::vector<double> at;
    // Counted apart from the journal, so a destruction does not change the list of set-up
    // messages.
    int totalDamage = 0;
    void Note(const std::string& s) {
        heard.push_back(s);
        at.push_back(world().time());
    }
    void SetSide(int side) { Note("SetSide " + std::to_string(side)); }
    void SetTeamID(std::string id) { Note("SetTeamID " + id); }
    // std::to_string prints a float with six decimals, so 0.5 is noted as "0.500000".
    void SetSkillLevel(float s) { Note("SetSkillLevel " + std::to_string(s)); }
    void SetAIWeapon(std::string json) { Note("SetAIWeapon " + json); }
    void SetFuelLoadPercent(float f) { Note("SetFuelLoadPercent " + std::to_string(static_cast<int>(f))); }
    void TotalDamage() { ++totalDamage; }
};

// The time and place at which each network object appeared.
class Arrival : public engine::Component {
public:
    // The engine makes these components when it copies a prefab, so a test cannot hand them a
    // target; the fixture points this static at its own list instead. Null means that no one is
    // recording.
    static inline std::vector<std::pair<double, Vector3>>* log = nullptr;
    void Start() override {
        if (log) log->push_back({world().time(), transform()->position()});
    }
};

}  // namespace
}  // namespace sortie

// The identity's messages find these methods by name, so each handler that a test relies on needs
// its line here.
SORTIE_REGISTER(sortie::SetUpJournal) {
    using J = sortie::SetUpJournal;
    c.Method("SetSide", &J::SetSide);
    c.Method("SetTeamID", &J::SetTeamID);
    c.Method("SetSkillLevel", &J::SetSkillLevel);
    c.Method("SetAIWeapon", &J::SetAIWeapon);
    c.Method("SetFuelLoadPercent", &J::SetFuelLoadPercent);
    c.Method("TotalDamage", &J::TotalDamage);
}
// No methods are listed because nothing is sent to Arrival by name; Start is a virtual override.
SORTIE_REGISTER(sortie::Arrival) {}

namespace sortie {
namespace {

class GroupSpawnTest : public engine::test::EngineTest {
protected:
    GroupSpawnTest() {
        Arrival::log = &arrivals;
        client = &NetClient::Install(world);
        // Notes each request, including those served from the cache, and builds a prefab only the
        // first time its name is asked for. p refers to the map entry, so assigning it fills the
        // cache.
        client->SetPrefabSource([this](const std::string& name) -> GameObject* {
            requested.push_back(name);
            auto& p = prefabs[name];
            if (!p) {
                p = world.CreateAsset(name);
                p->AddComponent<engine::NetworkView>();
                p->AddComponent<Arrival>();
                auto* m = p->AddComponent<AIManagerNET>();
                // The count is fixed when the prefab is built, so a test that wants actors has to
                // set withActor before the first unit is requested.
                m->actorCount = withActor ? 1 : 0;
                m->actorPrefab = ActorTemplate();
            }
            return p.get();
        });
        client->SetOfflineMode(true);
        client->CreateRoom("Training");
        Step();
        GameObject* sea = GameObject::Create("SeaLevel");
        sea->tag = "SeaLevel";
        // Not at zero on purpose for the height check: a spot at 5000 lies 5010 above this object.
        sea->transform()->SetPosition({0, -10, 0});
        // Both settings are statics that some tests change, so each fixture starts again from
        // noon, inside the day window, with AI aircraft allowed.
        SunMoonController::timeOfDay = 12.0f;
        MainGamePlay::spawn_ai_aircraft = 1;
    }
    // The static points at a member of this fixture and must not outlive it.
    ~GroupSpawnTest() override { Arrival::log = nullptr; }

    GameObject* ActorTemplate() {
        if (!actorAsset) {
            actorAsset = world.CreateAsset("Actor");
            // Without gravity the actor keeps the height it was created at, which the set-up test
            // checks to 0.01.
            actorAsset->AddComponent<engine::Rigidbody>()->useGravity = false;
            actorAsset->AddComponent<SetUpJournal>();
        }
        return actorAsset;
    }

    // A group object with two spots, inactive until the test has set it.
    G* MakeGroup(const std::string& name, int quantity) {
        GameObject* go = GameObject::Create(name);
        // Made inactive before the component is added, so the group does not start on default
        // values; the caller changes its fields and then activates it.
        go->SetActive(false);
        auto* g = go->AddComponent<G>();
        g->quantity = quantity;
        g->aiUnits = {PlayerUnitLib::MIG29A};
        g->mySide = 2;
        for (int i = 0; i < 2; ++i) {
            GameObject* spot = GameObject::Create("Spot" + std::to_string(i), go->transform());
            // The spots differ only in x, 0 and 1000, so an arrival's x tells which of them was
            // used.
            spot->transform()->SetPosition({1000.0f * static_cast<float>(i), 5000, 0});
            g->tSpawnSpots.emplace_back(spot->transform());
        }
        return g;
    }

    // Rounded, not truncated: 30 s at 1/50 s should be 1500 steps, but a float quotient can land
    // just below the whole number and lose a frame.
    void Seconds(float s, float frame) { Step(static_cast<int>(std::lround(s / frame)), frame); }
    std::vector<AIManagerNET*> Units() { return world.FindObjectsOfType<AIManagerNET>(); }

    NetClient* client = nullptr;
    // One prefab per name, held by Ref so that an empty entry tests as not yet built.
    std::map<std::string, Ref<GameObject>> prefabs;
    std::vector<std::string> requested;
    std::vector<std::pair<double, Vector3>> arrivals;
    GameObject* actorAsset = nullptr;
    bool withActor = false;
};

TEST_F(GroupSpawnTest, AWaveOfThreeComesTwoSecondsApartFrom22sOnSpotsInTurn) {
    G* g = MakeGroup("IQAF_CAP", 3);
    g->aiUnits = {PlayerUnitLib::MIG29A, PlayerUnitLib::MIG23MLD};
    g->gameObject()->SetActive(true);
    Seconds(30, 1.0f / 50.0f);
    ASSERT_EQ(arrivals.size(), 3u) << log.Dump();
    const double times[] = {22, 24, 26};
    // Two spots serve three units, so the third wraps round to the first.
    const float xs[] = {0, 1000, 0};
    // Each wait ends on the first frame at or after its time, so a wave runs up to a frame late per unit.
    for (std::size_t i = 0; i < 3; ++i) {
        // A frame is 0.02 s and the lateness adds up, so the tolerance grows from 0.12 for the
        // first unit to 0.16 for the third.
        EXPECT_NEAR(arrivals[i].first, times[i], 0.12 + 0.02 * static_cast<double>(i)) << i;
        EXPECT_FLOAT_EQ(arrivals[i].second.x, xs[i]) << i;
    }
    // One type for the whole wave.
    ASSERT_FALSE(requested.empty());
    // Either type may be picked, so the requests are compared with the first one and not with a
    // fixed name.
    for (const std::string& r : requested)
        EXPECT_EQ(r, requested[0]);
    EXPECT_TRUE(requested[0] == "MIG29A_AI_network" || requested[0] == "MIG23MLD_AI_network") << requested[0];
    for (AIManagerNET* m : Units()) {
        const auto& data = m->GetComponent<engine::NetworkView>()->instantiationData();
        std::string why;
        auto d = AIManagerNET::ReadCreationData(data, why);
        ASSERT_TRUE(d) << why;
        EXPECT_EQ(d->teamID, "IQAF_CAP");
        EXPECT_EQ(d->side, 2);
        EXPECT_FLOAT_EQ(d->fromSeaLevel.y, 5010.0f);  // from the sea-level object 10 m below zero
        EXPECT_EQ(d->loadoutJSON, "");
        EXPECT_NE(m->gameObject()->name, requested[0]);  // renamed with its instance id
    }
}

// The lower bound is inside a window and the upper one outside: 6.0 is day and no longer night,
// 16.0 is no longer day. Night runs past midnight, and at 17.99 it has not opened yet although the
// day window is already shut.
TEST_F(GroupSpawnTest, TheClockWindowsDecideWhetherAWaveStarts) {
    struct Case {
        G::OperatingTime window;
        float hour;
        bool opens;
    } cases[] = {
        {G::OperatingTime::DAY, 15.99f, true},  {G::OperatingTime::DAY, 16.0f, false},
        {G::OperatingTime::DAY, 6.0f, true},    {G::OperatingTime::DAY, 5.99f, false},
        {G::OperatingTime::NIGHT, 0.0f, true},  {G::OperatingTime::NIGHT, 5.99f, true},
        {G::OperatingTime::NIGHT, 6.0f, false}, {G::OperatingTime::NIGHT, 17.99f, false},
        {G::OperatingTime::NIGHT, 18.0f, true}, {G::OperatingTime::ALL, 3.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::InWindow(c.window, c.hour), c.opens) << static_cast<int>(c.window) << " at " << c.hour;
}

TEST_F(GroupSpawnTest, ADayGroupAtNightSpawnsNothingAndRetriesOnItsWatch) {
    SunMoonController::timeOfDay = 22.0f;
    G* g = MakeGroup("USN_CAP", 2);
    g->operatingTime = G::OperatingTime::DAY;
    g->gameObject()->SetActive(true);
    // Long enough to prove the point, since a group inside its window would have sent its first
    // unit at 22 s.
    Seconds(50, 1.0f / 50.0f);
    EXPECT_TRUE(arrivals.empty());
    SunMoonController::timeOfDay = 9.0f;  // morning by the first watch at 60 s
    // Runs to 110 s in all: the wave started by the watch at 60 s arrives at 82 and 84 s, and the
    // next watch at 120 s is not reached.
    Seconds(60, 1.0f / 50.0f);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[0].first, 60 + 22, 0.1);
}

// With the option at 0 the two groups differ in team name and in couldDisableByRoomOption, and
// only the one with the flag set stays away.
TEST_F(GroupSpawnTest, TheRoomRuleKeepsOutOnlyTheGroupsThatObeyIt) {
    MainGamePlay::spawn_ai_aircraft = 0;
    G* obeys = MakeGroup("USAF_CAP", 1);
    obeys->couldDisableByRoomOption = true;
    G* ignores = MakeGroup("USN_CAP", 1);
    obeys->gameObject()->SetActive(true);
    ignores->gameObject()->SetActive(true);
    Seconds(30, 1.0f / 50.0f);
    ASSERT_EQ(Units().size(), 1u);
    std::string why;
    EXPECT_EQ(AIManagerNET::ReadCreationData(Units()[0]->GetComponent<engine::NetworkView>()->instantiationData(), why)
                  ->teamID,
              "USN_CAP");
}

TEST_F(GroupSpawnTest, SkillIsDrawnOnceInItsBoundsAndClampedWhenSet) {
    // The draw is random, so one group could pass by luck; twenty make a value outside the bounds
    // likely to show.
    for (int i = 0; i < 20; ++i) {
        G* g = MakeGroup("G" + std::to_string(i), 1);
        g->skillLevel_min = 0.25f;
        g->gameObject()->SetActive(true);
        // Read straight after activation with no frame stepped, so the skill has to be settled
        // inside SetActive.
        EXPECT_GE(g->skillLevel, 0.25f);
        EXPECT_LE(g->skillLevel, 1.0f);
    }
    G* high = MakeGroup("High", 1);
    // Above the upper bound, so it has to come back as 1 and not be kept or drawn anew.
    high->skillLevel = 3.0f;
    high->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(high->skillLevel, 1.0f);
}

TEST_F(GroupSpawnTest, AGroupWithoutSpotsLogsAndCreatesNothing) {
    G* g = MakeGroup("NoSpots", 2);
    g->tSpawnSpots.clear();
    g->gameObject()->SetActive(true);
    // Well past the 22 s at which a first unit would have come.
    Seconds(30, 1.0f / 50.0f);
    EXPECT_TRUE(Units().empty());
    EXPECT_TRUE(log.Contains("no spawn spots")) << log.Dump();
}

TEST_F(GroupSpawnTest, AWipedOutGroupIsRefilledAfterTheNextWatch) {
    G* g = MakeGroup("IQAF_CAP", 2);
    g->gameObject()->SetActive(true);
    Seconds(65, 1.0f / 50.0f);  // the wave at 22 and 24 s, the first watch at 60 s counts it
    EXPECT_EQ(g->AI_unit_count, 2);
    // Units() returns its own list, so destroying objects does not disturb the loop.
    for (AIManagerNET* m : Units())
        engine::Object::Destroy(m->gameObject());
    arrivals.clear();
    // Ends at 145 s, just after the refill's second unit is due at 144 s. The arrivals were
    // cleared first so that only the new wave is counted.
    Seconds(80, 1.0f / 50.0f);  // the watch at 120 s finds none and starts a wave
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[0].first, 120 + 22, 0.1);
    EXPECT_NEAR(arrivals[1].first, 120 + 24, 0.12);
}

TEST_F(GroupSpawnTest, TheIdentityBuildsItsActorAndHandsItsSetUpInOrder) {
    withActor = true;
    G* g = MakeGroup("USAF_CAP", 1);
    g->mySide = 1;
    g->skillLevel = 0.5f;
    g->gameObject()->SetActive(true);
    // The fuel message is due at 22 + 5 + 5 = 32 s, which leaves 2 s to spare.
    Seconds(34, 1.0f / 50.0f);  // unit at 22 s, actor 5 s later, fuel 5 s after that
    ASSERT_EQ(Units().size(), 1u);
    AIManagerNET* m = Units()[0];
    ASSERT_TRUE(m->actor) << log.Dump();
    GameObject* actor = m->actor.get();
    // The actor stands at the top of the scene and not under its unit, so moving or destroying the
    // one does not carry the other along through the hierarchy.
    EXPECT_EQ(actor->transform()->parent(), nullptr);
    EXPECT_NEAR(actor->transform()->position().y, 5000.0f, 0.01f);
    EXPECT_NE(actor->name.find("_27"), std::string::npos) << actor->name;  // stamped with its creation time
    auto* j = actor->GetComponent<SetUpJournal>();
    // The order is part of the check. The empty loadout is still sent, which leaves "SetAIWeapon "
    // with its trailing space.
    const std::vector<std::string> expected = {"SetSide 1", "SetTeamID USAF_CAP", "SetSkillLevel 0.500000",
                                               "SetAIWeapon ", "SetFuelLoadPercent 100"};
    EXPECT_EQ(j->heard, expected);
    ASSERT_EQ(j->at.size(), expected.size());
    EXPECT_NEAR(j->at[0], 27.0, 0.12);
    // The first four messages belong to the actor's creation; the fuel follows 5 s later, measured
    // from the first message so that frame delays before it do not matter.
    EXPECT_NEAR(j->at[4] - j->at[0], 5.0, 0.05);
    // The actor goes down and is removed: the watch takes the unit out of the room.
    engine::Object::Destroy(actor);
    Seconds(3, 1.0f / 50.0f);
    EXPECT_TRUE(Units().empty());
}

TEST_F(GroupSpawnTest, ALocalDestroyMessageBreaksTheActorAndRemovesTheUnit) {
    withActor = true;
    G* g = MakeGroup("USAF_CAP", 1);
    g->gameObject()->SetActive(true);
    Seconds(28, 1.0f / 50.0f);
    ASSERT_EQ(Units().size(), 1u);
    // A Ref and not a plain pointer, because the last check asks whether the actor is gone, and a
    // Ref reads as false once its object is destroyed.
    Ref<GameObject> actor = Units()[0]->actor;
    ASSERT_TRUE(actor);
    auto* j = actor->GetComponent<SetUpJournal>();
    Units()[0]->gameObject()->BroadcastMessage("RPC_Destroyed");
    // Checked before the next frame, so the message has to be handled within the broadcast. The
    // journal goes with the actor, so j must not be used after the steps below.
    EXPECT_EQ(j->totalDamage, 1);
    Step(2);
    EXPECT_TRUE(Units().empty());
    EXPECT_FALSE(actor);
}

TEST_F(GroupSpawnTest, AnActorHighAboveTheGroundStartsFlyingAndOneNearItAtRest) {
    withActor = true;
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(8);
    ground->AddComponent<engine::BoxCollider>()->size = Vector3(100000, 2, 100000);
    // The box is 2 high, so its centre at -1 puts the top at 0 and a unit's y is its height above
    // the ground.
    ground->transform()->SetPosition({0, -1, 0});  // top at 0
    struct Case {
        float height;
        float speed;
    } cases[] = {{15, 0}, {25, 200}};
    for (const Case& c : cases) {
        GameObject* unit = GameObject::Create("Unit");
        // Inactive until position and prefab are set, because the speed depends on the height at
        // which the unit starts.
        unit->SetActive(false);
        unit->transform()->SetPosition({0, c.height, 0});
        auto* m = unit->AddComponent<AIManagerNET>();
        m->actorPrefab = ActorTemplate();
        unit->SetActive(true);
        Step(2);
        EXPECT_FLOAT_EQ(m->initialSpeed(), c.speed) << c.height;
    }
}

TEST_F(GroupSpawnTest, CreationDataThatCannotBeUsedIsRefusedWithItsReason) {
    using engine::NetValue;
    const NetValue::Array good = G::CreationData("T", 0.5f, "", {1, 2, 3}, engine::Quaternion::identity(), 100, 0, 1);
    struct Case {
        // The entry to replace, or -1 to cut the array down to five entries.
        int index;
        NetValue value;
        const char* reason;
    } cases[] = {
        {0, NetValue(3), "entry 0"},
        {1, NetValue(std::string("x")), "entry 1"},
        {3, NetValue(Vector3(std::nanf(""), 0, 0)), "finite position"},
        {4, NetValue(engine::Quaternion(0, 0, 0, 0)), "not a rotation"},
        {7, NetValue(3), "side 3"},
        {-1, NetValue(), "entries where 8"},
    };
    std::string why;
    // The untouched data must pass first; then a refusal below can only come from the one entry
    // that was changed.
    ASSERT_TRUE(AIManagerNET::ReadCreationData(good, why)) << why;
    for (const Case& c : cases) {
        // A fresh copy for each case, so faults do not pile up and hide each other's reason.
        NetValue::Array data = good;
        if (c.index < 0)
            data.resize(5);
        else
            data[static_cast<std::size_t>(c.index)] = c.value;
        // Emptied so that the reason left by the case before cannot satisfy this one.
        why.clear();
        EXPECT_FALSE(AIManagerNET::ReadCreationData(data, why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace sortie
