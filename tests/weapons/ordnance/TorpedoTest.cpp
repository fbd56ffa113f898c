/*
 * Drops a torpedo into a built sea and steps the world to check its stages: disarmed in the air,
 * slowed and level in the water, and gone when its run ends. SetUp lays out the sea before each
 * test, and Drop assembles, activates and fires the weapon. The tests keep it in an engine::Ref
 * because it can be destroyed while the world runs, after which the reference tests false.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/ordnance/SimBombRaycastFuse.h"
#include "game/weapons/ordnance/SimTorpedo.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// A sea whose surface is the "SeaLevel" object at height 0: a water volume (layer 4, a trigger) over the sea bed.
// The torpedo is dropped from 20 m at 100 m/s.
class TorpedoTest : public WeaponsTest {
protected:
    void SetUp() override {
        GameObject* sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
        Ground(-200.0f);
        GameObject* water = Make("Water", nullptr, false);
        water->SetLayer(4);
        // The box is 100 m high and centred at -50, so its top face lies at the sea level of 0.
        water->transform()->SetPosition({0, -50, 0});
        auto* box = water->AddComponent<engine::BoxCollider>();
        box->size = {20000, 100, 20000};
        box->isTrigger = true;
        water->SetActive(true);
    }
    SimTorpedo* Drop(const Vector3& at = {0, 20, 0}) {
        GameObject* go = Make("Mk46", nullptr, false);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 230.0f;
        body->SetVelocity({0, 0, 100});
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.3f;
        auto* bomb = go->AddComponent<SimBomb>();
        bomb->damage = 2000.0f;
        bomb->damageRadius = 10.0f;
        bomb->isIgnoreWater = true;
        auto* fuse = go->AddComponent<SimBombRaycastFuse>();
        fuse->simBomb = bomb;
        auto* torpedo = go->AddComponent<SimTorpedo>();
        torpedo->simBomb = bomb;
        go->SetActive(true);
        go->BroadcastMessage("Fire");
        bomb->ArmWarHead();  // as the store's own arming would: the torpedo holds it disarmed in the air
        return torpedo;
    }
};

TEST_F(TorpedoTest, InTheAirTheWarheadIsHeldDisarmed) {
    GameObject* deck = Target("Deck", {0, 15, 60}, {20, 2, 40}, {}, 0, "Metal");
    engine::Ref<SimTorpedo> torpedo = Drop();
    // One second of free fall takes about 4.9 m off the 20 m, so the checks run while the torpedo
    // is still above the water.
    Seconds(1.0f);
    EXPECT_TRUE(torpedo) << "it hit the ship's deck before the water";
    EXPECT_TRUE(deck->GetComponent<DamageProbe>()->entries.empty());
}

TEST_F(TorpedoTest, InTheWaterItRunsLevelTowardItsSpeedAndArmsAfterASecond) {
    engine::Ref<SimTorpedo> torpedo = Drop({0, 1, 0});
    // A fall of 1 m takes about 0.45 s, so here it has been in the water for a fraction of a
    // second, too short to arm.
    Seconds(0.6f);
    ASSERT_TRUE(torpedo);
    ASSERT_TRUE(torpedo->submerged());
    EXPECT_FALSE(torpedo->simBomb->isArmed);
    // Speed and step count are read together, so that the formula below covers exactly the steps
    // taken in between.
    const float before = torpedo->forwardSpeed_ms;
    const auto steps = world.fixedStepCount();
    Seconds(0.5f);
    // Each physics step takes the step time's fraction of the way to 22 m/s.
    const int k = static_cast<int>(world.fixedStepCount() - steps);
    // Each step leaves 0.98 of the gap to 22 m/s: over 25 steps a gap of 78 would shrink to about
    // 47.
    EXPECT_NEAR(torpedo->forwardSpeed_ms, 22.0f + (before - 22.0f) * std::pow(0.98f, static_cast<float>(k)), 0.01f);
    Seconds(1.0f);
    EXPECT_TRUE(torpedo->simBomb->isArmed);
    EXPECT_NEAR(torpedo->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(torpedo->transform()->eulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(TorpedoTest, ItGoesAfterItsRunTime) {
    engine::Ref<SimTorpedo> torpedo = Drop({0, 1, 0});
    Seconds(0.6f);
    ASSERT_TRUE(torpedo && torpedo->submerged());
    // The two waits bracket the end of the run: still there about 99 s after entering the water,
    // gone by about 101 s.
    Seconds(99.0f);
    EXPECT_TRUE(torpedo);
    Seconds(1.5f);
    EXPECT_FALSE(torpedo);
}

}  // namespace
}  // namespace sortie::weaponstest
