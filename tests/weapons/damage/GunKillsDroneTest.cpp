// The weapons and the damage model together: the F-16C's cannon on a carrier at 5 000 m and 200 m/s fires on the
// stand-in QF-16 drone 600 m ahead until its engine blows it up, and the battle's referee credits the kill once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageExplode.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimMachineGun.h"
#include "game/weapons/stores/WeaponOff.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/weapons/damage/DamageFixture.h"

namespace sortie {
namespace {

using C = MainGameSession::CreditType;
using T = MainGameBattleTicketManager;
using damagetest::DamageTest;
using engine::GameObject;
using engine::Vector3;

// Builds a full engagement from real content: an armed carrier on side 1 and a drone spawned 600 m
// ahead of it on the z axis. A failed ASSERT in SetUp ends it there, and the test body does not
// run on half-built objects.
class GunKillsDrone : public DamageTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        // Made inactive, like the weapons node below, so that the body, collider, stores and
        // station list are all in place before SetActive wakes them.
        carrier = Make("Viper", nullptr, false);
        carrier->tag = "Player";
        carrier->transform()->SetPosition({0, 5000, 0});
        auto* body = carrier->AddComponent<engine::Rigidbody>();
        body->mass = 12000;
        body->useGravity = false;
        body->SetVelocity({0, 0, 200});
        carrier->AddComponent<engine::BoxCollider>()->size = Vector3(1.6f, 1.6f, 14.5f);
        GameObject* weapons = Make("Weapons", carrier, false);
        Make("Off", weapons)->AddComponent<WeaponOff>();
        GameObject* gun = world.Instantiate(engine::Resources::Load("M61A1"), weapons->transform());
        ASSERT_NE(gun, nullptr) << log.Dump();
        station = gun->GetComponent<MultipleGunShootManager>();
        // The rounds must pass through the carrier's own collider, or the gun could hit the
        // aircraft that fires it.
        gun->GetComponentInChildren<SimMachineGun>(true)->collidersToIgnore.emplace_back(
            carrier->GetComponent<engine::Collider>());
        manager = weapons->AddComponent<WeaponsManager>();
        // The order fixes the station indices: 0 is the empty station and 1 the gun.
        // cannonWeaponIndex and SetWeapon(1) both rely on it.
        manager->Weapons = {weapons->transform()->Find("Off")->gameObject(), gun};
        manager->cannonWeaponIndex = 1;
        carrier->SetActive(true);
        weapons->SetActive(true);
        carrier->BroadcastMessage("SetSide", 1);
        carrier->BroadcastMessage("SetOwnerPlayer", engine::Value::Record(Me()));
        drone = world.Instantiate(engine::Resources::Load("Target_QF16Drone"), Vector3(0, 5000, 600),
                                  engine::Quaternion::identity());
        ASSERT_NE(drone, nullptr) << log.Dump();
        Seconds(6, 1.0f / 60.0f);  // past the drone's spawn grace and the manager's late start
        manager->SetWeapon(1);
        Step();
    }

    GameObject* carrier = nullptr;
    GameObject* drone = nullptr;
    WeaponsManager* manager = nullptr;
    MultipleGunShootManager* station = nullptr;
};

TEST_F(GunKillsDrone, FiringOnToTheExplosionCreditsOneAirKill) {
    // Taken before the first shot, so the check at the end measures only what this kill adds to
    // the team's score.
    const int points = RoomInt(T::Team1ScoreKey);
    auto* fuse = drone->GetComponent<SimDamageExplode>();
    auto* model = drone->GetComponent<SimDamagablePart>();
    manager->TouchHold("tapFireCannon");
    float fired = 0.0f;
    // Fires until the drone explodes, but for about 5 s at most, some 300 steps of 1/60 s. A gun
    // that never kills then fails at the ASSERT below instead of looping for ever.
    while (!fuse->isExploded && fired < 5.0f) {
        Step();
        fired += 1.0f / 60.0f;
    }
    manager->TouchRelease("tapFireCannon");
    RecordProperty("seconds_to_kill", std::to_string(fired));
    // The count starts at 511 and falls with the rounds fired: 411 left would mean 100 spent.
    RecordProperty("rounds_to_kill", std::to_string(511 - station->count));
    ASSERT_TRUE(fuse->isExploded) << "health " << model->health;
    EXPECT_TRUE(model->isCrashReported);
    // The engine must itself be worn down to the explosion threshold, which ties the explosion to
    // that part's damage.
    EXPECT_LE(drone->transform()->Find("Engine")->GetComponent<PartialDamageController>()->myHealthPercentage,
              PartialDamageController::maxExplodeDamage);
    // Gives the referee time to act on the crash report. A second credit within these 2 s would
    // also break the exact counts below.
    Seconds(2, 1.0f / 60.0f);
    EXPECT_EQ(Credit(C::AIR_KILL), 1);
    EXPECT_EQ(Credit(C::SCORE), 2);
    // The referee gives the team the destroyed unit's 2 points and the killer's 2 credited points.
    EXPECT_EQ(RoomInt(T::Team1ScoreKey) - points, 2 + 2);
    EXPECT_EQ(env->Count("chat:QF-16 DRONE destroyed by PILOT"), 1);
    EXPECT_EQ(narrator->Count("narrator:Air target kill credit +1"), 1);
}

}  // namespace
}  // namespace sortie
