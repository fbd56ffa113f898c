#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

class BombTest : public WeaponsTest {
protected:
    // A free store of the prefab, released (not hanging), at a position and velocity.
    SimBomb* Store(const std::string& prefab, const Vector3& at, const Vector3& velocity = {}, int side = 1) {
        GameObject* go = world.Instantiate(engine::Resources::Load(prefab), at, engine::Quaternion::identity());
        EXPECT_NE(go, nullptr) << log.Dump();
        // As a hard point lets it go: off its hanging joint.
        world.DestroyImmediate(go->GetComponent<engine::FixedJoint>());
        go->GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
        auto* bomb = go->GetComponent<SimBomb>();
        bomb->SetSide(side);
        return bomb;
    }
    DamageProbe* Probe(GameObject* go) { return go->GetComponent<DamageProbe>(); }
};

TEST_F(BombTest, TheBlastFallsWithTheSquareOfTheDistance) {
    Ground(0.0f);
    SimBomb* bomb = Store("MK82", {0, 500, 0});
    EXPECT_FLOAT_EQ(bomb->DamageAt(0), 10000.0f);
    EXPECT_FLOAT_EQ(bomb->DamageAt(50), 7500.0f);
    EXPECT_FLOAT_EQ(bomb->DamageAt(100), 0.0f);
    GameObject* centre = Target("Centre", {0, 500, 0}, {1, 1, 1});
    GameObject* fifty = Target("Fifty", {0, 500, 50}, {1, 1, 1});
    GameObject* edge = Target("Edge", {0, 500, 100.2f}, {1, 1, 1});
    bomb->BombExplode(centre->GetComponent<engine::Collider>());
    // Up and down from each collider; the one that set it off takes the blast twice.
    EXPECT_EQ(Probe(centre)->Damages(), (std::vector<float>{10000, 10000, 10000, 10000}));
    EXPECT_EQ(Probe(fifty)->Damages(), (std::vector<float>{7500, 7500}));
    EXPECT_TRUE(Probe(edge)->entries.empty()) << "no damage left at 100 m";
    EXPECT_TRUE(bomb->isExploded);
}

TEST_F(BombTest, SurfacesWheelsAndRemoteCopiesTakeOrDealNothing) {
    SimBomb* bomb = Store("MK82", {0, 500, 0});
    GameObject* water = Target("Water", {0, 500, 10}, {1, 1, 1}, {}, 4);
    GameObject* terrain = Target("Terrain", {0, 500, 20}, {1, 1, 1}, {}, 8);
    GameObject* prop = Target("PropellerDisc", {0, 500, 30}, {1, 1, 1}, {}, 16);
    GameObject* axle = Make("Axle", nullptr, false);
    axle->transform()->SetPosition({0, 480, 0});
    axle->AddComponent<engine::Rigidbody>()->isKinematic = true;
    axle->SetActive(true);
    GameObject* wheel = Make("Wheel", axle);
    wheel->AddComponent<engine::WheelCollider>();
    wheel->AddComponent<DamageProbe>();
    GameObject* pad = Target("RearmPad", {0, 500, 90}, {1, 1, 1});
    pad->tag = "ReLoad";
    Ground(0.0f);
    bomb->BombExplode();
    for (GameObject* go : {water, terrain, prop, wheel})
        EXPECT_TRUE(Probe(go)->entries.empty()) << go->name;
    EXPECT_EQ(Probe(pad)->Damages(), (std::vector<float>{10000, 10000})) << "a rearm pad takes the full blast";

    SimBomb* copy = Store("MK82", {0, 500, 0});
    copy->SetRemoteMode();
    GameObject* near = Target("Near", {0, 500, 5}, {1, 1, 1});
    copy->BombExplode();
    EXPECT_TRUE(Probe(near)->entries.empty());
    SimBomb* observed = Store("MK82", {0, 500, 0});
    observed->SetObserverMode();  // side -1: nothing is sent at all
    observed->BombExplode();
    EXPECT_TRUE(Probe(near)->entries.empty());
}

TEST_F(BombTest, APlayersBombNamesThePlayerAndAnAIBombItsUnit) {
    engine::NetClient* client = OfflineRoom("Maverick");
    GameObject* target = Target("Tank", {0, 500, 10}, {3, 2, 7});
    SimBomb* mine = Store("MK82", {0, 500, 0});
    mine->SetOwnerPlayer(client->localPlayer());
    mine->BombExplode();
    ASSERT_GE(Probe(target)->entries.size(), 2u);
    EXPECT_EQ(Probe(target)->entries[0].what, "Player");
    EXPECT_EQ(Probe(target)->entries[0].name, "Maverick");
    Probe(target)->entries.clear();
    SimBomb* theirs = Store("MK82", {0, 500, 0}, {}, 2);
    theirs->SetAIAircraft();
    theirs->SetOwnerName("Fencer 1");
    theirs->BombExplode();
    EXPECT_EQ(Probe(target)->entries[0].what, "Name");
    EXPECT_EQ(Probe(target)->entries[0].name, "Fencer 1");
    EXPECT_EQ(Probe(target)->entries.back().what, "Damage");
    EXPECT_EQ(Probe(target)->entries.back().side, 2);
}

// Released from a still carrier over flat ground: from 78 m a Mk-82 lands after 4 s, before it is armed, and stays
// a dud; from 177 m it lands after 6 s and goes off.
TEST_F(BombTest, ABombThatLandsBeforeItIsArmedDoesNotGoOff) {
    struct Case {
        float height;
        bool explodes;
    };
    for (const Case& c : {Case{78.5f, false}, Case{176.6f, true}}) {
        Ground(0.0f);
        GameObject* carrier = Carrier("Hog", {0, c.height + 1.5f, 0}, {});
        GameObject* tank = Target("T72", {20, 1.1f, 0}, {3.59f, 2.23f, 6.95f});
        WeaponHanger* hp = HardPoint(carrier, "HP1", "MK82", {0, -1.5f, 0});
        Step(2);
        engine::Ref<GameObject> store = hp->ordnance();
        auto* bomb = store->GetComponent<SimBomb>();
        hp->gameObject()->BroadcastMessage("Fire");
        Seconds(10.0f);
        EXPECT_EQ(!store, c.explodes) << c.height;
        if (store) {
            EXPECT_GT(store->transform()->position().y, -0.5f) << "it rests on the ground";
        }
        // 20 m away: 10 000 - 400 twice, up and down.
        EXPECT_EQ(Probe(tank)->Damages().size(), c.explodes ? 2u : 0u) << c.height;
        if (c.explodes) {
            EXPECT_NEAR(Probe(tank)->Damages()[0], 9600.0f, 60.0f);
            EXPECT_TRUE(PlayerUnitLib::AmorDamageCheck(Probe(tank)->Damages()[0], PlayerUnitLib::AMOR2))
                << "enough for a T-72, which 7-point rounds are not";
            EXPECT_FALSE(PlayerUnitLib::AmorDamageCheck(7.0f, PlayerUnitLib::AMOR2));
        }
        (void)bomb;
        world.DestroyImmediate(carrier);
        world.DestroyImmediate(tank);
        world.DestroyImmediate(world.Find("Ground"));
        if (store) world.DestroyImmediate(store.get());
    }
}

// The below-surface test (a store that passed below water or terrain explodes at once) applies to released stores
// only: a hanging store goes wherever its aircraft does, over ground or not.
TEST_F(BombTest, AHangingStoreOverNoGroundStaysWhole) {
    GameObject* carrier = Carrier("Viper", {0, 5000, 100000}, {0, 0, 200});
    WeaponHanger* hp = HardPoint(carrier, "HP1", "MK82", {0, -1.5f, 0});
    Seconds(5.0f);
    ASSERT_NE(hp->ordnance(), nullptr);
    EXPECT_FALSE(hp->ordnance()->GetComponent<SimBomb>()->isExploded);
    engine::Ref<GameObject> store = hp->ordnance();
    hp->gameObject()->BroadcastMessage("Fire");
    Step(2);
    EXPECT_FALSE(store) << "released over no ground at all, it counts as below the surface";
}

TEST_F(BombTest, AStoreThatPassedBelowTheGroundGoesOffWhereItWentThrough) {
    Ground(0.0f);
    GameObject* hut = Target("Hut", {0, 1, 30}, {2, 2, 2});
    engine::Ref<SimBomb> bomb = Store("MK82", {0, 20, 0});
    bomb->Fire();  // released, not armed
    Step(2);
    bomb->transform()->SetPosition({0, -20, 0});
    Step(2);
    EXPECT_FALSE(bomb) << "gone";
    // Centred at the surface, about 30 m from the hut; not 20 m under it (which would give 10000 - 1300).
    ASSERT_FALSE(Probe(hut)->Damages().empty());
    EXPECT_NEAR(Probe(hut)->Damages()[0], 10000.0f - 30.0f * 30.0f, 150.0f);
}

TEST_F(BombTest, AFastStoreIsCentredWhereItMetTheTargetNotWhereTheStepEnded) {
    // At 800 m/s a step is 16 m: a 400-point warhead would deal 400 - 16^2 past the target. The plate is not
    // metal, so the contact fuse alone sets it off; the missile's body stops at the plate with its nose.
    Ground(0.0f);
    GameObject* plate = Target("Plate", {0, 5000, 100}, {4, 4, 0.2f});
    SimBomb* missile = Store("AIM9M", {0, 5000, 0}, {0, 0, 800});
    missile->GetComponent<engine::Rigidbody>()->useGravity = false;
    missile->Fire();
    missile->ArmWarHead();
    Seconds(0.5f);
    ASSERT_FALSE(Probe(plate)->Damages().empty());
    EXPECT_GT(Probe(plate)->Damages()[0], 390.0f);
}

// A store that hung far off the line it is later released along, without the continuous sweep, so that a step
// ends inside the block: the blast is placed where that step's path entered the block's face (10 m from its
// centre), which needs the step's start from the first step after release, not from where the store hung.
TEST_F(BombTest, AStoreReleasedAfterHangingIsPlacedOnThePathOfTheStepThatMetTheTarget) {
    Ground(0.0f);
    GameObject* block = Target("Block", {0, 5000, 100}, {20, 20, 20});
    SimBomb* missile = Store("AIM9M", {200, 5000, 0});
    auto* body = missile->GetComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    Seconds(0.2f);
    ASSERT_TRUE(missile->hanging());
    body->SetPosition({0, 5000, 0});
    body->SetVelocity({0, 0, 800});
    missile->Fire();
    missile->ArmWarHead();
    Seconds(0.5f);
    ASSERT_FALSE(Probe(block)->Damages().empty());
    EXPECT_NEAR(Probe(block)->Damages()[0], 400.0f - 10.0f * 10.0f, 5.0f);
}

}  // namespace
}  // namespace sortie::weaponstest
