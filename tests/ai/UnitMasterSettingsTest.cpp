/*
 * Checks which set-up messages a unit's marker broadcasts, in what order and when, and how a part
 * finds the marker again. A test builds a template with MakeUnit, may change it, then copies it
 * with Spawn and reads what the listener on the child part logged. That order is required, because
 * the copy is taken in Spawn, and root, marker and part are null before it. World time advances
 * through Step, so what is logged straight after Spawn was sent during creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/UnitMasterSettings.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

// A part of the unit that keeps the set-up messages it hears, with the time.
class SetUpListener : public engine::Component {
public:
    // One list for all kinds, so that the order between different messages can be compared.
    std::vector<std::string> seen;
    std::vector<double> sideTimes;
    void SetAIAircraft() { seen.push_back("SetAIAircraft"); }
    void SetOwnerName(std::string name) { seen.push_back("SetOwnerName " + name); }
    void SetObserverMode() { seen.push_back("SetObserverMode"); }
    void SetSide(int side) {
        seen.push_back("SetSide " + std::to_string(side));
        sideTimes.push_back(world().time());
    }
};

class UnitMasterSettingsTest : public engine::test::EngineTest {
protected:
    // A unit template with the marker on its root and a part below it that listens, as content carries it.
    void MakeUnit(bool ai, bool remote, int team) {
        unitAsset = world.CreateAsset("Unit");
        auto* m = unitAsset->AddComponent<UnitMasterSettings>();
        m->isAI = ai;
        m->isREMOTE = remote;
        m->myTeamID = team;
        m->unitName = "Mig Flight";
        engine::GameObject* wing = world.CreateAsset("Wing");
        wing->transform()->SetParent(unitAsset->transform());
        wing->AddComponent<SetUpListener>();
    }
    // The unit created in the scene: the marker wakes at once.
    void Spawn() {
        root = world.Instantiate(unitAsset);
        marker = root->GetComponent<UnitMasterSettings>();
        part = root->GetComponentInChildren<SetUpListener>();
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& s : part->seen)
            n += s == what;
        return n;
    }
    // unitAsset is the template; the three below belong to the spawned copy.
    engine::GameObject* unitAsset = nullptr;
    engine::GameObject* root = nullptr;
    UnitMasterSettings* marker = nullptr;
    SetUpListener* part = nullptr;
};

TEST_F(UnitMasterSettingsTest, APlayerAircraftHearsOnlyItsSideFiveTimes) {
    MakeUnit(false, false, 1);
    Spawn();
    // Runs 5 s past the last expected message, so a sixth would be caught.
    Step(20 * 60, 1.0f / 60.0f);  // 20 s
    EXPECT_EQ(part->seen, std::vector<std::string>(5, "SetSide 1"));
    const double expected[] = {0.0, 2.5, 5.0, 10.0, 15.0};
    ASSERT_EQ(part->sideTimes.size(), 5u);
    // One frame of 1/60 s is allowed, as a due call can only run on a frame.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(part->sideTimes[i], expected[i], 1.0 / 60.0 + 1e-6) << i;
}

TEST_F(UnitMasterSettingsTest, ASideSetBetweenBroadcastsIsWhatTheNextOnesCarry) {
    MakeUnit(true, false, 0);
    Spawn();
    // No Step has run yet: the first round goes out while the unit is being created.
    EXPECT_EQ(part->seen, (std::vector<std::string>{"SetAIAircraft", "SetOwnerName Mig Flight", "SetSide 0"}));
    Step(60);  // 1 s: the unit's network identity tells the side
    root->BroadcastMessage("SetSide", 2);
    EXPECT_EQ(marker->myTeamID, 2);
    // Removes the direct SetSide 2 as well, leaving just the marker's own rounds to count; the 15
    // s that follow run from 1 s to 16 s and take in all four.
    part->seen.clear();
    Step(15 * 60);
    EXPECT_EQ(Count("SetSide 2"), 4);  // the late starts at 2.5, 5, 10 and 15 s
    EXPECT_EQ(Count("SetSide 0"), 0);
}

TEST_F(UnitMasterSettingsTest, AnAiRemoteCopyHearsEveryFactInOrder) {
    MakeUnit(true, true, 2);
    Spawn();
    EXPECT_EQ(part->seen,
              (std::vector<std::string>{"SetAIAircraft", "SetOwnerName Mig Flight", "SetObserverMode", "SetSide 2"}));
}

TEST_F(UnitMasterSettingsTest, ALateStartMessageRunsTheBroadcastAgainWhateverItCarries) {
    MakeUnit(false, true, 1);
    Spawn();
    part->seen.clear();
    root->BroadcastMessage("LateStart", 3.0f);  // a spawn point's delay, which the marker ignores
    // Not an AI unit, so there is no SetAIAircraft or SetOwnerName although the template has a
    // name.
    EXPECT_EQ(part->seen, (std::vector<std::string>{"SetObserverMode", "SetSide 1"}));
}

TEST_F(UnitMasterSettingsTest, OnlyCollidersActiveAtCreationAreIgnoredByTheSeat) {
    MakeUnit(false, false, 1);
    unitAsset->AddComponent<engine::BoxCollider>();
    engine::GameObject* pod = world.CreateAsset("Pod");
    pod->transform()->SetParent(unitAsset->transform());
    pod->AddComponent<engine::BoxCollider>();
    // Inactive when the copy is made and switched on only afterwards, so it would show up if the
    // list were collected late or refreshed.
    pod->SetActive(false);
    Spawn();
    engine::Transform* podCopy = root->transform()->Find("Pod");
    ASSERT_NE(podCopy, nullptr);
    podCopy->gameObject()->SetActive(true);
    ASSERT_EQ(marker->collidersToIgnore.size(), 1u);
    EXPECT_EQ(marker->collidersToIgnore[0].get(), root->GetComponent<engine::BoxCollider>());
}

TEST_F(UnitMasterSettingsTest, APartFindsItsUnitsMarkerUpwardEvenWhileHidden) {
    MakeUnit(false, false, 1);
    Spawn();
    engine::GameObject* wing = part->gameObject();
    engine::GameObject* flap = world.CreateGameObject("Flap", wing->transform());
    EXPECT_EQ(UnitMasterSettings::Find(flap), marker);
    EXPECT_EQ(UnitMasterSettings::Find(root), marker);
    // Hiding the wing also makes the flap inactive, and the marker two levels up must still be
    // found.
    wing->SetActive(false);
    EXPECT_EQ(UnitMasterSettings::Find(flap), marker);
    EXPECT_EQ(UnitMasterSettings::Find(world.CreateGameObject("Loose")), nullptr);
    EXPECT_EQ(UnitMasterSettings::Find(nullptr), nullptr);
}

}  // namespace
}  // namespace sortie

using sortie::SetUpListener;
// The marker's broadcasts arrive by these names; a message not listed here would not reach the
// log.
SORTIE_REGISTER(SetUpListener) {
    c.Method("SetAIAircraft", &SetUpListener::SetAIAircraft);
    c.Method("SetOwnerName", &SetUpListener::SetOwnerName);
    c.Method("SetObserverMode", &SetUpListener::SetObserverMode);
    c.Method("SetSide", &SetUpListener::SetSide);
}
