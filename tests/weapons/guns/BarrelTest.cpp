/*
 * Fires a single gun barrel on a moving carrier and checks the round's velocity and side, the
 * colliders it passes through, and the push and camera shake that a shot causes. The fixture
 * builds the carrier, the barrel and a camera with a probe that records the messages it gets. Most
 * tests then adjust the barrel and call Shot(), which broadcasts "Fire" down from the carrier and
 * finds the new round by comparing the bullets in the world. Recoil shows in the carrier's
 * velocity only after a step, so the tests that read it step first.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimMachineGun.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// A barrel on a 12 t carrier at 200 m/s, pointing along the carrier's nose, firing the M61A1 round.
class BarrelTest : public WeaponsTest {
protected:
    void SetUp() override {
        carrier = Carrier("Viper", {0, 5000, 0}, {0, 0, 200});
        // Kept inactive until the round and the ignored collider are set, so the barrel never
        // wakes without them.
        GameObject* go = Make("Barrel", carrier, false);
        go->transform()->SetLocalPosition({0.5f, 0, 5});
        barrel = go->AddComponent<SimMachineGun>();
        barrel->goBullet = engine::Resources::Load("M61A1_Round");
        barrel->collidersToIgnore.emplace_back(carrier->GetComponent<engine::Collider>());
        go->SetActive(true);
        GameObject* camera = Make("MainCamera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        shakes = camera->AddComponent<ReportProbe>();
        Step();
    }
    // Fires one shot and returns the round it made.
    GameObject* Shot() {
        const std::size_t before = world.FindObjectsOfType<SimBullet>().size();
        // The broadcast reaches every active barrel under the carrier, so the count of exactly one
        // new round holds only while there is a single one.
        carrier->BroadcastMessage("Fire");
        const auto rounds = world.FindObjectsOfType<SimBullet>();
        EXPECT_EQ(rounds.size(), before + 1);
        // Takes the last bullet listed as the new one, which relies on the search returning the
        // newest last. A wrong count is recorded as a failure but does not stop the test; null
        // comes back only when there are no bullets at all.
        return rounds.empty() ? nullptr : rounds.back()->gameObject();
    }
    GameObject* carrier = nullptr;
    SimMachineGun* barrel = nullptr;
    ReportProbe* shakes = nullptr;
};

TEST_F(BarrelTest, WithoutDispersionARoundLeavesAlongTheBarrelAtMuzzleSpeedPlusTheCarriers) {
    barrel->bulletSpreadAngle = 0.0f;
    // The 10 degree yaw tells the barrel's direction from the carrier's: the round should leave at
    // about 179 m/s sideways and 1014 + 200 = 1214 m/s forward.
    barrel->transform()->SetLocalEulerAngles({0, 10, 0});
    const engine::Quaternion before = barrel->transform()->localRotation();
    GameObject* round = Shot();
    ASSERT_NE(round, nullptr);
    const Vector3 expected = barrel->transform()->forward() * 1030.0f + Vector3(0, 0, 200);
    EXPECT_TRUE(engine::test::VectorNear(round->GetComponent<SimBullet>()->velocity(), expected, 1e-2f));
    EXPECT_TRUE(engine::test::SameRotation(barrel->transform()->localRotation(), before));
    EXPECT_EQ(round->GetComponent<SimBullet>()->mySide, 1);
}

TEST_F(BarrelTest, DispersionStaysWithinTheSpreadAngle) {
    barrel->bulletSpreadAngle = 0.25f;
    for (int i = 0; i < 50; ++i) {
        GameObject* round = Shot();
        // Taking off the carrier's 200 m/s leaves the muzzle velocity alone; with it left in, the
        // angle would come out too small.
        const Vector3 v = round->GetComponent<SimBullet>()->velocity() - Vector3(0, 0, 200);
        // Pitch and yaw each within 0.25 degrees: the two together within 0.36.
        EXPECT_LE(Vector3::Angle(v, Vector3::forward()), 0.36f);
    }
}

TEST_F(BarrelTest, ARoundNeverMeetsTheCarriersListedColliders) {
    // The muzzle lies inside the carrier's own box.
    auto* hits = carrier->AddComponent<DamageProbe>();
    for (int i = 0; i < 5; ++i)
        Shot();
    Seconds(0.5f);
    EXPECT_TRUE(hits->entries.empty());
    // A round carried by a body of its own is kept off them by the physics.
    GameObject* heavy = world.CloneAsset(engine::Resources::Load("M61A1_Round"));
    // The changes go to a clone, so the loaded round that other tests use keeps its own
    // components.
    heavy->AddComponent<engine::Rigidbody>();
    heavy->AddComponent<engine::SphereCollider>()->isTrigger = true;
    barrel->goBullet = heavy;
    GameObject* round = Shot();
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(round->GetComponent<engine::Collider>(),
                                                    carrier->GetComponent<engine::Collider>()));
}

TEST_F(BarrelTest, RecoilPushesTheCarrierBackAndShakesTheCameraByAHundredth) {
    Shot();
    Step();
    // 7 210 N for one 0.02 s step on 12 000 kg.
    EXPECT_NEAR(carrier->GetComponent<engine::Rigidbody>()->velocity().z, 200.0f - 7210.0f * 0.02f / 12000.0f, 1e-4f);
    // A hundredth of the 7 210 N recoil is 72.1, which the probe records as 72.
    EXPECT_EQ(shakes->Count("ShakeCamera(72)"), 1);
}

TEST_F(BarrelTest, ARemoteCopysShotPushesNothingAndHasNoSide) {
    // An observer's barrel still makes a round, but with side -1 and without recoil or shake.
    barrel->SetObserverMode();
    GameObject* round = Shot();
    Step();
    EXPECT_FLOAT_EQ(carrier->GetComponent<engine::Rigidbody>()->velocity().z, 200.0f);
    EXPECT_EQ(round->GetComponent<SimBullet>()->mySide, -1);
    EXPECT_TRUE(shakes->entries.empty());
}

TEST_F(BarrelTest, ADestroyedBarrelStaysSilent) {
    barrel->Explode();
    // Counts the bullets directly because Shot() itself expects one new round.
    const std::size_t before = world.FindObjectsOfType<SimBullet>().size();
    carrier->BroadcastMessage("Fire");
    Step();
    EXPECT_EQ(world.FindObjectsOfType<SimBullet>().size(), before);
}

TEST_F(BarrelTest, TheCameraShakeIsCapped) {
    auto* heavy = world.CloneAsset(engine::Resources::Load("M61A1_Round"));
    heavy->GetComponent<SimBullet>()->recoil_Force = 500000.0f;
    GameObject* go = Make("Heavy", carrier, false);
    auto* big = go->AddComponent<SimMachineGun>();
    big->goBullet = heavy;
    go->SetActive(true);
    // The hundredth of 500 000 N is 5 000 and is reported uncapped here; the limit of 2 000
    // applies to the message sent to the camera.
    EXPECT_FLOAT_EQ(big->cameraVibration(), 5000.0f);
    // Sent to the heavy barrel alone, so the fixture's own barrel does not fire and add its shake.
    go->BroadcastMessage("Fire");
    EXPECT_EQ(shakes->Count("ShakeCamera(2000)"), 1);
}

}  // namespace
}  // namespace sortie::weaponstest
