/*
 * Checks a bomb station: the order and spacing of its releases, its reloading, its jettison and
 * its status texts. Build puts the station on a flying carrier and waits until it has counted its
 * load; Hold then selects it and pulls the trigger frame by frame. The carrier's ReportProbe
 * records each release with its time, and the tests read order and timing from there. Timing rests
 * on a tick count: while selected, the station ticks at once and then every 0.2 s up to three, and
 * a release needs three and sets the count back to zero.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "game/interaction/StatTextManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The F-16C's Mk-82 station: hard points 3, 4, 6 and 7 under the wings (outboard to inboard to outboard), in that
// order in the station's list, on a carrier at 3 000 m and 200 m/s.
class WeaponDropTest : public WeaponsTest {
protected:
    // Takes the first hardPoints entries of the wing table, so 3 gives HP3, HP4 and HP6. The value
    // must not exceed 4, the length of the table.
    void Build(int hardPoints = 4) {
        Ground();
        carrier = Carrier("Viper", {0, 3000, 0}, {0, 0, 200});
        carrier->tag = "Player";
        reports = carrier->AddComponent<ReportProbe>();
        const std::vector<std::pair<std::string, float>> wing = {
            {"HP3", -3.0f}, {"HP4", -1.5f}, {"HP6", 1.5f}, {"HP7", 3.0f}};
        std::vector<WeaponHanger*> loads;
        for (int i = 0; i < hardPoints; ++i)
            loads.push_back(HardPoint(carrier, wing[static_cast<std::size_t>(i)].first, "MK82",
                                      {wing[static_cast<std::size_t>(i)].second, -1.0f, 0.0f}));
        station = StoreStation(carrier, "Bombs", loads, "MK-82");
        station->willJettison = true;
        GameObject* line = Make("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
        Seconds(5.5f);  // loaded, and the station has counted its full load
        ASSERT_EQ(station->fullLoad, hardPoints);
    }
    // The manager's trigger: every frame while held.
    void Hold(float seconds) {
        // Selects the station at the start and leaves it selected at the end, so ticks go on after
        // Hold returns. The frame count is the time multiplied by 60: 0.5 s gives 30 triggers.
        station->WeaponAct();
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            station->Trigger();
            Step();
        }
    }
    std::vector<std::string> Releases() const { return reports->Starting("RemoteReleaseWeapon"); }
    std::vector<double> ReleaseTimes() const {
        std::vector<double> out;
        // entries and times run in parallel, so the index of a matching entry also finds its time.
        for (std::size_t i = 0; i < reports->entries.size(); ++i)
            if (reports->entries[i].rfind("RemoteReleaseWeapon", 0) == 0) out.push_back(reports->times[i]);
        return out;
    }
    GameObject* carrier = nullptr;
    ReportProbe* reports = nullptr;
    WeaponDrop* station = nullptr;
    StatTextManager* status = nullptr;
};

TEST_F(WeaponDropTest, FourHardPointsReleaseFromAlternateEndsSixTenthsApart) {
    Build();
    // The releases fall at about 0.4, 1.0, 1.6 and 2.2 s, so 3 s is enough for all four. The front
    // index gives 0 and 1, the back index 3 and 2, in turn.
    Hold(3.0f);
    EXPECT_EQ(Releases(), (std::vector<std::string>{"RemoteReleaseWeapon(HP3/)", "RemoteReleaseWeapon(HP7/)",
                                                    "RemoteReleaseWeapon(HP4/)", "RemoteReleaseWeapon(HP6/)"}));
    const auto times = ReleaseTimes();
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.6, 0.5 / 60.0);
    EXPECT_EQ(station->count, 0);
}

TEST_F(WeaponDropTest, ThreeHardPointsReleaseFirstLastMiddle) {
    Build(3);
    Hold(3.0f);
    EXPECT_EQ(Releases(), (std::vector<std::string>{"RemoteReleaseWeapon(HP3/)", "RemoteReleaseWeapon(HP6/)",
                                                    "RemoteReleaseWeapon(HP4/)"}));
}

TEST_F(WeaponDropTest, AFirstSelectionReleasesAfterFourTenthsAndTheCountWaitsWhileDeselected) {
    Build();
    const double selected = world.time();
    Hold(0.5f);
    ASSERT_EQ(ReleaseTimes().size(), 1u);
    // Ticks come at 0, 0.2 and 0.4 s, and the third allows the release. The next is due at 0.6 s,
    // so the count still reads zero at 0.5 s.
    EXPECT_NEAR(ReleaseTimes()[0] - selected, 0.4, 1.5 / 60.0);
    EXPECT_EQ(station->rateTicks(), 0);
    station->WeaponDeAct();
    Seconds(2.0f);
    EXPECT_EQ(station->rateTicks(), 0) << "no ticks while deselected";
    station->WeaponAct();
    EXPECT_EQ(station->rateTicks(), 1) << "the first tick comes at once";
    Seconds(1.0f);
    station->WeaponDeAct();
    Seconds(5.0f);
    // One second selected would be time for more than three ticks, so this also shows that the
    // count stops at three.
    EXPECT_EQ(station->rateTicks(), 3) << "kept while deselected";
    const std::size_t before = ReleaseTimes().size();
    Hold(1.0f / 60.0f);
    EXPECT_EQ(ReleaseTimes().size(), before + 1) << "released on the first trigger after selection";
}

TEST_F(WeaponDropTest, AnEarlyTriggerKeepsTheCountAndAnEmptyOneResetsIt) {
    Build(1);
    Hold(0.5f);
    ASSERT_EQ(station->count, 0);
    // About 0.75 s after selection only the tick at 0.6 s has come since the release, so the count
    // is below three and the trigger must leave it alone.
    Seconds(0.25f);
    const int ticks = station->rateTicks();
    station->Trigger();
    EXPECT_EQ(station->rateTicks(), ticks) << "too early: nothing happens";
    Seconds(0.7f);
    ASSERT_GE(station->rateTicks(), 3);
    station->Trigger();
    EXPECT_EQ(station->rateTicks(), 0) << "with nothing left the trigger still resets";
}

TEST_F(WeaponDropTest, UnlimitedAmmunitionReloadsSixtySecondsAfterTheReloadIsAnnounced) {
    MainGamePlay::unlimited_ammo = 1;
    Build();
    Hold(2.5f);
    ASSERT_EQ(station->count, 0);
    const double last = ReleaseTimes().back();
    double announced = -1.0, back = -1.0;
    // The limit of 65 s leaves room for the 1 s before the announcement and the 60 s after it. The
    // status text is read at every step to catch the moment it first appears.
    for (int i = 0; i < 65 * 60 && back < 0.0; ++i) {
        Step();
        if (announced < 0.0 && status->textStatText->text == "Reloading MK-82 in 60s") announced = world.time();
        if (station->WeaponCount() == 4) back = world.time();
    }
    EXPECT_NEAR(announced - last, 1.0, 2.0 / 60.0);
    EXPECT_NEAR(back - announced, 60.0, 2.0 / 60.0);
    EXPECT_EQ(status->textStatText->text, "MK-82 reloaded!");
}

TEST_F(WeaponDropTest, WithoutUnlimitedAmmunitionNothingComesBack) {
    Build();
    Hold(2.5f);
    // Longer than the 61 s a reload would take with unlimited ammunition.
    Seconds(70.0f);
    EXPECT_EQ(station->WeaponCount(), 0);
    EXPECT_NE(status->textStatText->text, "MK-82 reloaded!");
}

TEST_F(WeaponDropTest, JettisonDropsEveryStoreLastFirstWithinHalfASecondUnarmed) {
    Build();
    const double start = world.time();
    station->JettisonNow();
    EXPECT_EQ(status->textStatText->text, "JETT MK-82");
    Seconds(0.6f);
    // Jettison runs backwards through the list and ignores the 0.6 s spacing and the alternating
    // ends of a normal release.
    EXPECT_EQ(Releases(), (std::vector<std::string>{"RemoteReleaseWeapon(HP7/)", "RemoteReleaseWeapon(HP6/)",
                                                    "RemoteReleaseWeapon(HP4/)", "RemoteReleaseWeapon(HP3/)"}));
    EXPECT_LE(ReleaseTimes().back() - start, 0.5 + 1.0 / 60.0);
    // In this time the bombs fall roughly 200 m of the 3 000 m, so all four still exist and can be
    // inspected.
    Seconds(6.0f);
    const auto bombs = world.FindObjectsOfType<SimBomb>();
    ASSERT_EQ(bombs.size(), 4u);
    for (const SimBomb* bomb : bombs) {
        EXPECT_FALSE(bomb->isArmed);
        EXPECT_EQ(bomb->transform()->parent(), nullptr);
    }
}

TEST_F(WeaponDropTest, DropTanksReadOffUnderUnlimitedFuel) {
    Build(1);
    // The text is replaced after Build because the OFF reading is checked for a description of
    // drop tanks; with limited fuel the same station reports its count.
    station->weaponDesc = "600 Gal Drop Tanks";
    MainGamePlay::unlimited_fuel = 1;
    station->ReplyWithDesc();
    EXPECT_EQ(reports->Count("UpdateDesc(OFF)"), 1);
    MainGamePlay::unlimited_fuel = 0;
    station->ReplyWithDesc();
    EXPECT_EQ(reports->Count("UpdateDesc(600 Gal Drop Tanks x 1)"), 1);
}

TEST_F(WeaponDropTest, TheBackIndexWrapsToTheLastHardPoint) {
    Build(2);
    Hold(1.5f);  // 0 from the front, 1 from the back
    // Hard points and station are reloaded separately. Neither call resets the release indices, so
    // the next release is HP4 and not HP3 again.
    for (const auto& hp : station->loads)
        hp->BroadcastMessage("ReLoad");
    station->ReLoad();
    Step();
    Hold(1.5f);  // 1 from the front, then the back index, passing the first, wraps to the last
    EXPECT_EQ(Releases(), (std::vector<std::string>{"RemoteReleaseWeapon(HP3/)", "RemoteReleaseWeapon(HP4/)",
                                                    "RemoteReleaseWeapon(HP4/)", "RemoteReleaseWeapon(HP3/)"}));
    // Each end has released twice from a list of two, so both indices are back at their starting
    // places, 0 in front and 1 at the back.
    EXPECT_EQ(station->load_index, 0);
    EXPECT_EQ(station->inv_load_index, 1);
}

}  // namespace
}  // namespace sortie::weaponstest
