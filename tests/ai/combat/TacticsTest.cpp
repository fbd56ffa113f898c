// The dogfight tactics: the selection rules, the manoeuvres' points and their scaling with skill, the timed
// barrel roll and jink, and the throttle of a close fight.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "game/foundation/UtilityFunctions.h"
#include "tests/ai/combat/DogfightFixture.h"

namespace sortie::test {
namespace {

using engine::Mathf;

class TacticsTest : public DogfightFixture {
protected:
    // The selection as the fight step would leave it: toTarget and the distance of the last step.
    Tactic Select() {
        tactics->toTarget = targetBody->position() - body->position();
        tactics->targetDistance = tactics->toTarget.magnitude();
        return tactics->SelectTactic(*target->transform(), targetBody, *body);
    }

    // One fight step flying `tactic`; the dogfight's forward speed as its frame would read it.
    void Fly(Tactic tactic, float dt = 0.02f) {
        tactics->tactic = tactic;
        dogfight->speed = plane->LocalVelocity.z;
        tactics->DogFightUpdate(*target->transform(), targetBody, *body, dt);
    }

    // Bearing `degrees` off the nose at `distance`, level.
    static Vector3 Off(float degrees, float distance) {
        return Vector3(std::sin(degrees * Mathf::Deg2Rad), 0.0f, std::cos(degrees * Mathf::Deg2Rad)) * distance;
    }
};

TEST_F(TacticsTest, TheFirstMatchingRuleChoosesTheManoeuvre) {
    struct Case {
        const char* what;
        Vector3 own, ownVelocity;
        Vector3 target, targetVelocity;
        float targetHeading;
        int dodgeChoice;
        Tactic tactic;
    };
    const float h = kHeight;
    const Case cases[] = {
        // 600 m behind, nose on this aircraft and closing, with more energy.
        {"behind, closing, more energy",
         {0, h, 0},
         {0, 0, 200},
         {0, h, -600},
         {0, 0, 300},
         0.0f,
         2,
         Tactic::BarrelRoll},
        // The same with less energy: the current dodge choice (this aircraft slides sideways, faster).
        {"behind, closing, less energy: choice 2",
         {0, h, 0},
         {300, 0, 0},
         {0, h, -600},
         {0, 0, 250},
         0.0f,
         2,
         Tactic::BreakTurnRight},
        {"behind, closing, less energy: choice 3",
         {0, h, 0},
         {300, 0, 0},
         {0, h, -600},
         {0, 0, 250},
         0.0f,
         3,
         Tactic::BarrelRoll},
        {"behind, closing, less energy: no choice yet",
         {0, h, 0},
         {300, 0, 0},
         {0, h, -600},
         {0, 0, 250},
         0.0f,
         0,
         Tactic::Disengage},
        {"behind, opening", {0, h, 0}, {0, 0, 300}, {0, h, -600}, {0, 0, 200}, 0.0f, 2, Tactic::LeadPursuit},
        // Inside the gun fight distance (1000 m): low, slow, or neither.
        {"900 m ahead at 800 m altitude",
         {0, 800, 0},
         {0, 0, 300},
         {0, 800, 900},
         {0, 0, 250},
         0.0f,
         2,
         Tactic::HighYoYo},
        {"900 m ahead at 3000 m, 200 m/s (energy 230)",
         {0, 3000, 0},
         {0, 0, 200},
         {0, 3000, 900},
         {0, 0, 200},
         0.0f,
         2,
         Tactic::FlatScissors},
        {"900 m ahead at 3000 m, 300 m/s",
         {0, 3000, 0},
         {0, 0, 300},
         {0, 3000, 900},
         {0, 0, 200},
         0.0f,
         2,
         Tactic::LeadPursuit},
        // Beyond it: slow, too high, off the nose and opening, or a plain pursuit.
        {"5 km ahead, 150 m/s at 5000 m (energy 200)",
         {0, h, 0},
         {0, 0, 150},
         {0, h, 5000},
         {0, 0, 150},
         0.0f,
         2,
         Tactic::LowYoYo},
        // Slow below the low limit: no dive, the pursuit goes on (a low yo-yo there flew fights into the ground).
        {"5 km ahead, 150 m/s at 800 m (energy 158)",
         {0, 800, 0},
         {0, 0, 150},
         {0, 800, 5000},
         {0, 0, 150},
         0.0f,
         2,
         Tactic::PurePursuit},
        {"5 km ahead, 250 m/s at 13000 m (energy 380)",
         {0, 13000, 0},
         {0, 0, 250},
         {0, 13000, 5000},
         {0, 0, 250},
         0.0f,
         2,
         Tactic::LowYoYo},
        {"5 km at 50 degrees, opening",
         {0, h, 0},
         {0, 0, 250},
         Vector3(0, h, 0) + Off(50, 5000),
         Off(50, 400),
         50.0f,
         2,
         Tactic::HighYoYo},
        {"5 km at 50 degrees, closing",
         {0, h, 0},
         {0, 0, 250},
         Vector3(0, h, 0) + Off(50, 5000),
         Off(50, -100),
         230.0f,
         2,
         Tactic::PurePursuit},
        {"5 km at 20 degrees, opening",
         {0, h, 0},
         {0, 0, 250},
         Vector3(0, h, 0) + Off(20, 5000),
         Off(20, 400),
         20.0f,
         2,
         Tactic::PurePursuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Own(c.own, c.ownVelocity);
        Target(c.target, c.targetVelocity, Quaternion::Euler(0, c.targetHeading, 0));
        dogfight->targetDodgeTactic = c.dodgeChoice;
        EXPECT_EQ(Select(), c.tactic);
    }
}

TEST_F(TacticsTest, ClosingSpeedIsNegativeWhileClosingUnlikeTheSharedHelper) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 300));
    Target(Vector3(0, kHeight, 2000), Vector3(0, 0, 200));
    Select();
    EXPECT_NEAR(tactics->closingSpeed, -100.0f, 1e-3f);
    EXPECT_NEAR(UtilityFunctions::ClosingSpeedCompute(body, targetBody), 100.0f, 1e-3f);
    EXPECT_NEAR(tactics->selfEnergy, 300.0f + 0.01f * kHeight, 1e-3f);
    EXPECT_NEAR(tactics->headingAngle, 0.0f, 1e-3f);
    EXPECT_NEAR(tactics->aspectAngle, 180.0f, 1e-3f);
}

TEST_F(TacticsTest, ManoeuvrePointsScaleWithSkill) {
    // Bodies at rest and a fast shot: the lead point is the target itself, 20 km ahead.
    tactics->projectileSpeed = 1e7f;
    Own(Vector3(0, kHeight, 0), Vector3::zero());
    Target(Vector3(0, kHeight, 20000), Vector3::zero());
    struct Case {
        Tactic tactic;
        float skill;
        float value;  // what the steering shows of the point
    };
    const Case cases[] = {
        // Forward distance to the point: 500 m (250 m at skill 0.5) short of the target.
        {Tactic::LagPursuit, 1.0f, 19500.0f},
        {Tactic::LagPursuit, 0.5f, 19750.0f},
        // Pitch command of a point 200 m (100 m) above or below: -20 s (4 / 20000) dy.
        {Tactic::HighYoYo, 1.0f, -0.8f},
        {Tactic::HighYoYo, 0.5f, -0.2f},
        {Tactic::LowYoYo, 0.5f, 0.2f},
        // Roll command of the boosted break turn: -s 0.0075 dx, the point 500 m (250 m) to the side.
        {Tactic::BreakTurnLeft, 0.5f, 0.9375f},
        {Tactic::BreakTurnRight, 0.5f, -0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.tactic) << " at skill " << c.skill);
        dogfight->skillFactor = c.skill;
        dogfight->lastInput = Vector3::zero();
        Fly(c.tactic);
        if (c.tactic == Tactic::LagPursuit)
            EXPECT_NEAR(dogfight->targetDistance, c.value, 0.5f);
        else if (c.tactic == Tactic::HighYoYo || c.tactic == Tactic::LowYoYo)
            EXPECT_NEAR(plane->controlInput.x, c.value, 1e-3f);
        else
            EXPECT_NEAR(plane->controlInput.z, c.value, 1e-3f);
    }
}

TEST_F(TacticsTest, FlatScissorsAndPursuitsSteerForTheirPoints) {
    tactics->projectileSpeed = 1e7f;
    Own(Vector3(0, kHeight, 0), Vector3::zero());
    Target(Vector3(100, kHeight + 300, 3000), Vector3::zero());
    // The scissors keep their own height: no pitch, only the sideways offset.
    Fly(Tactic::FlatScissors);
    EXPECT_NEAR(plane->controlInput.x, 0.0f, 1e-4f);
    EXPECT_NEAR(plane->controlInput.y, 0.6667f, 1e-3f);
    dogfight->lastInput = Vector3::zero();
    Fly(Tactic::PurePursuit);
    EXPECT_NEAR(plane->controlInput.x, -1.0f, 1e-4f);
    // The energy fight commands nothing.
    plane->controlInput = Vector3(0.1f, 0.2f, 0.3f);
    Fly(Tactic::EnergyFight);
    EXPECT_EQ(plane->controlInput, Vector3(0.1f, 0.2f, 0.3f));
}

TEST_F(TacticsTest, ABarrelRollRunsItsDurationThenGivesOneUpdateOfDisengage) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250));
    Target(Vector3(0, kHeight, -600), Vector3(0, 0, 300));
    dogfight->skillFactor = 0.8f;
    tactics->prevTactic = Tactic::Disengage;
    tactics->timer = 0.0f;
    const float dt = 1.0f / 32.0f;  // exact in binary, so that 160 steps are 5 s to the bit
    Fly(Tactic::BarrelRoll, dt);
    // Full pull with a roll of 0.35 x skill to one side.
    EXPECT_EQ(plane->controlInput.x, -1.0f);
    EXPECT_EQ(plane->controlInput.y, 0.0f);
    EXPECT_NEAR(std::abs(plane->controlInput.z), 0.28f, 1e-5f);
    EXPECT_FLOAT_EQ(tactics->timer, 5.0f);
    // While it runs nothing new is commanded.
    plane->controlInput = Vector3(0.5f, 0.5f, 0.5f);
    for (int i = 0; i < 159; ++i)
        Fly(Tactic::BarrelRoll, dt);
    EXPECT_EQ(plane->controlInput, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(tactics->tactic, Tactic::BarrelRoll);
    Fly(Tactic::BarrelRoll, dt);  // 5 s: the roll ends
    EXPECT_EQ(tactics->tactic, Tactic::Disengage);
    EXPECT_EQ(plane->controlInput, Vector3(0.5f, 0.5f, 0.5f));
    Fly(Tactic::BarrelRoll, dt);  // after the one disengage, a new roll
    EXPECT_EQ(plane->controlInput.x, -1.0f);
    EXPECT_FLOAT_EQ(tactics->timer, 5.0f);
}

TEST_F(TacticsTest, JinkLegsLastTwoToFiveSecondsTimesSkill) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250));
    Target(Vector3(0, kHeight, -600), Vector3(0, 0, 300));
    struct Case {
        float skill, shortest, longest;
    };
    for (const Case& c : {Case{1.0f, 2.0f, 5.0f}, Case{0.5f, 2.0f, 2.5f}, Case{0.4f, 2.0f, 2.0f}}) {
        SCOPED_TRACE(c.skill);
        dogfight->skillFactor = c.skill;
        for (int leg = 0; leg < 20; ++leg) {
            tactics->timer = 0.0f;
            Fly(Tactic::Jink, 0.0f);
            EXPECT_GE(tactics->timer, c.shortest);
            EXPECT_LE(tactics->timer, c.longest);
            // A leg heads mostly sideways: forward plus ten times the skill to one side.
            const float side = Vector3::Dot(tactics->direction, Vector3::right());
            EXPECT_NEAR(std::abs(side), 10.0f * c.skill, 1e-4f);
            EXPECT_NEAR(Vector3::Dot(tactics->direction, Vector3::forward()), 1.0f, 1e-4f);
        }
    }
}

TEST_F(TacticsTest, DisengageLevelsTheWings) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250), Quaternion::Euler(0, 0, -20));
    Target(Vector3(0, kHeight, 3000), Vector3(0, 0, 250));
    Fly(Tactic::Disengage);
    EXPECT_TRUE(engine::test::VectorNear(plane->controlInput, Vector3(0, 0, 0.2f), 1e-3f));
}

TEST_F(TacticsTest, CloseBehindATargetThatPointsAwayTheSpeedIsMatched) {
    struct Case {
        const char* what;
        float distance, ownSpeed;
        float throttle;
        bool airbrake;
    };
    // The target flies at 200 m/s; the close-in distance is 800 m at full skill.
    const Case cases[] = {{"30 m/s faster", 500.0f, 230.0f, 0.0f, true},
                          {"10 m/s slower", 500.0f, 190.0f, 0.0f, false},
                          {"30 m/s slower", 500.0f, 170.0f, 1.0f, false},
                          {"beyond 800 m", 900.0f, 230.0f, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Own(Vector3(0, kHeight, 0), Vector3(0, 0, c.ownSpeed));
        Target(Vector3(0, kHeight, c.distance), Vector3(0, 0, 200));
        plane->throttleInput = 0.5f;
        plane->airbrakeDeployed = false;
        Select();
        Fly(Tactic::EnergyFight);
        EXPECT_EQ(plane->throttleInput, c.throttle);
        EXPECT_EQ(plane->airbrakeDeployed, c.airbrake);
    }
}

TEST_F(TacticsTest, CloseInAgainstATargetThatFacesThisAircraftTheThrottleIsLeftAlone) {
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 230));
    Target(Vector3(0, kHeight, 500), Vector3(0, 0, -200), Quaternion::Euler(0, 180, 0));
    plane->throttleInput = 0.5f;
    Select();
    Fly(Tactic::EnergyFight);
    EXPECT_EQ(plane->throttleInput, 0.5f);
}

TEST_F(TacticsTest, WhileTestingTheSetTacticIsFlownThroughTheFight) {
    tactics->Testing = true;
    tactics->tactic = Tactic::LagPursuit;
    tactics->projectileSpeed = 1e7f;
    Own(Vector3(0, kHeight, 0), Vector3(0, 0, 250));
    Target(Vector3(0, kHeight, 3000), Vector3(0, 0, 250));
    for (int i = 0; i < 30; ++i) {
        dogfight->Update();
        EXPECT_EQ(tactics->tactic, Tactic::LagPursuit);
    }
    // The point 500 m behind the target.
    EXPECT_NEAR(dogfight->targetDistance, 2500.0f, 1.0f);
}

}  // namespace
}  // namespace sortie::test
