/*
 * Checks that the jettison switch drops a station's store only in the air and above a height lying
 * between 19 and 21 m, and that the aircraft's tag decides whether the panel takes the switch.
 * Build wires core, station and switch while the aircraft is still inactive, then activates it and
 * lets it run. After that the tests write height and ground contact straight into the kit objects
 * and call the switch themselves.
 */
#include <gtest/gtest.h>

#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "game/weapons/stores/WeaponJETT.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The cockpit jettison switch over one Mk-82 station, on a kit aircraft whose height above ground the test sets.
class WeaponJETTTest : public WeaponsTest {
protected:
    void Build(const std::string& tag) {
        Ground(0.0f);
        GameObject* ui = Make("TouchPanel");
        panel = ui->AddComponent<AdvancedTouchControlController>();
        aircraft = Carrier("Viper", {0, 3000, 0}, {0, 0, 200}, 12000, {1.6f, 1.6f, 14.5f}, false);
        aircraft->tag = tag;
        vehicle = aircraft->AddComponent<Controller>();
        vehicle->m_core = aircraft->AddComponent<SkyralisCore>();
        WeaponHanger* hp = HardPoint(aircraft, "HP3", "MK82", {-3, -1.2f, 0});
        station = StoreStation(aircraft, "Bombs", {hp});
        station->willJettison = true;
        GameObject* go = Make("JettisonSwitch", aircraft);
        jett = go->AddComponent<WeaponJETT>();
        jett->weaponDrops = {station};
        aircraft->SetActive(true);
        Seconds(5.5f);
        // A loaded store is the precondition of the cases below: with none at the start, a later
        // count of 0 would prove nothing.
        ASSERT_EQ(station->WeaponCount(), 1);
    }
    AdvancedTouchControlController* panel = nullptr;
    GameObject* aircraft = nullptr;
    Controller* vehicle = nullptr;
    WeaponDrop* station = nullptr;
    WeaponJETT* jett = nullptr;
};

TEST_F(WeaponJETTTest, TheSwitchJettisonsOnlyHighEnoughAboveTheGroundAndInTheAir) {
    Build("Player");
    EXPECT_EQ(panel->weaponJETTController.get(), jett->gameObject()) << "the panel's jettison button calls it";
    struct Case {
        float agl;
        bool grounded;
        int left;
    };
    // The dropping case comes last because it uses up the only store: 19 m airborne and 500 m
    // grounded must both leave 1, then 21 m airborne leaves 0.
    for (const Case& c : {Case{19.0f, false, 1}, Case{500.0f, true, 1}, Case{21.0f, false, 0}}) {
        vehicle->m_core->AGL = c.agl;
        vehicle->m_grounded = c.grounded;
        jett->InteractableObjectUpdate();
        Seconds(1.0f);
        EXPECT_EQ(station->WeaponCount(), c.left) << c.agl << " m, grounded " << c.grounded;
    }
}

TEST_F(WeaponJETTTest, AnotherAircraftDoesNotTakeTheLocalPanel) {
    Build("Untagged");
    EXPECT_FALSE(panel->weaponJETTController);
}

}  // namespace
}  // namespace sortie::weaponstest
