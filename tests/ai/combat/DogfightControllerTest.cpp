// The dogfight controller: its steering law, the load limits it sets, the emergencies in their order, the dodge
// point, and the collision course that breaks away to the right.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/ai/combat/DogfightFixture.h"
#include "tests/ai/combat/FlatGround.h"

namespace sortie::test {
namespace {

using DogfightControllerTest = DogfightFixture;

TEST_F(DogfightControllerTest, SteeringLawTurnsAPointIntoCommands) {
    struct Case {
        const char* what;
        Vector3 point;  // in the aircraft's frame: level at the origin, heading north
        bool boost;
        Vector3 command;  // pitch, yaw, roll
    };
    const Case cases[] = {
        // k = 4 / 3000: roll -k x 100, yaw 5 k x 100.
        {"3000 m ahead, 100 m right", {100, 0, 3000}, false, {0, 0.6667f, -0.1333f}},
        // Boost: k = 0.0075, so roll -0.75 and yaw 3.75, clamped.
        {"the same with boost", {100, 0, 3000}, true, {0, 1, -0.75f}},
        {"3000 m ahead, 10 m up", {0, 10, 3000}, false, {-0.2667f, 0, 0}},
        {"3000 m ahead, 100 m up: a full pull", {0, 100, 3000}, false, {-1, 0, 0}},
        {"left and low", {-30, -20, 2000}, false, {0.8f, -0.3f, 0.06f}},
        // Beyond 5000 m and within 0.1 degrees of the nose: wings level, no yaw.
        {"6000 m dead ahead, 5 m right", {5, 0, 6000}, false, {0, 0, 0}},
        {"4000 m ahead, 5 m right", {5, 0, 4000}, false, {0, 0.025f, -0.005f}},
        // Straight below: the forward distance is zero; the gain is floored instead of dividing by it.
        {"straight below", {0, -1000, 0}, false, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dogfight->lastInput = Vector3::zero();
        const Vector3 world = body->position() + c.point;
        const Vector3 command = dogfight->CalculateSteering(0.02f, world, aircraft->transform(), c.boost);
        EXPECT_TRUE(engine::test::VectorNear(command, c.command, 1e-3f));
    }
}

TEST_F(DogfightControllerTest, FarOnTheNoseTheWingsAreLevelled) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250), Quaternion::Euler(0, 0, 10));  // rolled 10 degrees left
    const Vector3 ahead = body->position() + aircraft->transform()->forward() * 6000.0f;
    const Vector3 command = dogfight->CalculateSteering(0.02f, ahead, aircraft->transform(), false);
    EXPECT_TRUE(engine::test::VectorNear(command, Vector3(0, 0, -0.02f), 1e-4f));
}

TEST_F(DogfightControllerTest, GunFireMultipliesPitchAndYawButNotRoll) {
    tactics->isFiringGun = true;
    const Vector3 point = body->position() + Vector3(2, 1, 3000);
    const Vector3 command = dogfight->CalculateSteering(0.02f, point, aircraft->transform(), false);
    const float k = 4.0f / 3000.0f;
    EXPECT_NEAR(command.x, -20.0f * k * 1.0f * 10.0f, 1e-4f);
    EXPECT_NEAR(command.y, 5.0f * k * 2.0f * 50.0f, 1e-4f);
    EXPECT_NEAR(command.z, -k * 2.0f, 1e-5f);
    EXPECT_TRUE(dogfight->sprayGun);
    // The spray lasts a second after it began, though the gun stops at once.
    tactics->isFiringGun = false;
    Step(55);
    EXPECT_TRUE(dogfight->sprayGun);
    Step(10);
    EXPECT_FALSE(dogfight->sprayGun);
}

TEST_F(DogfightControllerTest, UnderNegativeGTheRollGoesToFullDeflection) {
    dogfight->GLoad = -1.5f;
    struct Case {
        Vector3 point;
        float roll;
    };
    for (const Case& c : {Case{{100, 0, 3000}, -1.0f}, Case{{-100, 0, 3000}, 1.0f}, Case{{0, 0, 3000}, -1.0f}}) {
        SCOPED_TRACE(engine::test::Show(c.point));
        dogfight->lastInput = Vector3::zero();
        EXPECT_EQ(dogfight->CalculateSteering(0.02f, body->position() + c.point, aircraft->transform(), false).z,
                  c.roll);
    }
}

TEST_F(DogfightControllerTest, TheSlewLimitActsOnTheLengthOfTheCommand) {
    dogfight->steeringSpeed = 2.0f;
    // A full pull and yaw at once: 0.1 s moves the command 0.2 along the diagonal.
    const Vector3 command =
        dogfight->CalculateSteering(0.1f, body->position() + Vector3(1000, 1000, 2000), aircraft->transform(), false);
    EXPECT_NEAR(command.magnitude(), 0.2f, 1e-5f);
    EXPECT_NEAR(command.x, -command.y, 1e-5f);
}

TEST_F(DogfightControllerTest, EachEnableWritesTheLoadLimitsFromAUsableSkill) {
    struct Case {
        float skill;
        float usable;
    };
    const Case cases[] = {{1.0f, 1.0f},
                          {0.5f, 0.5f},
                          {0.1f, 0.1f},
                          // A training slider at 0 would zero the limits and divide by zero.
                          {0.0f, 0.25f},
                          {-1.0f, 0.25f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.25f},
                          {2.0f, 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        dogfight->gameObject()->SetActive(false);
        plane->gLimit = plane->gLimitPitch = 99.0f;
        dogfight->skillFactor = c.skill;
        dogfight->gameObject()->SetActive(true);
        EXPECT_EQ(dogfight->skillFactor, c.usable);
        // The pull limit is the larger: 8 g and 4 g at full skill.
        EXPECT_NEAR(plane->gLimitPitch, 8.0f * c.usable, 1e-5f);
        EXPECT_NEAR(plane->gLimit, 4.0f * c.usable, 1e-5f);
    }
}

TEST_F(DogfightControllerTest, TheDodgeChoiceIsRedrawnEveryFourSecondsAndNamesADodgeTactic) {
    struct Case {
        int choice;
        Tactic tactic;
    };
    const Case cases[] = {{0, Tactic::Disengage},  {1, Tactic::BreakTurnLeft}, {2, Tactic::BreakTurnRight},
                          {3, Tactic::BarrelRoll}, {4, Tactic::Jink},          {5, Tactic::Disengage}};
    for (const Case& c : cases) {
        dogfight->targetDodgeTactic = c.choice;
        EXPECT_EQ(dogfight->GetSelectedDodgeTactic(), c.tactic) << c.choice;
    }
    // Each enable draws one at once.
    dogfight->gameObject()->SetActive(false);
    dogfight->targetDodgeTactic = 0;
    dogfight->gameObject()->SetActive(true);
    Step(2);
    EXPECT_GE(dogfight->targetDodgeTactic, 1);
    EXPECT_LE(dogfight->targetDodgeTactic, 4);
    EXPECT_TRUE(dogfight->IsInvoking("ChangeDodgeTactic"));
    dogfight->gameObject()->SetActive(false);
    EXPECT_FALSE(dogfight->IsInvoking("ChangeDodgeTactic"));
}

TEST_F(DogfightControllerTest, ThrottleKeepsTheSpeedBand) {
    struct Case {
        float speed, throttle;
        bool airbrake;
    };
    for (const Case& c : {Case{150, 1, false}, Case{250, 0, false}, Case{350, 0, true}}) {
        SCOPED_TRACE(c.speed);
        plane->airbrakeDeployed = !c.airbrake;
        EXPECT_EQ(dogfight->CalculateThrottle(c.speed, 200.0f, 300.0f), c.throttle);
        EXPECT_EQ(plane->airbrakeDeployed, c.airbrake);
    }
}

TEST_F(DogfightControllerTest, ACollisionCourseBreaksRightAndSetsADodge) {
    // Closing at 400 m/s: within 3 s at full skill is 1200 m; at skill 0.5 the horizon is 12 s, 4800 m.
    struct Case {
        float skill, distance;
        bool dodge;
    };
    const Case cases[] = {{1.0f, 1190.0f, true}, {1.0f, 1210.0f, false}, {0.5f, 4790.0f, true}, {0.5f, 4810.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " at " << c.distance);
        dogfight->skillFactor = c.skill;
        dogfight->targetDodgeTactic = 2;
        tactics->tactic = Tactic::PurePursuit;
        Own(Vector3(0, kHeight, 0), Vector3(0, 0, 200));
        Target(Vector3(0, kHeight, c.distance), Vector3(0, 0, -200), Quaternion::Euler(0, 180, 0));
        const Vector3 held(0.3f, -0.2f, 0.1f);
        plane->controlInput = held;
        dogfight->Update();
        EXPECT_EQ(dogfight->dodging, c.dodge);
        if (c.dodge) {
            // Head-on, both break to their own right and so apart: roll right (negative) and yaw right.
            EXPECT_LT(plane->controlInput.z, 0.0f);
            EXPECT_GT(plane->controlInput.y, 0.0f);
            EXPECT_EQ(tactics->tactic, Tactic::BreakTurnRight);
        } else {
            EXPECT_NE(plane->controlInput, held);
        }
    }
}

TEST_F(DogfightControllerTest, ATargetWithoutABodyIsFlownAtDirectly) {
    GameObject* point = Make("Emitter");
    point->transform()->SetPosition(Vector3(100, kHeight, 3000));
    dogfight->target = point->transform();
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250));
    plane->throttleInput = 0.4f;
    tactics->tactic = Tactic::EnergyFight;
    dogfight->Update();
    EXPECT_FALSE(dogfight->_targetRig);
    EXPECT_TRUE(engine::test::VectorNear(plane->controlInput, Vector3(0, 0.6667f, -0.1333f), 1e-3f));
    EXPECT_EQ(plane->throttleInput, 0.4f);  // the throttle is not changed
}

TEST_F(DogfightControllerTest, WithoutATargetOrWhenDownTheControllerDoesNothing) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250));
    dogfight->Update();
    EXPECT_EQ(plane->controlInput, Vector3::zero());
    Target(Vector3(0, kHeight, 3000), Vector3(0, 0, 250));
    plane->Dead = true;
    dogfight->Update();
    EXPECT_EQ(plane->controlInput, Vector3::zero());
}

TEST_F(DogfightControllerTest, TheDodgePointKeepsToTheSideChosenFirst) {
    // A missile 2000 m ahead, flying at the aircraft: candidates 2000 m above, below, right and left of it.
    GameObject* missile = Make("Missile");
    auto* m = missile->AddComponent<engine::Rigidbody>();
    m->useGravity = false;
    m->SetPosition(body->position() + Vector3(0, 0, 2000));
    m->SetRotation(Quaternion::Euler(0, 180, 0));
    dogfight->minMissileDodgeDistance = 1000.0f;
    dogfight->lastDodgePoint = body->position();
    // All four are equally far from the aircraft: the first, above, wins.
    const Vector3 above = m->position() + Vector3(0, 2000, 0);
    EXPECT_TRUE(engine::test::VectorNear(dogfight->GetMissileDodgePosition(0.02f, *m), above, 1e-2f));
    EXPECT_FLOAT_EQ(dogfight->dodgeTimer, 0.25f);
    // Nearer the right-hand candidate now: the side flips only then.
    dogfight->lastDodgePoint = m->position() + Vector3(1900, 300, 0);
    EXPECT_TRUE(engine::test::VectorNear(dogfight->GetMissileDodgePosition(0.02f, *m),
                                         m->position() + Vector3(2000, 0, 0), 1e-2f));
    // Until the re-plan the offsets keep their size; a close missile then gets the least distance.
    m->SetPosition(body->position() + Vector3(0, 0, 300));
    EXPECT_TRUE(engine::test::VectorNear(dogfight->GetMissileDodgePosition(0.02f, *m),
                                         m->position() + Vector3(2000, 0, 0), 1e-2f));
    EXPECT_TRUE(engine::test::VectorNear(dogfight->GetMissileDodgePosition(0.25f, *m),
                                         m->position() + Vector3(1000, 0, 0), 1e-2f));
}

TEST_F(DogfightControllerTest, AnIncomingMissileIsDodgedWithBoostFromWhereTheAircraftIs) {
    GameObject* missile = Make("Missile");
    auto* m = missile->AddComponent<engine::Rigidbody>();
    m->useGravity = false;
    m->SetPosition(body->position() + Vector3(0, 0, 2000));
    m->SetRotation(Quaternion::Euler(0, 180, 0));
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250));
    Target(Vector3(0, kHeight, 8000), Vector3(0, 0, 250));
    dogfight->lastDodgePoint = Vector3(-1e6f, 0, 0);  // left over from an earlier dodge
    dogfight->incomingMissile = m;
    dogfight->Update();
    EXPECT_TRUE(dogfight->dodging);
    EXPECT_TRUE(dogfight->emergency);
    // The new dodge planned from the aircraft's position: the point above the missile.
    EXPECT_TRUE(engine::test::VectorNear(dogfight->lastDodgePoint, m->position() + Vector3(0, 2000, 0), 1e-2f));
    EXPECT_LT(plane->controlInput.x, -0.99f);  // boosted pull toward it
    dogfight->incomingMissile = nullptr;
    dogfight->Update();
    EXPECT_FALSE(dogfight->dodging);
}

TEST_F(DogfightControllerTest, AnIncomingMissileSuspendsASpeedRecovery) {
    dogfight->recoverSpeedMin = 80.0f;
    dogfight->recoverSpeedMax = 120.0f;
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 60));
    Target(Vector3(0, kHeight, 8000), Vector3(0, 0, 250));
    dogfight->Update();
    EXPECT_TRUE(dogfight->isRecoveringSpeed);
    EXPECT_EQ(plane->throttleInput, 1.0f);
    EXPECT_GT(plane->controlInput.x, 0.99f);  // diving for the point below
    GameObject* missile = Make("Missile");
    auto* m = missile->AddComponent<engine::Rigidbody>();
    m->useGravity = false;
    m->SetPosition(body->position() + Vector3(0, 0, 2000));
    m->SetRotation(Quaternion::Euler(0, 180, 0));
    dogfight->incomingMissile = m;
    dogfight->Update();
    EXPECT_TRUE(dogfight->dodging);
    EXPECT_LT(plane->controlInput.x, -0.99f);  // pulling for the dodge point instead
    EXPECT_TRUE(dogfight->isRecoveringSpeed);  // taken up again once the missile is gone
    dogfight->incomingMissile = nullptr;
    dogfight->Update();
    EXPECT_FALSE(dogfight->dodging);
    EXPECT_GT(plane->controlInput.x, 0.99f);
}

// The terrain ray: flat ground at sea level under an aircraft diving at 20 degrees from 300 m.
class GroundAvoidanceTest : public DogfightFixture {
protected:
    void SetUp() override {
        DogfightFixture::SetUp();
        test::MakeFlatGround(Make("Ground"));
        dogfight->groundCollisionMask = 1 << 8;
        dogfight->groundCollisionDistance = 300.0f;
        dogfight->groundAvoidanceAngle = 10.0f;
        dogfight->groundAvoidanceMinSpeed = 150.0f;
        dogfight->groundAvoidanceMaxSpeed = 300.0f;
        const Quaternion dive = Quaternion::Euler(20, 0, 0);
        Own(Vector3(0, 300, 0), dive * Vector3(0, 0, 200), dive);
        Target(Vector3(3000, 300, 3000), Vector3(0, 0, 200));
        Step();
    }
};

TEST_F(GroundAvoidanceTest, TerrainAheadBeatsAMissileWithAFullPullAt45DegreesOfBank) {
    GameObject* missile = Make("Missile");
    auto* m = missile->AddComponent<engine::Rigidbody>();
    m->useGravity = false;
    m->SetPosition(Vector3(0, 300, 3000));
    dogfight->incomingMissile = m;
    const Quaternion dive = Quaternion::Euler(20, 0, 0);
    Own(Vector3(0, 300, 0), dive * Vector3(0, 0, 200), dive);
    dogfight->Update();
    EXPECT_TRUE(dogfight->emergency);
    EXPECT_FALSE(dogfight->dodging);
    // Full pull, no yaw, rolling right toward a 45-degree bank on the target's side.
    EXPECT_TRUE(engine::test::VectorNear(plane->controlInput, Vector3(-1, 0, -0.45f), 1e-3f));
    EXPECT_EQ(plane->throttleInput, 0.0f);
    EXPECT_FALSE(plane->airbrakeDeployed);
}

TEST_F(GroundAvoidanceTest, TheThrottleKeepsTheAvoidanceSpeedBand) {
    struct Case {
        float speed, throttle;
        bool airbrake;
    };
    for (const Case& c : {Case{120, 1, false}, Case{200, 0, false}, Case{320, 0, true}}) {
        SCOPED_TRACE(c.speed);
        const Quaternion dive = Quaternion::Euler(20, 0, 0);
        Own(Vector3(0, 300, 0), dive * Vector3(0, 0, c.speed), dive);
        dogfight->Update();
        EXPECT_TRUE(dogfight->emergency);
        EXPECT_EQ(plane->throttleInput, c.throttle);
        EXPECT_EQ(plane->airbrakeDeployed, c.airbrake);
    }
}

TEST_F(GroundAvoidanceTest, InvertedWithTheTargetBelowTheBankSideHoldsWhileRolling) {
    // The target lies below and a little to the right: the side must not flip as the wings roll through level.
    Target(Vector3(300, 0, 2000), Vector3(0, 0, 200));
    for (float bank : {175.0f, 180.0f, 185.0f}) {
        SCOPED_TRACE(bank);
        const Quaternion pose = Quaternion::Euler(20, 0, bank);
        Own(Vector3(0, 300, 0), pose * Vector3(0, 0, 200), pose);
        dogfight->lastInput = Vector3::zero();
        dogfight->Update();
        ASSERT_TRUE(dogfight->emergency);
        EXPECT_EQ(plane->controlInput.z, 1.0f);  // rolling left, the short way round to 45 degrees right
    }
}

TEST_F(GroundAvoidanceTest, ALevelAircraftHighEnoughSeesNoTerrain) {
    Own(Vector3(0, 2000, 0), Vector3(0, 0, 200));
    tactics->tactic = Tactic::EnergyFight;
    tactics->Testing = true;
    dogfight->Update();
    EXPECT_FALSE(dogfight->emergency);
}

}  // namespace
}  // namespace sortie::test
