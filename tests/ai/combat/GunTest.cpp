// The AI's gun employment: range and cone scaled by skill, burst length by the quality of the solution, pauses
// between bursts, and the bullet speed handed to the tactics' lead point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/ai/combat/AIDogfightGun.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimMachineGun.h"
#include "tests/ai/combat/DogfightFixture.h"

namespace sortie::test {
namespace {

// Gives the fixture's aircraft a one-barrel gun and puts an AIDogfightGun beside the tactics, so
// that a test calls the gun directly and reads the results from gun, tactics and gunStation.
class GunTest : public DogfightFixture {
protected:
    void SetUp() override {
        DogfightFixture::SetUp();
        GameObject* round = world.CreateAsset("Round");
        round->AddComponent<SimBullet>()->bulletSpeed = 860.0f;
        // The station stays inactive until its rounds, its barrel and the gun's references are
        // set, so that SetActive starts it complete.
        GameObject* station = Make("Gun", aircraft, false);
        gunStation = station->AddComponent<MultipleGunShootManager>();
        gunStation->fullLoad = gunStation->count = 150;
        GameObject* barrel = Make("Barrel", station);
        barrel->AddComponent<SimMachineGun>()->goBullet = round;
        gunStation->Weapons.emplace_back(barrel);
        gun = tactics->gameObject()->AddComponent<AIDogfightGun>();
        gun->dogfightTactics = tactics;
        gun->cannonGunManager = gunStation;
        station->SetActive(true);
        Step();
    }

    // The lead point `angle` degrees right of the nose at `distance`.
    Vector3 Lead(float angle, float distance) const {
        // The offset is in world axes, so the angle is measured from the nose only while the
        // aircraft faces +z. For 30 degrees and 100 m it is (50, 0, 86.6).
        const float a = angle * 3.14159265f / 180.0f;
        return body->position() + Vector3(std::sin(a), 0.0f, std::cos(a)) * distance;
    }

    MultipleGunShootManager* gunStation = nullptr;
    AIDogfightGun* gun = nullptr;
};

TEST_F(GunTest, TheRoundsSpeedBecomesTheTacticsProjectileSpeed) {
    EXPECT_FLOAT_EQ(gun->bulletSpeed, 860.0f);
    EXPECT_FLOAT_EQ(tactics->projectileSpeed, 860.0f);
    EXPECT_EQ(gun->gunTransform.get(), gunStation->Weapons.front()->transform());
}

// The limits are 800 m and 10 degrees times the skill, so 400 m and 5 degrees at 0.5; the cases
// lie just inside and just outside them.
TEST_F(GunTest, RangeAndConeScaleWithSkill) {
    struct Case {
        float skill, angle, distance;
        bool inRange, inCone;
    } cases[] = {
        {1.0f, 9.9f, 799.0f, true, true}, {1.0f, 10.1f, 799.0f, true, false}, {1.0f, 1.0f, 801.0f, false, false},
        {0.5f, 4.9f, 399.0f, true, true}, {0.5f, 5.1f, 399.0f, true, false},  {0.5f, 1.0f, 401.0f, false, false},
    };
    for (const Case& c : cases) {
        tactics->skillFactor = c.skill;
        // Update_GunFiring writes these fields, so each case resets them or it would see the
        // result of the one before.
        tactics->firing_distance = 300.0f;
        tactics->inFiringGunPosition = false;
        gun->inFiringPosition = false;
        gun->Update_GunFiring(*body, Lead(c.angle, c.distance), c.distance, kFrame);
        // Range alone raises firing_distance: 10.1 degrees at 799 m still gives 800. The cone
        // flags need both, so 1 degree at 801 m leaves them false.
        EXPECT_FLOAT_EQ(tactics->firing_distance, c.inRange ? std::max(300.0f, 800.0f * c.skill) : 300.0f)
            << c.skill << " " << c.distance;
        EXPECT_EQ(gun->inFiringPosition, c.inCone) << c.skill << " " << c.angle;
        EXPECT_EQ(tactics->inFiringGunPosition, c.inCone) << c.skill << " " << c.angle;
    }
}

TEST_F(GunTest, ABetterSolutionGivesALongerBurst) {
    struct Case {
        float angle, shortest, longest;
    } cases[] = {{0.5f, 2.0f, 6.0f}, {4.0f, 0.25f, 0.75f}, {0.0f, 1.0f, 3.0f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i) {
            gun->headingAngleLead = c.angle;
            gun->ResetGun();
            EXPECT_GE(gun->gunFiringTimer, c.shortest) << c.angle;
            EXPECT_LE(gun->gunFiringTimer, c.longest) << c.angle;
        }
    }
}

TEST_F(GunTest, BurstsFireInTheConeAndPauseOneToFiveSeconds) {
    engine::Random::InitState(3);
    tactics->skillFactor = 1.0f;
    gun->headingAngleLead = 2.0f;
    gun->ResetGun();  // a burst of 0.5..1.5 s
    const float burst = gun->gunFiringTimer;
    float firing = 0.0f, pause = 0.0f, t = 0.0f;
    int bursts = 0;
    bool was = false;
    const int rounds = gunStation->count;
    // The longest burst (1.5 s) and the longest pause (5 s) together take 6.5 s, which leaves room
    // for a second burst.
    while (t < 12.0f) {
        gun->Update_GunFiring(*body, Lead(2.0f, 500.0f), 500.0f, kFrame);
        Step();
        t += kFrame;
        const bool now = tactics->isFiringGun;
        if (now && !was) ++bursts;
        // Only the first burst and the gap after it are timed: bursts is 0 before it, and the
        // second burst makes it 2, which stops both sums.
        if (bursts == 1 && now) firing += kFrame;
        if (bursts == 1 && !now) pause += kFrame;
        was = now;
    }
    EXPECT_NEAR(firing, burst, 2 * kFrame);
    EXPECT_GE(bursts, 2);
    EXPECT_LT(gunStation->count, rounds);
    // The pause after the first burst until the second began.
    EXPECT_GE(pause, 1.0f - 2 * kFrame);
    EXPECT_LE(pause, 5.0f + 2 * kFrame);
}

}  // namespace
}  // namespace sortie::test
