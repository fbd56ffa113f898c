// Every AI type's content flown on its own flight model: level cruise on the waypoint follower, and a full pull
// held by the load limiter.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/combat/AIDogfight.h"
#include "tests/ai/flight/AIFlightFixture.h"

namespace sortie::test {
namespace {

using PlaneFlightTest = AIFlightFixture;

TEST_F(PlaneFlightTest, EveryTypeHoldsLevelCruiseFor60Seconds) {
    constexpr float kHeight = 5000.0f, kSpeed = 230.0f;
    struct Flight {
        std::string type;
        AIAircraft a;
        float worstHeight = 0.0f, worstSpeed = 0.0f;
    };
    std::vector<Flight> flights;
    for (std::size_t i = 0; i < AITypes().size(); ++i) {
        // Each type on its own course 2 km from the next, toward a marker far ahead at the cruise height.
        const std::string& type = AITypes()[i];
        const float x = 2000.0f * static_cast<float>(i);
        AIWayPoint* ahead = Marker(Vector3(x, kHeight, 100000.0f), kSpeed, type + "_Ahead");
        Group(type + "_Group", {ahead});
        Flight f{type, Spawn(type, Vector3(x, kHeight, 0.0f), Quaternion::identity(), kSpeed)};
        ASSERT_NE(f.a.root, nullptr) << type;
        f.a.member->SetTeamID(type + "_Group");
        flights.push_back(f);
    }
    Fly(60.0f, [&](float) {
        for (Flight& f : flights) {
            f.worstHeight = std::max(f.worstHeight, std::abs(f.a.Height() - kHeight));
            f.worstSpeed = std::max(f.worstSpeed, std::abs(f.a.Speed() - kSpeed));
        }
    });
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.type);
        EXPECT_LE(f.worstHeight, 30.0f);
        EXPECT_LE(f.worstSpeed, 5.0f);
        // Level and steady: the kinematic load factor reads nothing.
        EXPECT_NEAR(f.a.plane->GetGLoad(), 0.0f, 0.02f);
        EXPECT_GT(f.a.plane->Throttle, 0.05f);
        EXPECT_LT(f.a.plane->Throttle, 0.95f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(PlaneFlightTest, EveryTypeReachesItsTopSpeedAtFullThrottle) {
    // Top speeds at low level (m/s) from the public figures; the F/A-18C's is estimated.
    const std::map<std::string, float> top = {{"F15C", 408.0f},   {"F16C", 408.0f},     {"F18C", 370.0f},
                                              {"MIG29A", 417.0f}, {"MIG23MLD", 389.0f}, {"MIG25PD", 333.0f}};
    std::vector<std::pair<std::string, AIAircraft>> flights;
    for (std::size_t i = 0; i < AITypes().size(); ++i) {
        // A marker far ahead asks for more speed than any type has, so the throttle stays full.
        const std::string& type = AITypes()[i];
        const float x = 2000.0f * static_cast<float>(i);
        Group(type + "_Group", {Marker(Vector3(x, 5000.0f, 500000.0f), 600.0f, type + "_Ahead")});
        flights.emplace_back(type, Spawn(type, Vector3(x, 5000.0f, 0.0f), Quaternion::identity(), 300.0f));
        ASSERT_NE(flights.back().second.root, nullptr) << type;
        flights.back().second.member->SetTeamID(type + "_Group");
    }
    Fly(150.0f);
    for (const auto& [type, a] : flights) {
        SCOPED_TRACE(type);
        EXPECT_NEAR(a.Speed(), top.at(type), 0.02f * top.at(type));
        // The follower holds an attitude, not a height: with the nose below the horizon at top speed it flies a
        // few tens of metres high.
        EXPECT_NEAR(a.Height(), 5000.0f, 50.0f);
    }
}

TEST_F(PlaneFlightTest, AFullPullAt250MetresASecondIsHeldAtThePullLimit) {
    // A split-S: rolled inverted at 250 m/s, then the stick fully back for 8 s with full throttle. Gravity adds to
    // the pull, so the wing can reach the limit; what keeps it there is the limiter.
    struct Pull {
        std::string type;
        AIAircraft a;
        float peak = -100.0f;
    };
    std::vector<Pull> pulls;
    for (std::size_t i = 0; i < AITypes().size(); ++i) {
        const std::string& type = AITypes()[i];
        Pull p{type, Spawn(type, Vector3(3000.0f * static_cast<float>(i), 8000.0f, 0.0f),
                           Quaternion::Euler(0.0f, 0.0f, 180.0f), 250.0f)};
        ASSERT_NE(p.a.root, nullptr) << type;
        p.a.nav->gameObject()->SetActive(false);  // the stick is the test's
        // The limits the dogfight sets at full skill are the content's own.
        const AIDogfight* dogfight = p.a.root->GetComponentInChildren<AIDogfight>(true);
        ASSERT_NE(dogfight, nullptr) << type;
        EXPECT_EQ(p.a.plane->gLimitPitch, dogfight->maxPositiveG) << type;
        EXPECT_EQ(p.a.plane->gLimit, dogfight->maxNegativeG) << type;
        pulls.push_back(p);
    }
    Fly(8.0f, [&](float) {
        for (Pull& p : pulls) {
            p.a.plane->SetControlInput(Vector3(-1.0f, 0.0f, 0.0f));
            p.a.plane->SetThrottleInput(1.0f);
            p.peak = std::max(p.peak, p.a.plane->GetGLoad());
        }
    });
    for (const Pull& p : pulls) {
        SCOPED_TRACE(p.type);
        const float limit = p.a.plane->gLimitPitch;
        EXPECT_LE(p.peak, limit + 0.3f);
        EXPECT_GE(p.peak, 0.9f * limit);
    }
}

}  // namespace
}  // namespace sortie::test
