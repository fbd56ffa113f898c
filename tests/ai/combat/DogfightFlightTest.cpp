// Dogfights flown on the types' content, the target set on the dogfight controller directly: a chase onto a
// target flying its route, the same low over the ground, a speed recovery, and two fighters on each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/combat/AIDogfightTactics.h"
#include "tests/ai/flight/AIFlightFixture.h"

namespace sortie::test {
namespace {

class DogfightFlightTest : public AIFlightFixture {
protected:
    void SetUp() override {
        AIFlightFixture::SetUp();
        engine::Random::InitState(1);  // the dodge choices and jinks draw from it
    }

    // A target flying a 12 km square at `height`, starting north from the origin.
    AIAircraft RouteTarget(float height) {
        Group("Target", {Marker(Vector3(0, height, 12000), 230.0f), Marker(Vector3(12000, height, 12000), 230.0f),
                         Marker(Vector3(12000, height, 0), 230.0f), Marker(Vector3(0, height, 0), 230.0f)});
        AIAircraft t = Spawn("MIG29A", Vector3(0, height, 0), Quaternion::identity(), 230.0f);
        t.member->SetTeamID("Target");
        return t;
    }

    // Switches an aircraft from navigation to the fight against `target`.
    // The patrol is stopped: it would take the aircraft back to its route once the gun is empty.
    AIDogfight* Engage(const AIAircraft& a, const AIAircraft& target) {
        if (auto* patrol = a.root->GetComponent<AICombatAirPatrol>()) patrol->SetEnabled(false);
        a.nav->gameObject()->SetActive(false);
        auto* dogfight = a.root->GetComponentInChildren<AIDogfight>(true);
        EXPECT_NE(dogfight, nullptr);
        dogfight->target = target.root->transform();
        dogfight->gameObject()->SetActive(true);
        return dogfight;
    }

    static float Distance(const AIAircraft& a, const AIAircraft& b) {
        return Vector3::Distance(a.root->transform()->position(), b.root->transform()->position());
    }
};

TEST_F(DogfightFlightTest, AnF16CClosesOnAMiG29AFlyingItsRouteAndHoldsItOnTheNose) {
    AIAircraft target = RouteTarget(5000.0f);
    AIAircraft f16 = Spawn("F16C", Vector3(3000, 5000, -6000), Quaternion::identity(), 250.0f);
    AIDogfight* dogfight = Engage(f16, target);
    float closedAt = -1.0f, worstDistance = 0.0f, worstHeading = 0.0f;
    Fly(180.0f, [&](float t) {
        const float d = Distance(f16, target);
        if (closedAt < 0.0f && d < 1000.0f) closedAt = t;
        if (closedAt >= 0.0f && t > closedAt + 10.0f) {
            worstDistance = std::max(worstDistance, d);
            worstHeading = std::max(worstHeading, dogfight->dogfightTactics->headingAngle);
        }
    });
    ASSERT_GE(closedAt, 0.0f);
    EXPECT_LT(closedAt, 90.0f);
    EXPECT_LT(worstDistance, 1500.0f);
    EXPECT_LT(worstHeading, 25.0f);
}

// The dive at the low target, from three spawn speeds a fraction apart: where the pull-out bottoms hangs on the last
// bits of the chase (88-280 m over spawn speeds of 249.5-250.5 m/s), so each start must come out with room to spare.
class LowChaseTest : public DogfightFlightTest, public testing::WithParamInterface<float> {};

TEST_P(LowChaseTest, ChasingATargetLowOverTheGroundTheTerrainRayKeepsItClear) {
    Ground();
    AIAircraft target = RouteTarget(300.0f);
    AIAircraft f16 = Spawn("F16C", Vector3(2000, 2500, -5000), Quaternion::identity(), GetParam());
    AIDogfight* dogfight = Engage(f16, target);
    float lowest = 1e9f;
    bool avoided = false;
    Fly(180.0f, [&](float) {
        lowest = std::min(lowest, f16.Height());
        avoided = avoided || dogfight->emergency;
    });
    EXPECT_TRUE(avoided);  // the dive at the low target set the ray off
    RecordProperty("lowest_m", std::to_string(lowest));
    EXPECT_GT(lowest, 50.0f);
    EXPECT_LT(Distance(f16, target), 1500.0f);
}

INSTANTIATE_TEST_SUITE_P(SpawnSpeeds, LowChaseTest, testing::Values(249.5f, 250.0f, 250.5f));

TEST_F(DogfightFlightTest, ASlowFighterDivesAtFullThrottleUntilItHasItsRecoverySpeed) {
    AIAircraft target = Spawn("MIG29A", Vector3(0, 5000, 8000), Quaternion::identity(), 230.0f);
    target.nav->gameObject()->SetActive(false);
    AIAircraft f16 = Spawn("F16C", Vector3(0, 5000, 0), Quaternion::identity(), 60.0f);
    AIDogfight* dogfight = Engage(f16, target);
    dogfight->recoverSpeedMin = 80.0f;
    dogfight->recoverSpeedMax = 120.0f;
    float endedAt = -1.0f, speedAtEnd = 0.0f, lowestPitch = 0.0f;
    bool throttleHeld = true;
    Fly(15.0f, [&](float t) {
        if (endedAt >= 0.0f) return;
        if (!dogfight->isRecoveringSpeed) {
            endedAt = t;
            speedAtEnd = f16.plane->LocalVelocity.z;
            return;
        }
        throttleHeld = throttleHeld && f16.plane->throttleInput == 1.0f;
        lowestPitch = std::min(lowestPitch, f16.plane->pitchAngle);
    });
    ASSERT_GT(endedAt, 0.0f);
    EXPECT_GE(speedAtEnd, 120.0f);
    EXPECT_TRUE(throttleHeld);
    EXPECT_LT(lowestPitch, -20.0f);  // toward the point 1000 m below
}

TEST_F(DogfightFlightTest, TwoFightersOnEachOtherStayAirborneForThreeMinutes) {
    Ground();
    AIAircraft f16 = Spawn("F16C", Vector3(0, 5000, 0), Quaternion::identity(), 230.0f);
    AIAircraft mig = Spawn("MIG29A", Vector3(3000, 5000, 10000), Quaternion::Euler(0, 180, 0), 230.0f);
    Engage(f16, mig);
    Engage(mig, f16);
    float lowest = 1e9f, slowest = 1e9f, fastest = 0.0f;
    bool finite = true;
    Fly(180.0f, [&](float) {
        for (const AIAircraft* x : {&f16, &mig}) {
            const Vector3 p = x->root->transform()->position();
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            lowest = std::min(lowest, x->Height());
            slowest = std::min(slowest, x->Speed());
            fastest = std::max(fastest, x->Speed());
        }
    });
    EXPECT_TRUE(finite);
    EXPECT_GT(lowest, 30.0f);
    EXPECT_GT(slowest, 80.0f);
    EXPECT_LT(fastest, 420.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie::test
