// The waypoint follower: the speed law, the three steering regimes, the route index and the attitude helpers on a
// bare aircraft; then a square route flown on the F-16C's content.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/flight/Plane.h"
#include "tests/ai/flight/AIFlightFixture.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// A bare aircraft: a body that does not move by itself, its flight model and a follower on a child object.
class WaypointTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        Make("SeaLevel")->tag = "SeaLevel";
        GameObject* root = Make("AI");
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        plane = root->AddComponent<Plane>();
        nav = Make("Navigation", root)->AddComponent<AIFollowWaypoint>();
        nav->steeringSpeed = 1e6f;  // the regimes' commands without the slew limit
    }

    void Pose(const Vector3& euler) { body->SetRotation(Quaternion::Euler(euler)); }

    AIWayPoint* Marker(const Vector3& at, float speed = 200.0f) {
        GameObject* go = Make("Marker");
        go->transform()->SetPosition(at);
        auto* m = go->AddComponent<AIWayPoint>();
        m->targetSpeed = speed;
        return m;
    }

    engine::Rigidbody* body = nullptr;
    Plane* plane = nullptr;
    AIFollowWaypoint* nav = nullptr;
};

TEST_F(WaypointTest, FindsItsPlaneAmongItsParents) {
    EXPECT_EQ(nav->plane.get(), plane);
}

TEST_F(WaypointTest, HoldsTheMarkerSpeedWithThrottleAndAirbrake) {
    nav->waypoints = {Marker(Vector3(0, 0, 50000), 200.0f)};
    struct Step {
        float speed;
        float throttle;
        bool airbrake;
    };
    // In order: the airbrake comes on more than 25 m/s above the marker speed and stays on until below it.
    const Step steps[] = {{190.0f, 1.0f, false}, {197.5f, 0.5f, false}, {200.0f, 0.0f, false},
                          {224.0f, 0.0f, false}, {226.0f, 0.0f, true},  {210.0f, 0.0f, true},
                          {200.0f, 0.0f, true},  {199.0f, 0.2f, false}, {224.0f, 0.0f, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.speed);
        plane->LocalVelocity = Vector3(0, 0, s.speed);
        nav->Update();
        EXPECT_NEAR(plane->throttleInput, s.throttle, 1e-4f);
        EXPECT_EQ(plane->airbrakeDeployed, s.airbrake);
    }
}

TEST_F(WaypointTest, SteersByTheRegimeTheBearingAndBankCallFor) {
    struct Case {
        const char* what;
        Vector3 euler;  // own attitude
        float bank;     // the flight model's bank angle
        Vector3 point;
        Vector3 command;  // pitch, yaw, roll
        float targetPitch, targetBank;
    };
    const float far = 5000.0f;
    const float s10 = std::sin(10.0f * Mathf::Deg2Rad), c10 = std::cos(10.0f * Mathf::Deg2Rad);
    const Case cases[] = {
        // 200 m x 0.075 = 15 degrees: a full pull toward the limit of maxPitch; 2 x 10 degrees of yaw, clamped.
        {"fine: 10 degrees right, 200 m up", {0, 0, 0}, 0.0f, {far * s10, 200, far * c10}, {-1, 1, 0}, -15.0f, 0.0f},
        {"fine: dead ahead, level", {0, 0, 0}, 0.0f, {0, 0, far}, {0, 0, 0}, 0.0f, 0.0f},
        // Full bank from 50 degrees of bearing: 30 degrees to the right, rolled toward at 0.01 per degree.
        {"turn: 90 degrees right", {0, 0, 0}, 0.0f, {far, 0, 0}, {0, 0, -0.3f}, 0.0f, -30.0f},
        {"turn: 90 degrees left", {0, 0, 0}, 0.0f, {-far, 0, 0}, {0, 0, 0.3f}, 0.0f, 30.0f},
        // Banked 20 degrees right already: coordinated rudder against the bank, the roll 10 degrees further.
        {"turn: banked right", {0, 0, -20}, -20.0f, {far, 0, 0}, {0, 1, -0.1f}, 0.0f, -30.0f},
        // Rolled 40 degrees left with the point abeam to the right: roll and pitch straight at it, no rudder.
        {"steep bank", {0, 0, 40}, 40.0f, {far, 0, 0}, {1, 0, -1}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pose(c.euler);
        plane->bankAngle = c.bank;
        nav->lastInput = Vector3::zero();
        nav->targetPitch = nav->targetBank = 0.0f;
        const Vector3 command = nav->CalculateSteering(1.0f, plane->transform(), c.point);
        EXPECT_TRUE(engine::test::VectorNear(command, c.command, 1e-3f));
        EXPECT_NEAR(nav->targetPitch, c.targetPitch, 1e-3f);
        EXPECT_NEAR(nav->targetBank, c.targetBank, 1e-3f);
    }
}

TEST_F(WaypointTest, UnderNegativeGTheRollGoesToFullDeflection) {
    Pose(Vector3(0, 0, 0));
    plane->LocalGForce = Vector3(0, -1.2f * Plane::kGravity, 0);
    EXPECT_EQ(nav->CalculateSteering(1.0f, plane->transform(), Vector3(5000, 0, 0)).z, -1.0f);
    EXPECT_EQ(nav->CalculateSteering(1.0f, plane->transform(), Vector3(-5000, 0, 0)).z, 1.0f);
}

TEST_F(WaypointTest, TheSlewLimitActsOnTheLengthOfTheCommand) {
    nav->steeringSpeed = 5.0f;
    Pose(Vector3(0, 0, 0));
    // A full pull, yaw and roll at once: 0.1 s moves the command 0.5 along the diagonal, not 0.5 per axis.
    const Vector3 first = nav->CalculateSteering(0.1f, plane->transform(), Vector3(900, 2000, 5000));
    EXPECT_NEAR(first.magnitude(), 0.5f, 1e-4f);
    EXPECT_LT(std::abs(first.x), 0.5f);
}

TEST_F(WaypointTest, TheRouteLoopsFromTheLastMarkerToTheFirst) {
    nav->waypoints = {Marker(Vector3(0, 0, 20000)), Marker(Vector3(20000, 0, 20000)), Marker(Vector3(500, 0, 0))};
    nav->currentWaypointIndex = 2;
    nav->Update();
    EXPECT_EQ(nav->currentWaypointIndex, 0);
    nav->Update();
    EXPECT_EQ(nav->currentWaypointIndex, 0);
    EXPECT_EQ(nav->targetWaypoint.get(), nav->waypoints[0]->transform());
}

TEST_F(WaypointTest, AnIndexFromOutsideTheRouteRestartsIt) {
    nav->waypoints = {Marker(Vector3(0, 0, 20000)), Marker(Vector3(20000, 0, 20000))};
    nav->currentWaypointIndex = 7;
    nav->Update();
    EXPECT_EQ(nav->currentWaypointIndex, 0);
    nav->currentWaypointIndex = -1;
    nav->Update();
    EXPECT_EQ(nav->currentWaypointIndex, 0);
}

TEST_F(WaypointTest, APointSetFromOutsideWithNoRouteIsFlownAtFullThrottle) {
    // The target is within the reach distance, which with no route would take the next index modulo zero.
    GameObject* point = Make("Point");
    point->transform()->SetPosition(Vector3(300, 100, 400));
    nav->followPresetWaypoints = false;
    nav->targetWaypoint = point->transform();
    plane->LocalVelocity = Vector3(0, 0, 250);
    nav->Update();
    EXPECT_EQ(nav->currentWaypointIndex, 0);
    EXPECT_EQ(plane->throttleInput, 1.0f);
    world.Step(world.fixedDeltaTime());
    EXPECT_NE(plane->controlInput, Vector3::zero());  // steering to it
}

TEST_F(WaypointTest, TheGroupRouteComesFromTheFormationManager) {
    AIFormationFollower* member = plane->gameObject()->AddComponent<AIFormationFollower>();
    nav->aIFormation = member;
    auto* manager = Make("Group")->AddComponent<AIFormationManager>();
    manager->AIWayPoints = {Marker(Vector3(0, 0, 30000), 180.0f)};
    member->formationManager = manager;
    nav->waypoints = {Marker(Vector3(0, 0, -30000), 300.0f)};
    nav->Update();
    ASSERT_EQ(nav->waypoints.size(), 1u);
    EXPECT_EQ(nav->waypoints[0], manager->AIWayPoints[0]);
    EXPECT_EQ(nav->targetSpeed, 180.0f);
}

TEST_F(WaypointTest, ADeadAircraftIsNotFlown) {
    nav->waypoints = {Marker(Vector3(0, 0, 20000))};
    plane->Dead = true;
    nav->Update();
    EXPECT_EQ(plane->throttleInput, 0.0f);
    EXPECT_FALSE(nav->targetWaypoint);
}

TEST_F(WaypointTest, AutoLevelLevelsTheWingsRollsUprightAndPullsFromASteepBank) {
    struct Case {
        const char* what;
        Vector3 euler;
        float pitchAngle, bankAngle;
        Vector3 command;
    };
    const Case cases[] = {
        {"level", {0, 0, 0}, 0.0f, 0.0f, {0, 0, 0}},
        {"nose 4 degrees low", {4, 0, 0}, -4.0f, 0.0f, {-1, 0, 0}},
        {"banked 20 right", {0, 0, -20}, 0.0f, -20.0f, {0, 0, 0.2f}},
        // Nose high: roll for the inverted attitude while pushing the nose down.
        {"nose 30 up", {-30, 0, 0}, 30.0f, 0.0f, {1, 0, 1}},
        {"banked 50 left", {0, 0, 50}, 0.0f, 50.0f, {-1, 0, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pose(c.euler);
        plane->pitchAngle = c.pitchAngle;
        plane->bankAngle = c.bankAngle;
        EXPECT_TRUE(engine::test::VectorNear(nav->AutoLevel(*plane), c.command, 1e-3f));
    }
}

using WaypointFlightTest = test::AIFlightFixture;

TEST_F(WaypointFlightTest, AnF16CFliesASquareRouteMarkerByMarker) {
    const float h = 5000.0f;
    std::vector<AIWayPoint*> route = {Marker(Vector3(0, h, 10000), 230.0f, "North"),
                                      Marker(Vector3(10000, h, 10000), 230.0f, "NorthEast"),
                                      Marker(Vector3(10000, h, 0), 230.0f, "East"), Marker(Vector3(0, h, 0), 230.0f)};
    Group("Square", route);
    test::AIAircraft a = Spawn("F16C", Vector3(0, h, -3000), Quaternion::identity(), 230.0f);
    ASSERT_NE(a.root, nullptr);
    a.member->SetTeamID("Square");
    std::vector<int> visited;
    float worstHeight = 0.0f;
    Fly(240.0f, [&](float) {
        if (visited.empty() || visited.back() != a.nav->currentWaypointIndex)
            visited.push_back(a.nav->currentWaypointIndex);
        worstHeight = std::max(worstHeight, std::abs(a.Height() - h));
    });
    // Each marker in turn, and round again.
    const std::vector<int> loop = {0, 1, 2, 3, 0};
    ASSERT_GE(visited.size(), loop.size());
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), loop);
    EXPECT_LE(worstHeight, 50.0f);
    EXPECT_NEAR(a.Speed(), 230.0f, 25.0f);
}

}  // namespace
}  // namespace sortie
