/*
 * Loads weapon prefabs by name and checks that their components, links and figures are the ones
 * the game code expects. The fixture installs the content library in its constructor, so a test
 * body can load at once. No frame is stepped in these tests: they read the objects just as loading
 * left them. A change to a figure in the content therefore has to be matched here.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/WeaponUnitLib.h"
#include "game/weapons/countermeasures/CMDispenserController.h"
#include "game/weapons/countermeasures/ChaffCloud.h"
#include "game/weapons/countermeasures/Flare.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimMachineGun.h"
#include "game/weapons/ordnance/MagneticBombFuse.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/ordnance/SimBombRaycastFuse.h"
#include "game/weapons/ordnance/SimRocketEngine.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

class StoreContentTest : public WeaponsTest {
protected:
    // Fatal gtest assertions need a function returning void, so this records a plain failure and
    // still returns the null pointer; the caller decides whether to go on. The captured log is
    // added to the message to show what was logged up to then.
    GameObject* Load(const std::string& name) {
        GameObject* go = engine::Resources::Load(name);
        EXPECT_NE(go, nullptr) << name << "\n" << log.Dump();
        return go;
    }
};

// The F-16C's stores, found by the names the store catalogue builds, with the public figures (data file).
TEST_F(StoreContentTest, TheF16CsStoresHangOnAJointAndCarryTheirWarheadsAndFuses) {
    // One row per store; radius is compared with damageRadius and arming with safetyFuseDelay.
    struct Case {
        WeaponUnitLib::WeaponUnit unit;
        float mass, damage, radius, arming;
        bool proximity, motor;
    };
    // Whole numbers may initialise the float members inside braces because they are constants that
    // a float holds exactly.
    for (const Case& c : {Case{WeaponUnitLib::AIM9M, 86, 400, 20, 1, true, true},
                          Case{WeaponUnitLib::AIM7M, 231, 700, 25, 1, true, true},
                          Case{WeaponUnitLib::MK82, 227, 10000, 100, 5, false, false}}) {
        const std::string name = WeaponUnitLib::UnitMemberName(c.unit);
        GameObject* store = Load(name);
        // A store that fails to load is skipped so that the other rows are still checked, while
        // the ASSERT on the bomb below ends the whole test.
        if (store == nullptr) continue;
        EXPECT_FLOAT_EQ(store->GetComponent<engine::Rigidbody>()->mass, c.mass) << name;
        EXPECT_NE(store->GetComponent<engine::FixedJoint>(), nullptr) << name;
        const auto* bomb = store->GetComponent<SimBomb>();
        ASSERT_NE(bomb, nullptr) << name;
        EXPECT_FLOAT_EQ(bomb->damage, c.damage) << name;
        EXPECT_FLOAT_EQ(bomb->damageRadius, c.radius) << name;
        EXPECT_FLOAT_EQ(bomb->safetyFuseDelay, c.arming) << name;
        const auto* influence = store->GetComponent<MagneticBombFuse>();
        // Comparing the two truth values catches both a missing influence fuse and one on a store
        // that should have none, such as the MK82.
        EXPECT_EQ(influence != nullptr, c.proximity) << name;
        if (influence != nullptr) {
            // The limits are inclusive, and lie well inside the damage radii of 20 and 25 that the
            // two stores with this fuse carry.
            EXPECT_GE(influence->DetectionRadius(), 8.0f) << name;
            EXPECT_LE(influence->DetectionRadius(), 10.0f) << name;
            EXPECT_FALSE(influence->bombCollider->enabled()) << name << ": only its radius is read";
        } else {
            EXPECT_NE(store->GetComponent<SimBombRaycastFuse>(), nullptr) << name;
        }
        EXPECT_EQ(store->GetComponent<SimRocketEngine>() != nullptr, c.motor) << name;
        // A solid body to land on, and a trigger a little larger around it for the contact fuse.
        int solids = 0, triggers = 0;
        // Disabled colliders are not counted. The conditional yields one of the two counters
        // itself, not a copy, so the increment lands in the right one.
        for (const engine::Collider* col : store->GetComponentsInChildren<engine::Collider>(true))
            if (col->enabled()) ++(col->isTrigger ? triggers : solids);
        EXPECT_EQ(solids, 1) << name;
        EXPECT_EQ(triggers, 1) << name;
    }
}

// Follows the links from the gun to its barrel and on to the round, so a broken reference fails
// here as well as a wrong figure.
TEST_F(StoreContentTest, TheCannonAndItsRound) {
    GameObject* gun = Load("M61A1");
    ASSERT_NE(gun, nullptr);
    const auto* station = gun->GetComponent<MultipleGunShootManager>();
    // With the rate below, 6000 a minute or 100 a second, a full load lasts 5.11 seconds.
    EXPECT_EQ(station->fullLoad, 511);
    EXPECT_FLOAT_EQ(station->fireRatePerMinute, 6000.0f);
    const auto* barrel = gun->GetComponentInChildren<SimMachineGun>(true);
    ASSERT_NE(barrel, nullptr);
    // The round is reached through the barrel's own goBullet and not by name, so this tests the
    // object the gun refers to.
    const auto* round = barrel->goBullet->GetComponent<SimBullet>();
    ASSERT_NE(round, nullptr);
    EXPECT_FLOAT_EQ(round->bulletSpeed, 1030.0f);
    EXPECT_FLOAT_EQ(round->damage, 7.0f);
    EXPECT_TRUE(round->isExplosive);
    EXPECT_EQ(round->mySide, -1) << "a round that is not told its side deals no direct damage";
    // The product is 144.2, and divided by 0.02 it gives 7210, with 1 either way allowed. The 1030
    // is the bulletSpeed checked above, so the two have to change together.
    EXPECT_NEAR(round->recoil_Force, 1.4f * 0.1f * 1030.0f / 0.02f, 1.0f);
}

TEST_F(StoreContentTest, TheDispenserCarriesThirtyFlaresAndSixtyChaff) {
    GameObject* go = Load("CM_Dispenser");
    ASSERT_NE(go, nullptr);
    const auto* cm = go->GetComponent<CMDispenserController>();
    EXPECT_EQ(cm->flareDispenser->fullLoad, 30);
    EXPECT_EQ(cm->chaffDispenser->fullLoad, 60);
    // Only the sign matters to this check: any negative index passes, and zero does not.
    EXPECT_LT(cm->flareDispenser->myWeaponIndex, 0);
    EXPECT_LT(cm->chaffDispenser->myWeaponIndex, 0);
    GameObject* flare = Load("M206_Flare");
    EXPECT_EQ(flare->layer(), 23);
    EXPECT_EQ(flare->tag, "CounterMeasure");
    const auto* heat = flare->GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(heat->isTrigger);
    EXPECT_FLOAT_EQ(heat->radius, 17.0f);
    EXPECT_NE(flare->GetComponent<Flare>(), nullptr);
    GameObject* chaff = Load("RR170_Chaff");
    EXPECT_NE(chaff->GetComponent<ChaffCloud>(), nullptr);
    EXPECT_FALSE(chaff->GetComponent<engine::Rigidbody>()->useGravity);
    // Looks for "Metal" anywhere in the name, so a longer material name that contains it also
    // passes.
    EXPECT_NE(chaff->GetComponent<engine::Collider>()->materialName().find("Metal"), std::string::npos);
}

}  // namespace
}  // namespace sortie::weaponstest
