#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/StatTextManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimMachineGun.h"
#include "game/weapons/stores/WeaponOff.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The F-16C's cannon on a 12 t carrier at 5 000 m and 200 m/s, with a drone of the F-16's size 600 m ahead at the
// same speed; the cockpit's buttons reach the weapons manager as the touch panel sends them.
class GunBurstTest : public WeaponsTest {
protected:
    void Build(float frameSeconds, bool remote = false) {
        frame = frameSeconds;
        carrier = Carrier("Viper", {0, 5000, 0}, {0, 0, 200});
        if (!remote) carrier->tag = "Player";
        carrier->AddComponent<ReportProbe>();
        carrier->AddComponent<DamageProbe>();
        GameObject* weapons = Make("Weapons", carrier, false);
        GameObject* off = Make("Off", weapons);
        off->AddComponent<WeaponOff>();
        GameObject* gun = world.Instantiate(engine::Resources::Load("M61A1"), weapons->transform());
        ASSERT_NE(gun, nullptr) << log.Dump();
        station = gun->GetComponent<MultipleGunShootManager>();
        auto* barrel = gun->GetComponentInChildren<SimMachineGun>(true);
        ASSERT_NE(barrel, nullptr);
        barrel->collidersToIgnore.emplace_back(carrier->GetComponent<engine::Collider>());
        manager = weapons->AddComponent<WeaponsManager>();
        manager->Weapons = {off, gun};
        manager->cannonWeaponIndex = 1;
        manager->isRemote = remote;
        weapons->SetActive(true);
        drone = Target("Drone", {0, 5000, 600}, {9.96f, 5.0f, 15.06f}, {0, 0, 200});
        drone->GetComponent<engine::BoxCollider>()->material = "Metal";
        Seconds(3.5f);          // the manager's late start has selected station 0
        manager->SetWeapon(1);  // as the button, or the relay on a copy, selects the gun
        Step(1, frame);
        ASSERT_EQ(manager->currentWeaponIndex, 1);
    }
    void Burst(float seconds) {
        manager->TouchHold("tapFireCannon");
        Seconds(seconds);
        manager->TouchRelease("tapFireCannon");
    }
    GameObject* carrier = nullptr;
    GameObject* drone = nullptr;
    WeaponsManager* manager = nullptr;
    MultipleGunShootManager* station = nullptr;
};

// 6 000 rounds a minute is 100 a second at any frame rate: every shot that falls due within a frame leaves in it.
TEST_F(GunBurstTest, AOneSecondBurstFiresOneHundredRoundsAtSixtyAndFiftyFrames) {
    for (float hz : {60.0f, 50.0f}) {
        SCOPED_TRACE(hz);
        Build(1.0f / hz);
        Burst(1.0f);
        EXPECT_NEAR(station->count, 411, 1);
        Seconds(1.0f);
        EXPECT_NEAR(station->count, 411, 1) << "the burst ended with the button";
        auto* probe = carrier->GetComponent<ReportProbe>();
        EXPECT_EQ(probe->Count("RemoteFireWeapon(1)"), 1);
        EXPECT_EQ(probe->Count("RemoteStopWeaponCannon"), 1);
        // The rounds swept into the drone 600 m ahead, 20.6 m a step.
        const auto* hits = drone->GetComponent<DamageProbe>();
        // Each hit is the direct one and the explosive splash up and down the drone's root, 7 points each; most
        // rounds hit, the rest pass under it (they drop 1.7 m on the way and spread 2.6 m either way).
        EXPECT_EQ(hits->Count("Damage") % 3, 0);
        EXPECT_GE(hits->Count("Damage"), 3 * 50);
        EXPECT_FLOAT_EQ(hits->Total(), 7.0f * static_cast<float>(hits->Count("Damage")));
        EXPECT_TRUE(carrier->GetComponent<DamageProbe>()->entries.empty()) << "the carrier's colliders are ignored";
        world.DestroyImmediate(carrier);
        world.DestroyImmediate(drone);
    }
}

TEST_F(GunBurstTest, HoldingFireOnAnEmptyGunReportsTheEndOfTheBurstOnce) {
    Build(kFrame);
    station->count = 5;
    Burst(1.0f);
    EXPECT_EQ(station->count, 0);
    auto* probe = carrier->GetComponent<ReportProbe>();
    EXPECT_EQ(probe->Count("RemoteFireWeapon(1)"), 1);
    EXPECT_EQ(probe->Count("RemoteStopWeapon(1)"), 1);
}

// Another client's aircraft fires its copy's cannon through the relay's "FireWeaponCannon": the rounds fly, but the
// copy spends none, pushes its body not at all and its rounds, without a side, damage nothing.
TEST_F(GunBurstTest, ARemoteCopyFiredByTheRelaySpendsPushesAndDamagesNothing) {
    Build(kFrame, true);
    const float speed = carrier->GetComponent<engine::Rigidbody>()->velocity().z;
    manager->FireWeaponCannon();
    Seconds(1.0f);
    manager->StopWeaponCannon();
    EXPECT_EQ(station->count, 511);
    EXPECT_FLOAT_EQ(carrier->GetComponent<engine::Rigidbody>()->velocity().z, speed);
    Seconds(1.0f);
    EXPECT_TRUE(drone->GetComponent<DamageProbe>()->entries.empty());
    EXPECT_TRUE(carrier->GetComponent<ReportProbe>()->Starting("RemoteFireWeapon").empty());
}

// The first shot of a burst leaves at once, then one for each period of time that passes, whatever the frame rate.
TEST(GunRate, ShotsInABurstFollowTheRateNotTheFrameRate) {
    struct Case {
        float perMinute, hz;
    };
    for (const Case& c :
         {Case{6000, 60}, Case{6000, 50}, Case{6000, 30}, Case{500, 60}, Case{3900, 60}, Case{1650, 50}}) {
        engine::World world;
        engine::GameObject* go = world.CreateGameObject("Gun", nullptr, false);
        auto* gun = go->AddComponent<MultipleGunShootManager>();
        gun->fullLoad = 1000;
        gun->fireRatePerMinute = c.perMinute;
        gun->Weapons.emplace_back(world.CreateGameObject("Barrel", go->transform()));
        go->SetActive(true);
        for (int i = 0; i < 10; ++i)
            world.Step(1.0f / c.hz);  // started and waiting, ready for one shot
        const int frames = static_cast<int>(c.hz);
        for (int i = 0; i < frames; ++i) {
            gun->Trigger(0);
            world.Step(1.0f / c.hz);
        }
        const double elapsed = (frames - 1) / static_cast<double>(c.hz);
        const int expected = 1 + static_cast<int>(elapsed * c.perMinute / 60.0);
        EXPECT_NEAR(1000 - gun->count, expected, 1) << c.perMinute << " a minute at " << c.hz << " Hz";
    }
}

class GunStationTest : public WeaponsTest {
protected:
    MultipleGunShootManager* Gun(int barrels, bool alternate, int fullLoad = 19) {
        GameObject* go = Make("Gun", nullptr, false);
        auto* gun = go->AddComponent<MultipleGunShootManager>();
        gun->weaponDesc = "GSh-23";
        gun->fullLoad = fullLoad;
        gun->alternateWeapon = alternate;
        gun->fireRatePerMinute = 600;
        for (int i = 0; i < barrels; ++i) {
            GameObject* barrel = Make("Barrel" + std::to_string(i), go);
            barrel->AddComponent<ReportProbe>();
            gun->Weapons.emplace_back(barrel);
        }
        go->AddComponent<ReportProbe>();
        go->SetActive(true);
        Seconds(0.5f);
        return gun;
    }
};

TEST_F(GunStationTest, BarrelsFireTogetherOrInTurn) {
    auto* together = Gun(2, false);
    together->Trigger(0);
    EXPECT_EQ(together->count, 17);
    auto* inTurn = Gun(2, true);
    for (int i = 0; i < 3; ++i) {
        inTurn->Trigger(0);
        Seconds(0.1f);
    }
    EXPECT_EQ(inTurn->count, 16);
}

TEST_F(GunStationTest, AFullLoadOfMinusOneHoldsTenThousand) {
    EXPECT_EQ(Gun(1, false, -1)->count, 10000);
}

TEST_F(GunStationTest, ARemoteCopySpendsNothingAndReportsNothing) {
    auto* gun = Gun(1, false);
    gun->SetRemoteMode();
    for (int i = 0; i < 30; ++i) {
        gun->Trigger(0);
        Step();
    }
    EXPECT_EQ(gun->count, 19);
    EXPECT_TRUE(gun->GetComponent<ReportProbe>()->entries.empty());
}

TEST_F(GunStationTest, DescriptionShowsTheCountOrTheReload) {
    auto* gun = Gun(1, false);
    gun->ReplyWithDesc();
    EXPECT_EQ(gun->GetComponent<ReportProbe>()->Count("UpdateDesc(GSh-23 x 19)"), 1);
}

// With unlimited ammunition an empty gun is full again 30 to 32 s after its last round, and the status line says so.
class GunReloadTest : public GunStationTest {
protected:
    void SetUp() override {
        GameObject* line = Make("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
    }
    StatTextManager* status = nullptr;
};

TEST_F(GunReloadTest, UnlimitedAmmunitionRefillsAnEmptyGunAfterThirtySeconds) {
    MainGamePlay::unlimited_ammo = 1;
    auto* gun = Gun(1, false, 3);
    while (gun->count > 0) {
        gun->Trigger(0);
        Step();
    }
    const double empty = world.time();
    double full = -1.0;
    bool announced = false;
    for (int i = 0; i < 40 * 60 && full < 0.0; ++i) {
        Step();
        if (status->textStatText->text == "Reloading GSh-23 in 30 seconds!") announced = true;
        if (gun->count == 3) full = world.time();
    }
    EXPECT_TRUE(announced);
    ASSERT_GT(full, 0.0);
    EXPECT_GE(full - empty, 30.0 - 0.05);
    EXPECT_LE(full - empty, 32.0 + 0.05);
    EXPECT_EQ(status->textStatText->text, "GSh-23 reloaded!");
}

TEST_F(GunReloadTest, WithoutUnlimitedAmmunitionAnEmptyGunStaysEmpty) {
    MainGamePlay::unlimited_ammo = 0;
    auto* gun = Gun(1, false, 3);
    while (gun->count > 0) {
        gun->Trigger(0);
        Step();
    }
    Seconds(40.0f);
    EXPECT_EQ(gun->count, 0);
}

}  // namespace
}  // namespace sortie::weaponstest
