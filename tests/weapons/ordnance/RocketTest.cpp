/*
 * Builds a rocket asset and a launcher under a motionless carrier, then checks in stepped time
 * when a rocket bursts, whom it hurts and how often the launcher fires. Messages drive the tests:
 * Fire goes to the launcher's own object, while side and remote mode are broadcast from the
 * carrier down to it. Results are read from the damage probes on the targets and from the rockets
 * still in the world. The last test leaves the pod aside and burns a motor on a bare body.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/ordnance/SimRocket.h"
#include "game/weapons/ordnance/SimRocketEngine.h"
#include "game/weapons/ordnance/SimRocketLauncher.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// An unguided rocket pod on a still carrier at 1 000 m, pointing along +z: its rockets fly at 340 m/s and burst on
// their first contact after half a second, 32 points to everything within 50 m.
class RocketTest : public WeaponsTest {
protected:
    // The pod stays inactive until its launcher has the rocket and launch force, so the component
    // first wakes fully configured. The closing step lets the new objects settle before a test
    // fires.
    void SetUp() override {
        rocket = world.CreateAsset("S13");
        auto* body = rocket->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        auto* sphere = rocket->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.1f;
        rocket->AddComponent<SimRocket>();
        carrier = Carrier("Frogfoot", {0, 1000, 0}, {});
        GameObject* pod = Make("Pod", carrier, false);
        pod->transform()->SetLocalPosition({0, -1, 8});
        launcher = pod->AddComponent<SimRocketLauncher>();
        launcher->goRocket = rocket;
        launcher->launchForce = 0.0f;
        pod->SetActive(true);
        Step();
    }
    // Lists rockets in flight; the asset itself does not count, or the list could never be empty
    // after a burst.
    std::vector<SimRocket*> Rockets() const { return world.FindObjectsOfType<SimRocket>(); }
    GameObject* rocket = nullptr;
    GameObject* carrier = nullptr;
    SimRocketLauncher* launcher = nullptr;
};

TEST_F(RocketTest, EveryColliderWithinTheBlastRadiusTakesTheFullDamage) {
    // The truck's near face is at z = 396 and the pod at z = 8, so contact comes after 388 / 340 =
    // 1.14 s, past the half second. Near is then about 40 m from the burst and Far about 70 m.
    GameObject* truck = Target("Truck", {0, 999, 400}, {2.5f, 3, 8});
    GameObject* near = Target("Near", {0, 999, 440}, {1, 1, 1});
    GameObject* far = Target("Far", {0, 999, 470}, {1, 1, 1});
    launcher->gameObject()->SendMessage("Fire");
    Seconds(1.5f);
    EXPECT_EQ(truck->GetComponent<DamageProbe>()->Damages(), std::vector<float>{32});
    EXPECT_EQ(near->GetComponent<DamageProbe>()->Damages(), std::vector<float>{32}) << "no fall-off within 50 m";
    EXPECT_TRUE(far->GetComponent<DamageProbe>()->entries.empty());
    EXPECT_TRUE(Rockets().empty());
}

TEST_F(RocketTest, ATouchWithinHalfASecondOfLaunchIsIgnored) {
    GameObject* close = Target("Close", {0, 999, 60}, {4, 4, 1});  // reached after 0.15 s
    launcher->gameObject()->SendMessage("Fire");
    // Long enough to cross the box at 0.15 s, yet short of the half second.
    Seconds(0.4f);
    EXPECT_EQ(Rockets().size(), 1u) << "flies on";
    EXPECT_TRUE(close->GetComponent<DamageProbe>()->entries.empty());
}

TEST_F(RocketTest, TheLauncherFiresOnceInItsReloadTime) {
    launcher->gameObject()->SendMessage("Fire");
    Step();
    launcher->gameObject()->SendMessage("Fire");
    EXPECT_EQ(Rockets().size(), 1u);
    Seconds(2.1f);  // 100 steps and one
    launcher->gameObject()->SendMessage("Fire");
    // Two, because the first rocket has met nothing and is still flying.
    EXPECT_EQ(Rockets().size(), 2u);
}

// A remote copy's launcher learns so from the unit's set-up; its rockets carry no side and damage nothing, and a
// launcher that was told its side as an int passes it on.
TEST_F(RocketTest, ARemoteCopysRocketsHaveNoSideAndTheSideReachesTheRocket) {
    carrier->BroadcastMessage("SetSide", 2);
    launcher->gameObject()->SendMessage("Fire");
    ASSERT_EQ(Rockets().size(), 1u);
    EXPECT_FLOAT_EQ(Rockets()[0]->mySide, 2.0f);
    carrier->BroadcastMessage("SetRemoteMode");
    Seconds(2.2f);
    // Placed only now: the first rocket, fired with side 2, is already some 750 m out, so it
    // cannot hit this truck and blur the result.
    GameObject* truck = Target("Truck", {0, 999, 400}, {2.5f, 3, 8});
    launcher->gameObject()->SendMessage("Fire");
    SimRocket* copy = Rockets().back();
    EXPECT_FLOAT_EQ(copy->mySide, -1.0f);
    Seconds(1.5f);
    EXPECT_TRUE(truck->GetComponent<DamageProbe>()->entries.empty());
}

TEST_F(RocketTest, AMotorPushesForItsBurnTimeAndNotOnARemoteCopyThatAsksSo) {
    struct Case {
        bool remote, noForce;
        bool pushes;
    };
    // Only remote mode together with NoForceIfIsRemote stops the push; either case of a remote
    // copy still shows flame and smoke, which the checks below expect for all three.
    for (const Case& c : {Case{false, false, true}, Case{true, true, false}, Case{true, false, true}}) {
        GameObject* store = Make("Missile", nullptr, false);
        store->transform()->SetPosition({0, 3000, 0});
        auto* body = store->AddComponent<engine::Rigidbody>();
        body->mass = 100.0f;
        body->useGravity = false;
        auto* motor = store->AddComponent<SimRocketEngine>();
        motor->force = 1000.0f;
        motor->duration = 2.0f;
        motor->NoForceIfIsRemote = c.noForce;
        GameObject* flame = Make("Flame", store, false);
        motor->flameRender = flame;
        motor->smokeRender = store->AddComponent<engine::ParticleSystem>();
        store->SetActive(true);
        if (c.remote) motor->SetRemoteMode();
        EXPECT_FALSE(motor->smokeRender->emission.enabled);
        store->SendMessage("Fire");
        Seconds(1.0f);
        EXPECT_TRUE(motor->act);
        EXPECT_TRUE(flame->activeSelf());
        EXPECT_TRUE(motor->smokeRender->emission.enabled);
        // Three seconds in all, one past the 2 s burn, so the final speed is 1000 / 100 * 2 = 20
        // m/s.
        Seconds(2.0f);
        EXPECT_FALSE(motor->act);
        EXPECT_FALSE(flame->activeSelf());
        // 10 m/s^2 for the burn, the first step taking the body.
        EXPECT_NEAR(body->velocity().z, c.pushes ? 20.0f : 0.0f, 0.25f) << c.remote << c.noForce;
        world.DestroyImmediate(store);
    }
}

}  // namespace
}  // namespace sortie::weaponstest
