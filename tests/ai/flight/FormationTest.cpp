// Formations: slot offsets, joining a manager, the leader's hand-over, the slot pull and when it holds, and a V of
// three F-16Cs flying a route.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
using engine::Quaternion;
using engine::Vector3;
using Type = AIFormationFollower::FormationType;

// The offset function is static, so this runs without a world or aircraft. Members count from 1
// because index 0 is the leader, which has no slot of its own. The comparison is exact, which
// holds because the slots are whole multiples of the 20 m spacing.
TEST(FormationOffsetTest, SlotsOfEveryFormationType) {
    struct Case {
        Type type;
        Vector3 slots[4];  // members 1..4 at 20 m spacing, leader's frame
    };
    // Distance out and back is rank times spacing. In V, members 1 and 2 share rank 1 (20 m) and
    // members 3 and 4 share rank 2 (40 m). In Wedge, member 2 is already on rank 2 and member 4 on
    // rank 3, so it sits at -60, -60. Custom gives a zero offset for each of these members.
    const Case cases[] = {
        {Type::LineAbreast, {{20, 0, 0}, {40, 0, 0}, {60, 0, 0}, {80, 0, 0}}},
        {Type::LineAstern, {{0, 0, -20}, {0, 0, -40}, {0, 0, -60}, {0, 0, -80}}},
        {Type::EchelonLeft, {{-20, 0, -20}, {-40, 0, -40}, {-60, 0, -60}, {-80, 0, -80}}},
        {Type::EchelonRight, {{20, 0, -20}, {40, 0, -40}, {60, 0, -60}, {80, 0, -80}}},
        // The left side one rank further back and out than the right.
        {Type::Wedge, {{20, 0, -20}, {-40, 0, -40}, {40, 0, -40}, {-60, 0, -60}}},
        {Type::V, {{20, 0, -20}, {-20, 0, -20}, {40, 0, -40}, {-40, 0, -40}}},
        {Type::Custom, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " member " << i);
            EXPECT_EQ(AIFormationFollower::GetFormationOffset(c.type, i, 20.0f), c.slots[i - 1]);
        }
    }
}

// Aircraft that stay where they are unless pulled: a body without gravity, a flight model, a member and a
// waypoint follower on a child.
class FormationTest : public engine::test::EngineTest {
protected:
    // Plain pointers into one aircraft, owned by the world. Once its root has been destroyed none
    // of them may be read, so the tests that lose an aircraft go on to check only the survivors.
    struct Member {
        GameObject* root;
        engine::Rigidbody* body;
        Plane* plane;
        AIFormationFollower* member;
        AIFollowWaypoint* nav;
    };

    void SetUp() override { Make("SeaLevel")->tag = "SeaLevel"; }

    // Builds one aircraft that belongs to no team yet; it joins only when a test gives it a team
    // id. The member and its waypoint follower are linked both ways, since each holds a reference
    // to the other.
    Member Aircraft(const std::string& name, const Vector3& at = Vector3::zero(),
                    const Quaternion& rotation = Quaternion::identity()) {
        Member m;
        m.root = Make(name);
        m.root->transform()->SetPositionAndRotation(at, rotation);
        m.body = m.root->AddComponent<engine::Rigidbody>();
        // With gravity on, an aircraft that nobody pulls would sink, and the checks for exactly
        // zero movement could not hold.
        m.body->useGravity = false;
        m.plane = m.root->AddComponent<Plane>();
        m.member = m.root->AddComponent<AIFormationFollower>();
        // The follower sits on its own child so that a test can switch navigation off while the
        // body, flight model and member on the root stay active.
        m.nav = Make("Navigation", m.root)->AddComponent<AIFollowWaypoint>();
        m.nav->aIFormation = m.member;
        m.member->followWaypoint = m.nav;
        return m;
    }

    // Tests create their managers before calling Join and read the result without stepping the
    // world, so the manager must already exist when SetTeamID runs.
    AIFormationManager* Manager(const std::string& teamId, Type type = Type::V, float spacing = 20.0f) {
        auto* manager = Make(teamId)->AddComponent<AIFormationManager>();
        manager->teamID = teamId;
        manager->currentFormation = type;
        manager->spacing = spacing;
        return manager;
    }

    // Aircraft join in list order, so with a single fresh manager the position in the returned
    // vector equals the formation index. They stand 300 m apart along x, well away from slots that
    // are tens of metres from the leader.
    std::vector<Member> Join(const std::string& teamId, int count) {
        std::vector<Member> members;
        for (int i = 0; i < count; ++i) {
            members.push_back(Aircraft(teamId + std::to_string(i), Vector3(300.0f * static_cast<float>(i), 0, 0)));
            members.back().member->SetTeamID(teamId);
        }
        return members;
    }
};

// Nothing is stepped after Join: leadership, indices and the manager's type and spacing are all in
// place when SetTeamID returns. Type and spacing differ from the defaults of Manager() so that
// copied values can be told from those.
TEST_F(FormationTest, TheFirstToJoinLeadsAndTheOthersTakeSlotsInOrder) {
    AIFormationManager* blue = Manager("Blue", Type::Wedge, 35.0f);
    std::vector<Member> m = Join("Blue", 3);
    ASSERT_EQ(blue->followers.size(), 3u);
    EXPECT_TRUE(m[0].member->isLeader);
    EXPECT_FALSE(m[0].member->leader);
    EXPECT_EQ(m[0].member->formationIndex, 0);
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(m[i].member->isLeader);
        EXPECT_EQ(m[i].member->leader.get(), m[0].root->transform());
        EXPECT_EQ(m[i].member->formationIndex, i);
        EXPECT_EQ(m[i].member->formationType, Type::Wedge);
        EXPECT_EQ(m[i].member->spacing, 35.0f);
        EXPECT_EQ(m[i].member->formationManager.get(), blue);
    }
}

// Destroying the leader hands over at once, without a frame in between. The remaining members are
// renumbered: the old index 1 becomes 0 and leads, and the old index 2 becomes 1 and follows the
// new leader.
TEST_F(FormationTest, WhenTheLeaderIsLostTheNextMemberLeads) {
    AIFormationManager* blue = Manager("Blue");
    std::vector<Member> m = Join("Blue", 3);
    world.DestroyImmediate(m[0].root);
    ASSERT_EQ(blue->followers.size(), 2u);
    EXPECT_TRUE(m[1].member->isLeader);
    EXPECT_FALSE(m[1].member->leader);
    EXPECT_EQ(m[1].member->formationIndex, 0);
    EXPECT_EQ(m[2].member->leader.get(), m[1].root->transform());
    EXPECT_EQ(m[2].member->formationIndex, 1);
}

// Unlike the loss of a leader, losing a follower does not renumber the rest. The last aircraft
// stays at index 2, so the V keeps a gap at index 1 and nobody crosses over to fill it.
TEST_F(FormationTest, ALostMemberKeepsItsSlotTaken) {
    Manager("Blue");
    std::vector<Member> m = Join("Blue", 3);
    world.DestroyImmediate(m[1].root);
    EXPECT_TRUE(m[0].member->isLeader);
    EXPECT_EQ(m[2].member->formationIndex, 2);
}

// Team ids need not be unique among managers. The member is listed in both, but it holds a single
// manager reference, which ends up on the one created second.
TEST_F(FormationTest, AMemberJoinsEveryManagerOfItsTeamAndKeepsTheLast) {
    AIFormationManager* first = Manager("Blue");
    AIFormationManager* second = Manager("Blue");
    std::vector<Member> m = Join("Blue", 1);
    EXPECT_EQ(first->followers.size(), 1u);
    EXPECT_EQ(second->followers.size(), 1u);
    EXPECT_EQ(m[0].member->formationManager.get(), second);
}

// Setting the same id again must not add a second entry. Changing it removes the member from the
// old list first-hand: Blue drops from two to one and its remaining member is promoted, while the
// mover leads Red because that list was empty.
TEST_F(FormationTest, AMemberIsListedOnceAndMovesWithANewTeamId) {
    AIFormationManager* blue = Manager("Blue");
    AIFormationManager* red = Manager("Red");
    std::vector<Member> m = Join("Blue", 2);
    m[0].member->SetTeamID("Blue");  // the same id again
    EXPECT_EQ(blue->followers.size(), 2u);
    m[0].member->SetTeamID("Red");
    ASSERT_EQ(blue->followers.size(), 1u);
    EXPECT_TRUE(m[1].member->isLeader);
    ASSERT_EQ(red->followers.size(), 1u);
    EXPECT_TRUE(m[0].member->isLeader);
    EXPECT_EQ(m[0].member->formationManager.get(), red);
}

TEST_F(FormationTest, AMemberWithATeamIdFromContentJoinsAfterTwoSeconds) {
    AIFormationManager* blue = Manager("Blue");
    Member m = Aircraft("Late");
    // Writing the field directly bypasses SetTeamID, as loaded content would, so the member has to
    // pick up the id later by itself.
    m.member->teamID = "Blue";
    Step(110);  // 1.83 s
    EXPECT_TRUE(blue->followers.empty());
    // Brings the total to 130 frames, about 2.17 s, just past the two-second delay.
    Step(20);
    EXPECT_EQ(blue->followers.size(), 1u);
}

TEST_F(FormationTest, MembersFlyTheLeadersLegOfTheRouteAndFollowTheManager) {
    AIFormationManager* blue = Manager("Blue", Type::V, 20.0f);
    // Three markers are needed so that waypoint index 2, set on the leader below, is a valid
    // entry.
    for (float z : {20000.0f, 40000.0f, 60000.0f}) {
        GameObject* marker = Make("Marker");
        marker->transform()->SetPosition(Vector3(0, 0, z));
        blue->AIWayPoints.emplace_back(marker->AddComponent<AIWayPoint>());
    }
    std::vector<Member> m = Join("Blue", 2);
    m[0].nav->currentWaypointIndex = 2;
    // Changed only after joining, to show that members keep following the manager's settings
    // instead of holding the values they received when they joined.
    blue->currentFormation = Type::LineAstern;
    blue->spacing = 50.0f;
    Step(2);  // the first frame finds the leader's follower
    EXPECT_EQ(m[1].member->leader_aiFollowWayPoint.get(), m[0].nav);
    EXPECT_EQ(m[1].nav->currentWaypointIndex, 2);
    EXPECT_EQ(m[1].member->formationType, Type::LineAstern);
    EXPECT_EQ(m[1].member->spacing, 50.0f);
}

// With a yaw of 90 degrees the leader's right points to -z and its back to -x. Member 1's slot
// (20, 0, -20) therefore becomes (-20, 0, -20) in the world, and member 2's slot (-20, 0, -20)
// becomes (-20, 0, 20).
TEST_F(FormationTest, SlotsTurnWithTheLeaderAndTheirPullIsSlowerFurtherDownTheList) {
    Manager("Blue", Type::V, 20.0f);
    std::vector<Member> m = Join("Blue", 3);
    // The leader heads east: a slot 20 m right and 20 m back lies 20 m south and 20 m west of it.
    const Vector3 lead(1000, 500, 2000);
    m[0].body->SetPosition(lead);
    m[0].body->SetRotation(Quaternion::Euler(0, 90, 0));
    Step(2);  // leaders' followers found
    // Taken immediately before a single physics step, so the difference measured afterwards is the
    // pull of that step alone.
    const Vector3 start = m[2].root->transform()->position();
    // Advancing by the fixed interval is meant to give exactly one physics step; a 1/60 s frame is
    // shorter than 0.02 s and may contain none.
    world.Step(world.fixedDeltaTime());
    EXPECT_TRUE(engine::test::VectorNear(m[1].member->targetPosition, lead + Vector3(-20, 0, -20), 1e-2f));
    EXPECT_TRUE(engine::test::VectorNear(m[2].member->targetPosition, lead + Vector3(-20, 0, 20), 1e-2f));
    // At a 0.02 s step and followSpeed 0.1 the member at index 2 closes 0.1 % of its distance per step.
    const Vector3 moved = m[2].root->transform()->position() - start;
    const Vector3 gap = m[2].member->targetPosition - start;
    // The plain product 0.02 x 0.1 is 0.002, and the expected 0.001 is half of that for index 2. A
    // ratio of lengths carries no sign, so the dot product below confirms that the move is toward
    // the slot and not away from it.
    EXPECT_NEAR(moved.magnitude() / gap.magnitude(), 0.001f, 1e-5f);
    EXPECT_GT(Vector3::Dot(moved, gap), 0.0f);
}

TEST_F(FormationTest, OnlyANavigatingMemberBehindALivingLeaderIsPulled) {
    struct Case {
        const char* what;
        bool fighting, leaderDead, ownDead, pulled;
    };
    // The first row is the baseline that must move. Each other row flips one flag, so a failure
    // points to a single condition.
    const Case cases[] = {{"navigating behind a living leader", false, false, false, true},
                          {"fighting", true, false, false, false},
                          {"behind a dead leader", false, true, false, false},
                          {"dead itself", false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The managers of earlier cases stay in the world. A team id of its own for each case
        // keeps the new aircraft from joining one of them.
        const std::string team = std::string("Team ") + c.what;
        Manager(team);
        std::vector<Member> m = Join(team, 2);
        // Lets the member find its leader's follower before the flags change, so that a missing
        // pull comes from the flag under test and not from an unfinished setup.
        Step(2);
        // Fighting is represented by an inactive navigation object, which is the state the member
        // has to notice.
        m[1].nav->gameObject()->SetActive(!c.fighting);
        m[0].plane->Dead = c.leaderDead;
        m[1].plane->Dead = c.ownDead;
        const Vector3 before = m[1].root->transform()->position();
        Step(30);
        const float moved = Vector3::Distance(m[1].root->transform()->position(), before);
        // Without gravity or speed nothing else moves the aircraft, so the cases without a pull
        // can demand exactly zero.
        if (c.pulled)
            EXPECT_GT(moved, 0.1f);
        else
            EXPECT_EQ(moved, 0.0f);
        for (Member& each : m)
            world.DestroyImmediate(each.root);
    }
}

using FormationFlightTest = test::AIFlightFixture;

TEST_F(FormationFlightTest, AVOfThreeF16CsKeepsStationAlongItsRoute) {
    const float h = 5000.0f;
    // The route is 20 km north, then 20 km east. At 230 m/s the first leg takes about 87 s, and
    // 150 s cover about 34.5 km, so the flight ends on the second leg before its marker.
    Group("Viper", {Marker(Vector3(0, h, 20000), 230.0f), Marker(Vector3(20000, h, 20000), 230.0f)}, Type::V, 20.0f);
    std::vector<test::AIAircraft> v;
    for (int i = 0; i < 3; ++i) {
        // Spread out at the start: the members close on their slots.
        v.push_back(Spawn("F16C", Vector3(250.0f * static_cast<float>(i), h, -150.0f * static_cast<float>(i)),
                          Quaternion::identity(), 230.0f));
        // Stops the test before the member is used if the aircraft could not be spawned.
        ASSERT_NE(v.back().root, nullptr);
        v.back().member->SetTeamID("Viper");
    }
    // Once the members have closed up they keep within 15 m of their slots on the legs; the turn at the first
    // marker (after about 85 s) opens the V for a while.
    float worstOnLegs = 0.0f, worstInTurn = 0.0f;
    // The callback keeps two separate maxima. Samples before 60 s are dropped because the members
    // are still closing up, and the leader at index 0 is skipped because it holds no slot.
    Fly(150.0f, [&](float t) {
        if (t < 60.0f) return;
        for (int i = 1; i < 3; ++i) {
            const float off = Vector3::Distance(v[i].root->transform()->position(), v[i].member->targetPosition);
            // A reference picks which maximum is updated. A sample at 85 s counts as turn and may
            // be 40 m off; one at 70 s or 135 s counts as leg and must stay within 15 m.
            float& worst = t > 80.0f && t < 130.0f ? worstInTurn : worstOnLegs;
            worst = std::max(worst, off);
        }
    });
    EXPECT_LE(worstOnLegs, 15.0f);
    EXPECT_LE(worstInTurn, 40.0f);
    // The first marker was reached after about 85 s: the group heads east toward the second.
    EXPECT_EQ(v[0].nav->currentWaypointIndex, 1);
    EXPECT_EQ(v[2].nav->currentWaypointIndex, 1);
    // A forward x above 0.9 means the nose is within about 26 degrees of due east.
    EXPECT_GT(v[0].root->transform()->forward().x, 0.9f);
}

}  // namespace
}  // namespace sortie
