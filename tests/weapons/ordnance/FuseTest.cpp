#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/ordnance/MagneticBombFuse.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The AIM-7M's warhead (700 points within 25 m) with its 10 m influence fuse, released and flying without gravity
// along +z at 5 000 m over flat ground.
class FuseTest : public WeaponsTest {
protected:
    void SetUp() override { Ground(0.0f); }
    engine::Ref<SimBomb> Launch(float speed, bool armed = true) {
        GameObject* go =
            world.Instantiate(engine::Resources::Load("AIM7M"), {0, 5000, 0}, engine::Quaternion::identity());
        world.DestroyImmediate(go->GetComponent<engine::FixedJoint>());
        auto* body = go->GetComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->drag = 0.0f;
        body->SetVelocity({0, 0, speed});
        auto* bomb = go->GetComponent<SimBomb>();
        bomb->Fire();
        if (armed) bomb->ArmWarHead();
        return bomb;
    }
};

TEST_F(FuseTest, ItGoesOffBesideAMetalHullButNotBesideAWoodenCrate) {
    GameObject* crate = Target("Crate", {1.5f, 5000, 60}, {1, 1, 1});
    GameObject* hull = Target("Hull", {6.0f, 5000, 150}, {2, 8, 10}, {}, 0, "Metal");
    engine::Ref<SimBomb> missile = Launch(100.0f);
    Seconds(1.0f);
    EXPECT_TRUE(missile) << "passed the crate 1 m off";
    EXPECT_TRUE(crate->GetComponent<DamageProbe>()->entries.empty());
    Seconds(1.0f);
    EXPECT_FALSE(missile) << "the hull's side came within 10 m";
    EXPECT_FALSE(hull->GetComponent<DamageProbe>()->entries.empty());
}

TEST_F(FuseTest, AnUnarmedWarheadPassesMetalBy) {
    Target("Hull", {4.0f, 5000, 50}, {2, 8, 10}, {}, 0, "Metal");
    engine::Ref<SimBomb> missile = Launch(100.0f, false);
    Seconds(1.0f);
    EXPECT_TRUE(missile);
}

// At 800 m/s the store's positions at two step ends are 16 m apart: a drone 9 m from the path half way between
// two of them is 12 m from either, beyond the 10 m radius, and a test at the step ends alone would let it pass.
// The fuse looks along the path and sets the warhead off where it came nearest.
TEST_F(FuseTest, AFastWarheadDoesNotJumpOverATargetBetweenTwoSteps) {
    GameObject* drone = Target("Drone", {9.25f, 5000, 24.0f}, {0.5f, 0.5f, 0.5f}, {}, 0, "Metal");
    engine::Ref<SimBomb> missile = Launch(800.0f);
    Seconds(0.2f);
    EXPECT_FALSE(missile);
    const auto damages = drone->GetComponent<DamageProbe>()->Damages();
    ASSERT_FALSE(damages.empty());
    // Burst abeam of it, 9.25 m from its centre (700 - 85.6), not at a step end 12.3 m away (700 - 150).
    EXPECT_NEAR(damages.front(), 614.4f, 5.0f);
}

TEST_F(FuseTest, AWarheadThatTunnelsBelowTheGroundGoesOffInTheNextStepArmedOrNot) {
    engine::Ref<SimBomb> missile = Launch(100.0f, false);
    Step(2);
    missile->transform()->SetPosition({0, -30, 0});
    Step(2);
    EXPECT_FALSE(missile);
}

TEST(MetalTest, MetalIsASolidColliderWhoseMaterialNameSaysSo) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Part");
    auto* box = go->AddComponent<engine::BoxCollider>();
    for (const auto& [material, trigger, expected] :
         {std::tuple{"Metal", false, true}, std::tuple{"Sheet_METAL_2", false, true}, std::tuple{"Wood", false, false},
          std::tuple{"", false, false}, std::tuple{"Metal", true, false}}) {
        box->material = material;
        box->isTrigger = trigger;
        EXPECT_EQ(MagneticBombFuse::IsMetal(box), expected) << material << " " << trigger;
    }
}

}  // namespace
}  // namespace sortie::weaponstest
