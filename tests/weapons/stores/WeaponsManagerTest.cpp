/*
 * Drives a weapons manager through its touch and relay entry points and reads the outcome from
 * probes: the gun station counts the triggers it gets, and the aircraft's report probe records
 * what the manager announces. Time matters in these tests, since the manager selects station 0 and
 * sets up the panel about three seconds after its start, so most of them run past that point
 * before touching anything. Holding a button fires once inside the call and again on each step,
 * which is where the odd trigger counts come from.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/weapons/countermeasures/CMDispenserController.h"
#include "game/weapons/stores/GunsightController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "game/weapons/stores/WeaponOff.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The local player's aircraft with four stations: 0 "OFF", 1 a gun (a probe that records the protocol), 2 a store
// station with nothing loaded, 3 a store station with one Mk-82; the gun is the cannon station.
class WeaponsManagerTest : public WeaponsTest {
protected:
    // The aircraft is activated early, but the Weapons object stays inactive until the station
    // list, cannon index and remote flag are set, so the manager starts with its final
    // configuration.
    void Build(bool remote = false, bool withPanel = true, int stations = 4) {
        aircraft = Carrier("Viper", {0, 3000, 0}, {0, 0, 200}, 12000, {1.6f, 1.6f, 14.5f}, false);
        aircraft->tag = "Player";
        reports = aircraft->AddComponent<ReportProbe>();
        aircraft->SetActive(true);
        if (withPanel) {
            GameObject* ui = Make("TouchPanel");
            panel = ui->AddComponent<AdvancedTouchControlController>();
            panel->buttonWeapon = Make("ButtonWeapon", ui);
            panel->buttonJettison = Make("ButtonJettison", ui);
            panel->textWEAPON = Make("TextWeapon", ui)->AddComponent<engine::Text>();
        }
        GameObject* weapons = Make("Weapons", aircraft, false);
        GameObject* off = Make("Off", weapons);
        off->AddComponent<WeaponOff>();
        GameObject* gunGo = Make("Gun", weapons);
        gun = gunGo->AddComponent<StationProbe>();
        empty = StoreStation(weapons, "EmptyRack", {});
        // The hard point hangs directly on the aircraft, not under Weapons, so its identity is the
        // single path segment "Pylon3/" that the jettison test looks for.
        WeaponHanger* hp = HardPoint(aircraft, "Pylon3", "MK82");
        bombs = StoreStation(weapons, "Bombs", {hp});
        manager = weapons->AddComponent<WeaponsManager>();
        std::vector<engine::Ref<GameObject>> list = {off, gunGo, empty->gameObject(), bombs->gameObject()};
        // Shortening cuts from the end, so the order of the list matters: with 1 station only
        // "Off" is left, and the other station objects exist without being listed.
        list.resize(static_cast<std::size_t>(stations));
        manager->Weapons = list;
        manager->cannonWeaponIndex = 1;
        manager->isRemote = remote;
        weapons->SetActive(true);
    }
    // SetWeapon may settle on another station than the one asked for, as it does when a store
    // station is empty, so the helper stops the test's setup from going on unnoticed with the
    // wrong selection.
    void Select(int index) {
        manager->SetWeapon(index);
        ASSERT_EQ(manager->currentWeaponIndex, index);
    }
    GameObject* aircraft = nullptr;
    ReportProbe* reports = nullptr;
    AdvancedTouchControlController* panel = nullptr;
    WeaponsManager* manager = nullptr;
    StationProbe* gun = nullptr;
    WeaponDrop* empty = nullptr;
    WeaponDrop* bombs = nullptr;
};

TEST_F(WeaponsManagerTest, StationZeroIsSelectedThreeSecondsAfterStart) {
    Build();
    Seconds(2.9f);
    EXPECT_EQ(reports->Count("SelectWeapon(0)"), 0);
    Seconds(0.2f);
    // Selected, and selected again by the panel's set-up that follows.
    EXPECT_GE(reports->Count("SelectWeapon(0)"), 1);
    // The tolerance is one and a half steps of 1/60 s, or 0.025 s, so the selection may fall a
    // step early or late but no further.
    EXPECT_NEAR(reports->TimeOf("SelectWeapon(0)"), 3.0, 1.5 / 60.0);
    EXPECT_EQ(panel->textWEAPON->text, "OFF");
    EXPECT_EQ(panel->goWeapon.get(), manager->gameObject());
}

TEST_F(WeaponsManagerTest, TheWeaponButtonStepsThroughTheStationsPassingOnlyEmptyStoreStations) {
    Build();
    Seconds(3.5f);
    std::vector<int> seen;
    // Four taps from station 0 are just enough to cover both rules: the second goes from 1 past 2
    // to 3, the third wraps from 3 to 0, and the fourth shows that the round starts again.
    for (int i = 0; i < 4; ++i) {
        manager->TouchTap("tapWeapon");
        seen.push_back(manager->currentWeaponIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 0, 1})) << "the empty rack (2) is passed over; past the end is 0";
    // The gun is never passed over, empty or not; the bombs show their count.
    manager->SetWeapon(3);
    EXPECT_EQ(panel->textWEAPON->text, "MK-82 x 1");
    EXPECT_GE(gun->Count("WeaponDeAct"), 4);
}

TEST_F(WeaponsManagerTest, TheFireMessageGoesEveryFrameWhileTheButtonIsHeld) {
    Build();
    Seconds(3.5f);
    Select(1);
    manager->TouchHold("tapFire");
    Step(30);
    EXPECT_EQ(gun->triggers, 31) << "once at the press, then every frame";
    EXPECT_EQ(gun->last, 1);
    manager->TouchRelease("tapFire");
    Step(30);
    // Another 30 steps must add nothing; if the hold outlived its release, the count would reach
    // 61.
    EXPECT_EQ(gun->triggers, 31);
    EXPECT_GE(gun->Count("FireOnceReset"), 1);
    EXPECT_EQ(reports->Count("RemoteStopWeapon(1)"), 1);
}

TEST_F(WeaponsManagerTest, TheCannonButtonFiresTheCannonStationButNeverOnStationZero) {
    Build();
    Seconds(3.5f);
    manager->TouchHold("tapFireCannon");
    Step(10);
    EXPECT_EQ(gun->cannon, 0) << "station 0 is selected";
    manager->TouchRelease("tapFireCannon");
    Select(3);
    manager->TouchHold("tapFireCannon");
    Step(10);
    manager->TouchRelease("tapFireCannon");
    // The press gives 1 and the ten steps give 10. The earlier hold on station 0 added none, and
    // the trigger carries index 1 although station 3 is selected.
    EXPECT_EQ(gun->cannon, 11);
    EXPECT_EQ(gun->last, 1);
    // Both releases are reported, including the one that ended a hold which fired nothing.
    EXPECT_EQ(reports->Count("RemoteStopWeaponCannon"), 2);
}

TEST_F(WeaponsManagerTest, WithoutACannonButtonItFiresTheSelectedStation) {
    Build();
    Seconds(3.5f);
    manager->useFireCannon = false;
    Select(1);
    manager->TouchHold("tapFireCannon");
    Step(5);
    // One press and five steps arrive as ordinary triggers, and the separate cannon count stays at
    // 0.
    EXPECT_EQ(gun->triggers, 6);
    EXPECT_EQ(gun->cannon, 0);
}

TEST_F(WeaponsManagerTest, ReleasingTheCountermeasureButtonReportsStationMinusOne) {
    Build();
    GameObject* cm = Make("Dispenser", manager->gameObject());
    manager->CM_dispenseController = cm->AddComponent<CMDispenserController>();
    Seconds(3.5f);
    manager->TouchHold("tapCounterMeasure");
    EXPECT_TRUE(manager->releaseCounterMeasure);
    manager->TouchRelease("tapCounterMeasure");
    EXPECT_FALSE(manager->releaseCounterMeasure);
    // The countermeasure button has no place in the station list, so its stop report carries -1,
    // which cannot be mistaken for a station's index.
    EXPECT_EQ(reports->Count("RemoteStopWeapon(-1)"), 1);
}

TEST_F(WeaponsManagerTest, ARemoteCopyFiresWhenTheRelayTellsItAndReportsNothing) {
    Build(true, false);
    Seconds(3.5f);
    manager->SetWeapon(1);
    manager->FireWeapon(1);
    Step(20);
    manager->StopWeapon(1);
    Step(20);
    // FireWeapon behaves like a held button, once in the call and then on 20 steps, and the 20
    // steps after StopWeapon add nothing.
    EXPECT_EQ(gun->triggers, 21);
    manager->TouchTap("tapJettison");
    manager->TouchHold("tapFire");
    manager->TouchRelease("tapFire");
    // Names are matched by their beginning, so a report with any argument would be caught, also
    // the one a local aircraft makes for station 0 at three seconds.
    for (const char* report : {"SelectWeapon", "RemoteStopWeapon", "JettisonWeapon", "RemoteStopWeaponCannon"})
        EXPECT_TRUE(reports->Starting(report).empty()) << report;
    manager->FireWeapon(99);  // a station this aircraft does not have
    EXPECT_FALSE(manager->fire);
}

TEST_F(WeaponsManagerTest, JettisonEmptiesTheStoreStationsAndMovesOnFromThem) {
    Build();
    bombs->willJettison = true;
    Seconds(6.0f);
    Select(3);
    manager->TouchTap("tapJettison");
    Seconds(1.0f);
    EXPECT_EQ(bombs->WeaponCount(), 0);
    EXPECT_EQ(reports->Count("JettisonWeapon"), 1);
    EXPECT_EQ(reports->Count("RemoteReleaseWeapon(Pylon3/)"), 1);
    // Selecting the current index again makes the manager look at the station anew. Station 3 is
    // now empty and the last in the list, so the search wraps to 0, and the result is the same if
    // the jettison had already moved the selection there.
    manager->SetWeapon(manager->currentWeaponIndex);
    EXPECT_EQ(manager->currentWeaponIndex, 0) << "past the emptied last station is station 0";
}

TEST_F(WeaponsManagerTest, OnlyTheSelectedStationsSightIsShownAndItGoesWithTheAircraft) {
    Build();
    std::vector<GameObject*> sights;
    for (int i = 0; i < 4; ++i) {
        sights.push_back(Make("Sight" + std::to_string(i), aircraft));
        sights.back()->AddComponent<GunsightController>();
        // A sight belongs to the station with the same index, so the sights must be added in
        // station order.
        manager->Gunsights.emplace_back(sights.back());
    }
    Seconds(3.5f);
    manager->SetWeapon(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sights[static_cast<std::size_t>(i)]->activeSelf(), i == 1) << i;
    // The broadcast starts at the aircraft and goes down its tree, where both the manager and the
    // sights hang.
    aircraft->BroadcastMessage("PilotEjected");
    EXPECT_FALSE(sights[1]->activeSelf());
}

TEST_F(WeaponsManagerTest, ThePanelShowsTheWeaponButtonForTwoStationsAndJettisonWhenOffered) {
    struct Case {
        int stations;
        bool jettison;
    };
    for (const Case& c : {Case{1, false}, Case{4, true}}) {
        Build(false, true, c.stations);
        // Set before time runs, so the flag is in place when the panel is set up after three
        // seconds.
        manager->haveJettison = c.jettison;
        Seconds(3.5f);
        EXPECT_EQ(panel->buttonWeapon->activeSelf(), c.stations >= 2);
        EXPECT_EQ(panel->buttonJettison->activeSelf(), c.jettison);
        // Build runs once per case in the same world, so the aircraft and the panel, with the
        // buttons under it, must go before the next round; otherwise two player aircraft and two
        // panels would exist together.
        world.DestroyImmediate(aircraft);
        world.DestroyImmediate(panel->gameObject());
    }
}

}  // namespace
}  // namespace sortie::weaponstest
