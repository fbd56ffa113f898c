/*
 * Flies cannon rounds, flak shells and tank shells through a small simulated world and checks what
 * they hit, when they end and which messages their targets hear. The fixtures build on
 * WeaponsTest, whose Target gives an object a DamageProbe that records messages in the order they
 * arrive. A typical test places its targets, makes the projectile, steps the world for longer than
 * the flight takes and then reads the probes. Where a projectile should vanish, an engine::Ref
 * tells whether it still exists.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimBulletFlak.h"
#include "game/weapons/guns/SimBulletGravity.h"
#include "game/weapons/guns/SimBulletTank.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// Rounds fired by hand: the M61A1 round's content at 1 030 m/s from the origin along +z at 5 000 m, without
// gravity, so its path is the z axis.
class RoundTest : public WeaponsTest {
protected:
    // A round of the content (it moves itself and sweeps its path with a ray), or with bodied set one carried by a
    // rigid body with a trigger sphere, which the physics sweeps.
    GameObject* Fire(const std::string& prefab = "M61A1_Round", float speed = 1030.0f, int side = 1,
                     const Vector3& from = {0, 5000, 0}) {
        GameObject* round = world.CloneAsset(engine::Resources::Load(prefab));
        EXPECT_NE(round, nullptr) << log.Dump();
        round->transform()->SetPosition(from);
        // The two ways of flying exclude each other: with a body the speed goes to the Rigidbody
        // and Launch is not called; without one Launch sets the round moving and gets an empty
        // list of ignored colliders.
        if (bodied) {
            auto* body = round->AddComponent<engine::Rigidbody>();
            body->mass = 0.1f;
            body->useGravity = false;
            body->SetVelocity({0, 0, speed});
            auto* sphere = round->AddComponent<engine::SphereCollider>();
            sphere->isTrigger = true;
            sphere->radius = 0.1f;
        } else {
            round->GetComponent<SimBullet>()->useGravity = false;
            round->GetComponent<SimBullet>()->Launch({0, 0, speed}, {});
        }
        world.Adopt(round);
        round->BroadcastMessage("SetSide", side);
        return round;
    }
    bool bodied = false;
    // A plate square to the path and centred on it, with its thickness along z: at z = 600 and 0.2
    // m thick, its near face is at 599.9 m. The returned probe belongs to the plate and goes with
    // it.
    DamageProbe* Plate(const std::string& name, float z, int layer = 0, const std::string& tag = "Untagged",
                       float thickness = 0.2f) {
        GameObject* go = Target(name, {0, 5000, z}, {4, 4, thickness}, {}, layer);
        go->tag = tag;
        return go->GetComponent<DamageProbe>();
    }
};

TEST_F(RoundTest, AFastRoundMeetsAThinPlateBetweenTwoSteps) {
    // 20.6 m a step against a plate 0.2 m thick: only a sweep sees it, the ray's or the physics'.
    for (bool withBody : {false, true}) {
        bodied = withBody;
        DamageProbe* plate = Plate("Plate", 600.0f);
        // Held as a Ref because the round is destroyed during the flight, after 600 / 1030 = 0.58
        // s; a plain pointer could not be asked afterwards whether it still exists.
        engine::Ref<GameObject> round = Fire();
        Seconds(1.0f);
        EXPECT_FALSE(round) << "the round goes at its first contact";
        ASSERT_EQ(plate->Count("Damage"), 3) << withBody;  // the hit, then the splash up and down the plate's object
        EXPECT_FLOAT_EQ(plate->entries.front().damage, 7.0f);
        EXPECT_EQ(plate->entries.front().side, 1);
        // The next pass puts its plate in the same place, so this one has to go first or it would
        // share the hits.
        world.DestroyImmediate(plate->gameObject());
    }
}

TEST_F(RoundTest, ARoundWithoutABodyFallsAndMovesWithItsLaunchVelocity) {
    GameObject* round = world.CloneAsset(engine::Resources::Load("M61A1_Round"));
    round->transform()->SetPosition({0, 5000, 0});
    world.Adopt(round);
    round->GetComponent<SimBullet>()->Launch({0, 0, 1030}, {});
    const auto steps = world.fixedStepCount();
    Seconds(1.0f);
    // Time is counted in fixed steps of 0.02 s rather than taken as the 1 s asked for, since one
    // step more or less moves the round 20.6 m. After 50 steps t is 1 s, z is 1 030 m and the fall
    // is 4.9 m; adding up the fall step by step differs from the formula by about 0.1 m, which the
    // 0.2 m tolerance allows.
    const float t = static_cast<float>(world.fixedStepCount() - steps) * 0.02f;
    EXPECT_NEAR(round->transform()->position().z, 1030.0f * t, 1e-2f);
    EXPECT_NEAR(round->transform()->position().y, 5000.0f - 0.5f * 9.81f * t * t, 0.2f);
}

TEST_F(RoundTest, ContactRulesDecideWhatARoundHits) {
    for (bool withBody : {false, true}) {
        bodied = withBody;
        struct Case {
            const char* name;
            int layer;
            const char* tag;
            float damage;
            int side;
            int expected;  // "Damage" messages the plate hears
        };
        // Layer and tag go to the plate, damage and side to the round. Three messages are a direct
        // hit plus the splash sent up and down the plate's object, two are the splash alone, and
        // none means that the round did nothing to the plate. Both ways of flying must give the
        // same counts.
        for (const Case& c :
             {Case{"plain", 0, "Untagged", 7, 1, 3}, Case{"interface layer", 5, "Untagged", 7, 1, 0},
              Case{"propeller disc", 16, "Untagged", 7, 1, 0}, Case{"ignored layer", 17, "Untagged", 7, 1, 0},
              Case{"aim spot USA", 0, "aimSpotUSA", 7, 1, 0}, Case{"aim spot NVA", 0, "aimSpotNVA", 7, 1, 0},
              Case{"water: splash only", 4, "Untagged", 7, 1, 2}, Case{"terrain: splash only", 8, "Untagged", 7, 1, 2},
              Case{"no damage passes through", 0, "Untagged", 0, 1, 0},
              Case{"no side: a copy's round", 0, "Untagged", 7, -1, 0}}) {
            DamageProbe* plate = Plate(c.name, 300.0f, c.layer, c.tag);
            GameObject* round = Fire("M61A1_Round", 1030.0f, c.side);
            // Replaces the content's damage before the first step, so the whole flight uses the
            // case's value.
            round->GetComponent<SimBullet>()->damage = c.damage;
            Seconds(0.5f);
            EXPECT_EQ(plate->Count("Damage"), c.expected) << c.name << (withBody ? " (body)" : "");
            world.DestroyImmediate(plate->gameObject());
        }
    }
}

TEST_F(RoundTest, TriggersAndTheCarriersIgnoredCollidersDoNotStopARound) {
    // An ordinary solid box across the path, which would stop the round if its collider were not
    // in the list given to Launch below. Fire passes an empty list, so this test launches its
    // round by hand.
    GameObject* own = Target("Carrier", {0, 5000, 100}, {2, 2, 2});
    GameObject* heat = Make("NozzleHeat");
    heat->transform()->SetPosition({0, 5000, 200});
    auto* sphere = heat->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // The sphere is centred on the path, so the round flies through it from z = 191 to 209.
    sphere->radius = 9;
    heat->AddComponent<DamageProbe>();
    DamageProbe* behind = Plate("Behind", 400.0f);
    GameObject* round = world.CloneAsset(engine::Resources::Load("M61A1_Round"));
    round->transform()->SetPosition({0, 5000, 0});
    world.Adopt(round);
    round->GetComponent<SimBullet>()->useGravity = false;
    round->GetComponent<SimBullet>()->Launch({0, 0, 1030}, {own->GetComponent<engine::Collider>()});
    round->BroadcastMessage("SetSide", 1);
    Seconds(0.6f);
    EXPECT_TRUE(own->GetComponent<DamageProbe>()->entries.empty());
    EXPECT_TRUE(heat->GetComponent<DamageProbe>()->entries.empty());
    // Shows that the round really flew past both obstacles; without this check the two empty
    // probes would also fit a round that never moved. It needs 400 / 1030 = 0.39 s of the 0.6 s.
    EXPECT_EQ(behind->Count("Damage"), 3);
}

TEST_F(RoundTest, TheOwnerIsNamedBeforeTheDamage) {
    DamageProbe* plate = Plate("Plate", 300.0f);
    GameObject* round = Fire();
    round->BroadcastMessage("SetOwnerName", std::string("QF-16 DRONE"));
    Seconds(0.5f);
    // Fatal on failure, because the checks below index the first two entries.
    ASSERT_GE(plate->entries.size(), 2u);
    EXPECT_EQ(plate->entries[0].what, "Name");
    EXPECT_EQ(plate->entries[0].name, "QF-16 DRONE");
    EXPECT_EQ(plate->entries[1].what, "Damage");
}

TEST_F(RoundTest, ARoundThatMissesGoesAfterItsLifetime) {
    engine::Ref<GameObject> round = Fire();
    // With nothing in the way, the two waits bracket the lifetime: the round is still there after
    // 2.9 s and gone by 3.1 s.
    Seconds(2.9f);
    EXPECT_TRUE(round);
    Seconds(0.2f);
    EXPECT_FALSE(round);
}

TEST_F(RoundTest, TheExplosiveSplashReachesOnlyWhatTouchesTheHitObjectsOrigin) {
    // 7 points reach 7 / 240 m: a neighbour 1 m from the plate's centre is untouched.
    DamageProbe* plate = Plate("Plate", 300.0f);
    // A 1 m cube centred 1.5 m above the path has its lower face 1 m above it. The round passes
    // underneath, so only the splash could reach the cube, and 7 / 240 is about 0.03 m.
    GameObject* near = Target("Neighbour", {0, 5001.5f, 300.0f}, {1, 1, 1});
    Fire();
    Seconds(0.5f);
    EXPECT_EQ(plate->Count("Damage"), 3);
    EXPECT_TRUE(near->GetComponent<DamageProbe>()->entries.empty());
}

class FlakTest : public WeaponsTest {
protected:
    // The shell is built inactive and gets its timer once it is active. It has no body or
    // collider, so it hangs where it was put unless a test adds a body.
    SimBulletFlak* Shell(float timer, const Vector3& at = {0, 3000, 0}) {
        GameObject* go = Make("Flak", nullptr, false);
        go->transform()->SetPosition(at);
        auto* flak = go->AddComponent<SimBulletFlak>();
        go->SetActive(true);
        flak->SetTimer(timer);
        return flak;
    }
    // Steps until the shell's object is gone and returns the seconds that took, to within a step,
    // or -1 if it outlives the limit. The limit is counted at 60 steps a second: 12 s are 720
    // steps.
    double BurstTime(SimBulletFlak* flak, float limit = 12.0f) {
        engine::Ref<GameObject> go = flak->gameObject();
        const double start = world.time();
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            Step();
            if (!go) return world.time() - start;
        }
        return -1.0;
    }
};

TEST_F(FlakTest, TheFuseTimeIsHeldBetweenOneSecondAndTheMaximum) {
    struct Case {
        float timer;
        double expected;  // s, -1 never
    };
    // 0.2 s is raised to 1 s, 2.5 s is kept and 10 s is cut to 4 s, each within one and a half
    // steps.
    for (const Case& c : {Case{0.2f, 1.0}, Case{2.5f, 2.5}, Case{10.0f, 4.0}}) {
        EXPECT_NEAR(BurstTime(Shell(c.timer)), c.expected, 1.5 / 60.0) << c.timer;
    }
}

TEST_F(FlakTest, ByHeightAShellBurstsAtItsTargetHeightAndNeverBelowOneHundredMetres) {
    for (float target : {100.0f, 3000.0f}) {
        // The 1 s timer lies inside the 3 s limit on purpose: a shell that still burst by time
        // would not return -1 for the 100 m target.
        SimBulletFlak* flak = Shell(1.0f, {0, 2900, 0});
        flak->useTargetASL = true;
        flak->targetASL = target;
        auto* body = flak->gameObject()->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // Climbing at 200 m/s from 2 900 m, the shell passes 3 000 m after 0.5 s. The 100 m target
        // is already below it at the start and must not set it off.
        body->SetVelocity({0, 200, 0});
        const double at = BurstTime(flak, 3.0f);
        if (target <= 100.0f)
            EXPECT_LT(at, 0.0) << "never by itself";
        else
            EXPECT_NEAR(at, 0.5, 2.5 / 60.0);
    }
}

TEST_F(FlakTest, OnlyTheMasterDealsTheBurstFallingOnePointAMetre) {
    // Without a room the client is no master of anything; in an offline room it is.
    engine::NetClient::Install(world);
    GameObject* centre = Target("Centre", {0, 3000, 0}, {1, 1, 1});
    GameObject* fifty = Target("Fifty", {0, 3000, 50}, {1, 1, 1});
    Shell(1.0f);
    // The first shell has to burst before the room opens, or it would deal damage as well and
    // spoil the exact counts below.
    Seconds(1.5f);
    EXPECT_TRUE(centre->GetComponent<DamageProbe>()->entries.empty());
    OfflineRoom();
    Shell(1.0f);
    Seconds(1.5f);
    // Up and down the hit object, which is the root here: twice each.
    EXPECT_EQ(centre->GetComponent<DamageProbe>()->Damages(), (std::vector<float>{300, 300}));
    const auto at50 = fifty->GetComponent<DamageProbe>()->Damages();
    ASSERT_EQ(at50.size(), 2u);
    // 300 points less one for each of the 50 m to the target's centre; measured to the near face
    // at 49.5 m it would be 250.5.
    EXPECT_NEAR(at50[0], 250.0f, 1e-3f);
}

TEST(TankShell, SlowsToAThirdInOneHundredSteps) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Shell", nullptr, false);
    auto* shell = go->AddComponent<SimBulletTank>();
    shell->bulletSpeed = 1000.0f;
    go->SetActive(true);
    for (int i = 0; i < 100; ++i)
        world.Step(0.02f);
    // Each step keeps 99 % of the speed, and 0.99 to the power of 100 is 0.366.
    EXPECT_NEAR(shell->bulletSpeed / 1000.0f, 0.366f, 0.002f);
    // The distance flown is the sum of the speeds times the step.
    const float expected = 1000.0f * 0.02f * (1.0f - std::pow(0.99f, 100.0f)) / 0.01f;
    EXPECT_NEAR(go->transform()->position().z, expected, 1.0f);
}

class TankShellTest : public WeaponsTest {
protected:
    // A shell at 2 m height flying along +z. At 200 m/s it covers 4 m in 0.02 s, far more than the
    // 0.1 m of armour in its way. The fields are set while the object is inactive, so it wakes
    // with them.
    SimBulletTank* Shell(bool explosive) {
        GameObject* go = Make("Shell", nullptr, false);
        go->transform()->SetPosition({0, 2, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.06f;
        auto* shell = go->AddComponent<SimBulletTank>();
        shell->bulletSpeed = 200.0f;
        shell->isExplosive = explosive;
        shell->damage = 400.0f;
        go->SetActive(true);
        return shell;
    }
};

TEST_F(TankShellTest, ArmourStopsAShellUntilItReachesWhatLiesBehind) {
    // Layer 9 is what marks the plate as armour here; the hull 2 m further on keeps the default
    // layer. The armour's probe must stay empty while the hull takes the full 400 once.
    GameObject* armour = Target("Glacis", {0, 2, 20}, {3, 3, 0.1f}, {}, 9);
    GameObject* hull = Target("Hull", {0, 2, 22}, {3, 3, 2});
    Shell(false);
    Seconds(1.0f);
    EXPECT_TRUE(armour->GetComponent<DamageProbe>()->entries.empty());
    EXPECT_EQ(hull->GetComponent<DamageProbe>()->Damages(), std::vector<float>{400});
    EXPECT_TRUE(log.Contains("Penetrated Hit Damage: Hull"));
}

TEST_F(TankShellTest, AnExplosiveShellDamagesTheArmourItself) {
    GameObject* armour = Target("Glacis", {0, 2, 20}, {3, 3, 0.1f}, {}, 9);
    Shell(true);
    Seconds(1.0f);
    EXPECT_EQ(armour->GetComponent<DamageProbe>()->Damages(), std::vector<float>{400});
}

TEST_F(RoundTest, AGravityRoundIsLaunchedAtItsStartSpeedAndHitsWaterToo) {
    GameObject* go = Make("Shot", nullptr, false);
    go->transform()->SetPosition({0, 5000, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.05f;
    auto* shot = go->AddComponent<SimBulletGravity>();
    shot->bulletSpeed = 800.0f;
    go->SetActive(true);
    shot->SetStartSpeed(200.0f);
    // The start speed adds to the bullet's own: 200 + 800 = 1 000 m/s, already on the body before
    // any step.
    EXPECT_TRUE(engine::test::VectorNear(body->velocity(), {0, 0, 1000}, 1e-3f));
    DamageProbe* water = Plate("Sea", 500.0f, 4);
    Seconds(1.0f);
    // One direct hit of 7, where the cannon round leaves water with the two splash messages only.
    EXPECT_EQ(water->Damages(), std::vector<float>{7});
}

}  // namespace
}  // namespace sortie::weaponstest
