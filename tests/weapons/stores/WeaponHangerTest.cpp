#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

class WeaponHangerTest : public WeaponsTest {
protected:
    void SetUp() override {
        Ground();
        carrier = Carrier("Viper", {0, 3000, 0}, {0, 0, 200});
        reports = carrier->AddComponent<ReportProbe>();
        pylon = Make("Pylon4", carrier);
        pylon->transform()->SetLocalPosition({-1.5f, -1.0f, 0.0f});
    }
    WeaponHanger* Load(const std::string& prefab = "MK82") {
        WeaponHanger* hp = HardPoint(pylon, "Rack", prefab);
        Step(2);
        return hp;
    }
    engine::Rigidbody* Body() const { return carrier->GetComponent<engine::Rigidbody>(); }
    GameObject* carrier = nullptr;
    GameObject* pylon = nullptr;
    ReportProbe* reports = nullptr;
};

TEST_F(WeaponHangerTest, TheIdentityIsThePathUpToTheRootsChildWithoutTheRoot) {
    WeaponHanger* hp = Load();
    EXPECT_EQ(hp->myID, "Rack/Pylon4/");
    // A copy named otherwise has the same identity.
    carrier->name = "Viper(Clone)_air";
    WeaponHanger* again = HardPoint(pylon, "Rack2", "MK82");
    Step();
    EXPECT_EQ(again->myID, "Rack2/Pylon4/");
}

TEST_F(WeaponHangerTest, ItLoadsOneFrameAfterStartWithTheSideItWasToldFirst) {
    WeaponHanger* hp = HardPoint(pylon, "Rack", "MK82", {}, false);
    hp->gameObject()->SetActive(true);
    carrier->BroadcastMessage("SetSide", 2);  // the unit's start-up, before the load
    Step();                                   // starts
    EXPECT_FALSE(hp->loaded);
    Step();  // loads
    ASSERT_TRUE(hp->loaded);
    ASSERT_NE(hp->ordnance(), nullptr);
    EXPECT_FLOAT_EQ(hp->ordnance()->GetComponent<SimBomb>()->mySide, 2.0f);
    EXPECT_EQ(reports->Count("WeaponChanged"), 1);
    // The unit's later re-announcement reaches the store through the hard point's tree.
    carrier->BroadcastMessage("SetSide", 1);
    EXPECT_FLOAT_EQ(hp->ordnance()->GetComponent<SimBomb>()->mySide, 1.0f);
}

TEST_F(WeaponHangerTest, AStoreHangsOnItsJointAtTheCarriersVelocity) {
    WeaponHanger* hp = Load();
    GameObject* store = hp->ordnance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetComponent<engine::FixedJoint>()->connectedBody.get(), Body());
    Seconds(2.0f);
    EXPECT_TRUE(
        engine::test::VectorNear(store->GetComponent<engine::Rigidbody>()->velocity(), Body()->velocity(), 0.01f));
    EXPECT_TRUE(engine::test::VectorNear(store->transform()->position(), hp->transform()->position(), 0.01f));
}

// A hard point inside the carrier's own boxes (the airframe's bulk and a damage part on its body): the store hangs
// there without a push while the pair is ignored, and meets the carrier again once it is let go.
TEST_F(WeaponHangerTest, AStoreInsideItsCarriersCollidersHangsStillUntilItIsLetGo) {
    GameObject* part = Make("DamageWing", carrier);
    part->transform()->SetLocalPosition({-1.5f, -1.0f, 0.0f});
    part->AddComponent<engine::BoxCollider>()->size = {3.0f, 0.5f, 3.0f};
    pylon->transform()->SetLocalPosition({-0.6f, -0.7f, 0.0f});  // in the airframe's box and the part's
    WeaponHanger* hp = Load();
    GameObject* store = hp->ordnance();
    ASSERT_NE(store, nullptr);
    const std::vector<engine::Collider*> storeColliders = store->GetComponentsInChildren<engine::Collider>(true);
    const std::vector<engine::Collider*> carrierColliders = {carrier->GetComponent<engine::Collider>(),
                                                             part->GetComponent<engine::Collider>()};
    for (engine::Collider* mine : storeColliders)
        for (engine::Collider* theirs : carrierColliders)
            EXPECT_TRUE(engine::Physics::GetIgnoreCollision(mine, theirs)) << mine->gameObject()->name;
    Seconds(2.0f);
    EXPECT_TRUE(engine::test::VectorNear(store->transform()->position(), hp->transform()->position(), 0.01f));
    EXPECT_TRUE(engine::test::VectorNear(Body()->velocity(), {0, 0, 200}, 0.01f));
    EXPECT_LT(Body()->angularVelocity().magnitude(), 1e-4f);

    // Let go, it still passes through its carrier for a second: it starts inside the carrier's boxes, and a missile
    // guiding from launch may turn through them.
    hp->gameObject()->BroadcastMessage("Fire");
    Step();
    for (engine::Collider* mine : storeColliders)
        for (engine::Collider* theirs : carrierColliders)
            EXPECT_TRUE(engine::Physics::GetIgnoreCollision(mine, theirs)) << mine->gameObject()->name;
    Seconds(WeaponHanger::kClearOfCarrierSeconds + 0.1f);
    for (engine::Collider* mine : storeColliders)
        for (engine::Collider* theirs : carrierColliders)
            EXPECT_FALSE(engine::Physics::GetIgnoreCollision(mine, theirs)) << mine->gameObject()->name;
}

TEST_F(WeaponHangerTest, AJettisonedOrEmptiedStoreMeetsItsCarrierAgain) {
    struct Case {
        const char* how;
        float clearAfter;  // s: a jettisoned store falls clear first, an emptied one is gone at once
    };
    for (const Case& c :
         {Case{"JettisonDrop", WeaponHanger::kClearOfCarrierSeconds}, Case{"EmptyWeaponHanger", 0.0f}}) {
        WeaponHanger* hp = Load();
        engine::Collider* mine = hp->ordnance()->GetComponent<engine::Collider>();
        engine::Collider* theirs = carrier->GetComponent<engine::Collider>();
        ASSERT_TRUE(engine::Physics::GetIgnoreCollision(mine, theirs)) << c.how;
        hp->gameObject()->SendMessage(c.how);
        EXPECT_EQ(engine::Physics::GetIgnoreCollision(mine, theirs), c.clearAfter > 0.0f) << c.how;
        if (c.clearAfter > 0.0f) {  // an emptied store is destroyed with the frame
            Seconds(c.clearAfter + 0.1f);
            EXPECT_FALSE(engine::Physics::GetIgnoreCollision(mine, theirs)) << c.how;
        }
        world.DestroyImmediate(hp->gameObject());
    }
}

// Held to its carrier, a store needs no contacts of its own (nor sweeps against the carrier every step); a ray, as
// a round's, still finds it, and it meets the world again once it is let go.
TEST_F(WeaponHangerTest, AHangingStoreLooksForNoContactsUntilItIsLetGo) {
    for (const char* how : {"Fire", "JettisonDrop"}) {
        SCOPED_TRACE(how);
        WeaponHanger* hp = Load();
        GameObject* store = hp->ordnance();
        ASSERT_NE(store, nullptr);
        auto* body = store->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(body->detectCollisions);
        const Vector3 below = store->transform()->position() + Vector3(0, -20, 0);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(below, Vector3::up(), hit, 40.0f));
        EXPECT_TRUE(hit.collider->transform()->IsChildOf(store->transform()));
        hp->gameObject()->BroadcastMessage(how);
        Step();
        EXPECT_TRUE(body->detectCollisions);
        world.DestroyImmediate(store);
        world.DestroyImmediate(hp->gameObject());
    }
}

TEST_F(WeaponHangerTest, FireReportsAtOnceAndLetsTheStoreGoOnTheNextFrame) {
    WeaponHanger* hp = Load();
    engine::Ref<GameObject> store = hp->ordnance();
    hp->gameObject()->BroadcastMessage("Fire");
    EXPECT_FALSE(hp->loaded);
    EXPECT_EQ(reports->Count("RemoteReleaseWeapon(Rack/Pylon4/)"), 1);
    EXPECT_EQ(store->transform()->parent(), hp->transform()) << "still attached in the frame of the release";
    Step();
    EXPECT_EQ(store->transform()->parent(), nullptr);
    EXPECT_EQ(store->GetComponent<engine::FixedJoint>(), nullptr);
    EXPECT_NEAR(store->GetComponent<engine::Rigidbody>()->velocity().z, 200.0f, 0.05f);
    EXPECT_EQ(reports->Count("WeaponChanged"), 2);  // loaded, released
}

TEST_F(WeaponHangerTest, AReleaseIsReplayedOnlyForItsOwnIdentityWhileLoaded) {
    WeaponHanger* hp = Load();
    hp->ReleaseWeapon("Rack/Pylon6/");
    EXPECT_TRUE(hp->loaded);
    hp->ReleaseWeapon("Rack/Pylon4/");
    EXPECT_FALSE(hp->loaded);
    Step();
    hp->ReleaseWeapon("Rack/Pylon4/");
    EXPECT_EQ(reports->Count("RemoteReleaseWeapon(Rack/Pylon4/)"), 1) << "unloaded: nothing more";
}

TEST_F(WeaponHangerTest, AHardPointThatHasAChildMakesNoSecondStore) {
    WeaponHanger* hp = HardPoint(pylon, "Rack", "MK82", {}, false);
    Make("Placed", hp->gameObject());
    hp->gameObject()->SetActive(true);
    Step(2);
    EXPECT_TRUE(hp->loaded);
    EXPECT_EQ(hp->transform()->childCount(), 1);
    EXPECT_EQ(hp->ordnance(), nullptr);
}

TEST_F(WeaponHangerTest, AStoreFromAnAttachPointGetsAFreshBodyAtRelease) {
    GameObject* arm = Make("LaunchArm", carrier);
    arm->transform()->SetLocalPosition({0, -2, 1});
    WeaponHanger* hp = HardPoint(pylon, "Rack", "MK82", {}, false);
    hp->attachGO = arm->transform();
    hp->gameObject()->SetActive(true);
    Step(2);
    GameObject* store = hp->ordnance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(store->GetComponent<engine::FixedJoint>(), nullptr);
    Body()->SetAngularVelocity({0, 0.1f, 0});
    Step();
    EXPECT_TRUE(engine::test::VectorNear(store->transform()->position(), arm->transform()->position(), 1e-3f));
    hp->gameObject()->BroadcastMessage("Fire");
    Step();
    auto* body = store->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 227.0f) << "the content's mass: without a body of its own it never hung light";
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.5f);
    EXPECT_TRUE(engine::test::VectorNear(body->velocity(), Body()->velocity(), 1e-3f));
    EXPECT_TRUE(engine::test::VectorNear(body->angularVelocity(), Body()->angularVelocity(), 1e-4f));
}

TEST_F(WeaponHangerTest, ADropTankIsNotCarriedUnderUnlimitedFuelButStillCounts) {
    MainGamePlay::unlimited_fuel = 1;
    WeaponHanger* hp = HardPoint(pylon, "Tank", "MK82", {}, false);
    hp->isExternalFuelTank = true;
    hp->gameObject()->SetActive(true);
    Step(2);
    EXPECT_TRUE(hp->loaded);
    EXPECT_EQ(hp->transform()->childCount(), 0);
}

TEST_F(WeaponHangerTest, ADropTankIsToldItsSide) {
    // The kit's fuel tank of a drop tank learns which side of the aircraft it hangs on.
    GameObject* tankPrefab = world.CreateAsset("DropTank");
    tankPrefab->AddComponent<engine::Rigidbody>();
    tankPrefab->AddComponent<SkyralisTank>();
    WeaponHanger* hp = HardPoint(pylon, "Tank", "MK82", {}, false);
    hp->ordnance_prefab = tankPrefab;
    hp->dropTankPosition = SkyralisTank::TankPosition::Left;
    hp->gameObject()->SetActive(true);
    Step(2);
    ASSERT_NE(hp->ordnance(), nullptr);
    EXPECT_EQ(hp->ordnance()->GetComponent<SkyralisTank>()->tankPosition, SkyralisTank::TankPosition::Left);
}

TEST_F(WeaponHangerTest, AHangingBombWeighsAlmostNothingInInstantCombatAndAllOfItOnceReleased) {
    struct Case {
        MainGamePlay::GameMode mode;
        float hanging;
    };
    for (const Case& c : {Case{MainGamePlay::GameMode::InstantCombat, 0.1f},
                          Case{MainGamePlay::GameMode::MultiplayerCampaign, 227.0f}}) {
        MainGamePlay::gameMode = c.mode;
        WeaponHanger* hp = Load();
        auto* body = hp->ordnance()->GetComponent<engine::Rigidbody>();
        EXPECT_FLOAT_EQ(body->mass, c.hanging);
        hp->gameObject()->BroadcastMessage("Fire");
        EXPECT_FLOAT_EQ(body->mass, 227.0f);
        world.DestroyImmediate(hp->gameObject());
    }
}

TEST_F(WeaponHangerTest, AnEmptiedHardPointLoadsAgainOnReload) {
    WeaponHanger* hp = Load();
    hp->EmptyWeaponHanger();
    EXPECT_FALSE(hp->loaded);
    hp->ReLoad();  // the same frame: the store being removed does not count as a child
    EXPECT_TRUE(hp->loaded);
    ASSERT_NE(hp->ordnance(), nullptr);
    Step();
    EXPECT_EQ(hp->transform()->childCount(), 1);
}

// Stores hang on joints from a 12 t body: however light (0.1 kg in instant combat) or heavy (a campaign's 227 kg
// bombs), they must not set it shaking, and they stay where they hang.
class HangingStoresTest : public WeaponsTest {};

TEST_F(HangingStoresTest, StoresOnJointsDoNotShakeATwelveTonneCarrier) {
    for (auto mode : {MainGamePlay::GameMode::InstantCombat, MainGamePlay::GameMode::MultiplayerCampaign}) {
        MainGamePlay::gameMode = mode;
        Ground();
        GameObject* carrier = Carrier("Viper", {0, 3000, 0}, {0, 0, 200});
        std::vector<WeaponHanger*> hps;
        int i = 0;
        for (const char* prefab : {"AIM9M", "AIM7M", "MK82", "MK82", "MK82", "MK82", "AIM7M", "AIM9M"}) {
            const float x = -4.55f + 1.3f * static_cast<float>(i);  // symmetric: their weight turns nothing
            hps.push_back(HardPoint(carrier, "HP" + std::to_string(++i), prefab, {x, -1.2f, 0.0f}));
        }
        Step(2);
        // Their air drag is a steady, real pull below the carrier's centre (some 6 kN m of pitch at 200 m/s with a
        // campaign's full masses); what must not be there is motion made by the joints themselves.
        for (WeaponHanger* hp : hps)
            hp->ordnance()->GetComponent<engine::Rigidbody>()->drag = 0.0f;
        auto* body = carrier->GetComponent<engine::Rigidbody>();
        float worstSpin = 0.0f, worstOffset = 0.0f;
        for (int step = 0; step < 10 * 60; ++step) {
            Step();
            worstSpin = std::max(worstSpin, body->angularVelocity().magnitude());
            for (WeaponHanger* hp : hps)
                worstOffset = std::max(worstOffset, Vector3::Distance(hp->ordnance()->transform()->position(),
                                                                      hp->transform()->position()));
        }
        EXPECT_LT(worstSpin, 1e-3f) << static_cast<int>(mode);
        EXPECT_LT(worstOffset, 0.02f) << static_cast<int>(mode);
        world.DestroyImmediate(carrier);
        world.DestroyImmediate(world.Find("Ground"));
    }
}

}  // namespace
}  // namespace sortie::weaponstest
