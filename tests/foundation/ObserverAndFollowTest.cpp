/*
 * Covers a unit's change of side, its marking as downed and the two camera followers, by stepping
 * a small world by hand. A side message changes the unit's layer and its gunner radars at once,
 * but reaches child systems only through a timer. The followers look up their targets by tag in
 * one step and move in later ones. Step counts and lengths are therefore part of the expectations:
 * changing them shifts what has happened by each check.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/foundation/ObserverSideSwitcher.h"
#include "game/foundation/SmoothFollowCS.h"
#include "game/foundation/SmoothFollowCSharp.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::test::Journal;
using engine::test::SameRotation;
using engine::test::VectorNear;

// A unit system that hears its side.
class SideListener : public engine::Component {
public:
    // The side is part of the note, so repeats for side 1 and side 2 can be counted apart.
    void SetSide(int side) { Journal::Note(this, "SetSide(" + std::to_string(side) + ")"); }
};

class ObserverAndFollowTest : public engine::test::EngineTest {};

TEST_F(ObserverAndFollowTest, SideMovesTheUnitAndItsGunnerRadars) {
    GameObject* tank = Make("Tank");
    auto* sides = tank->AddComponent<ObserverSideSwitcher>();
    // These are bit masks, while layer() is an index. Each side aims at the layer the other one
    // lives on: side 2 puts the tank on layer 15 and its radar on 1 << 13, and side 1 does the
    // reverse.
    sides->side_1_gunner_target_layer = 1 << 15;
    sides->side_2_gunner_target_layer = 1 << 13;
    auto* radar = Make("Gunner", tank)->AddComponent<SimRadar>();
    sides->gunnerRadars.emplace_back(radar);
    Make("Turret", tank)->AddComponent<SideListener>();
    Step();

    // The layer and the radar mask change within the call, before any step; the child Turret has
    // to wait for the timer.
    tank->SendMessage("SetSide", 2);
    EXPECT_EQ(tank->layer(), 15);
    EXPECT_EQ(radar->targetLayer, 1 << 13);
    Step(170);  // 2.85 s
    EXPECT_EQ(journal.Count("Turret.SetSide(2)"), 0);
    Step(15);  // past 3 s
    EXPECT_EQ(journal.Count("Turret.SetSide(2)"), 1);

    tank->SendMessage("SetSide", 1);
    EXPECT_EQ(tank->layer(), 13);
    EXPECT_EQ(radar->targetLayer, 1 << 15);
    Step(180);  // one more repeat, still one timer
    // The repeat carries the side held at that moment: Turret hears side 1 once and side 2 no
    // second time. A timer added by the second message would show up as an extra note.
    EXPECT_EQ(journal.Count("Turret.SetSide(1)"), 1);
    EXPECT_EQ(journal.Count("Turret.SetSide(2)"), 1);

    // An unknown side is kept but moves nothing.
    tank->SendMessage("SetSide", 3);
    EXPECT_EQ(sides->mySide, 3);
    EXPECT_EQ(tank->layer(), 13);
    EXPECT_EQ(radar->targetLayer, 1 << 15);
}

TEST_F(ObserverAndFollowTest, ALostUnitIsMarkedDownedOnce) {
    GameObject* jet = Make("F15C");
    jet->AddComponent<ObserverSideSwitcher>();
    // Each of these messages can mark the unit, so the suffix must be added only when the name
    // lacks it; otherwise the name would end in _downed_downed.
    jet->SendMessage("Explode");
    jet->SendMessage("PilotEjected");
    jet->SendMessage("DownedNow");
    EXPECT_EQ(jet->name, "F15C_downed");

    GameObject* wreck = Make("Wreck_DOWNED");
    wreck->AddComponent<ObserverSideSwitcher>();
    wreck->SendMessage("DownedNow");
    EXPECT_EQ(wreck->name, "Wreck_DOWNED");  // any letter case counts
}

TEST_F(ObserverAndFollowTest, FollowerParentsToAnyTargetButThePlayer) {
    struct Case {
        const char* tag;
        bool parented;
    };
    // Only the exact tag "Player" is the exception. "PlayerAircraft" begins with the same word and
    // is still parented, so the whole tag has to be compared.
    const Case cases[] = {{"Player", false}, {"PlayerAircraft", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject* target = Make("Target");
        target->tag = c.tag;
        target->transform()->SetPositionAndRotation({10, 200, 30}, Quaternion::Euler(10, 45, 5));
        GameObject* rig = Make("Rig");
        auto* follow = rig->AddComponent<SmoothFollowCS>();
        follow->targetTag = c.tag;
        Step(3, 0.02f);  // finds the target, then follows it
        ASSERT_EQ(follow->target, target->transform());
        EXPECT_EQ(rig->transform()->parent() == target->transform(), c.parented);
        EXPECT_TRUE(VectorNear(rig->transform()->position(), {10, 200, 30}, 1e-3f));
        // The target is turned on all three axes, so a parented rig that took over its rotation
        // would fail here.
        EXPECT_TRUE(SameRotation(rig->transform()->rotation(), Quaternion::identity()));
        // Only the component goes, while rig and target stay alive, so letting go of the parent
        // can be checked by itself.
        world.DestroyImmediate(follow);
        EXPECT_EQ(rig->transform()->parent(), nullptr);  // let go when removed
        world.DestroyImmediate(target);
        world.DestroyImmediate(rig);
    }
}

TEST_F(ObserverAndFollowTest, ChaseCameraClosesSixPercentOfTheHeadingGapPerStep) {
    GameObject* jet = Make("Jet");
    jet->tag = "Player";
    jet->transform()->SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(0, 90, 0));
    GameObject* look = Make("LookAt");
    look->tag = "CamPivot1";
    look->transform()->SetPosition({0, 100, 0});
    GameObject* cam = Make("ChaseCam");
    // The camera starts 10 m back along world z, at heading 0, while the jet points at 90 degrees,
    // so the whole 90 is still to be closed. One following step should bring it to about (-0.94,
    // 100.2, -9.96).
    cam->transform()->SetPosition({0, 100, -10});
    auto* chase = cam->AddComponent<SmoothFollowCSharp>();
    chase->targetTag = "Player";
    chase->lookAtTargetTag = "CamPivot1";

    // This step is spent on the lookup alone, so the camera must not have moved yet.
    Step(1, 0.02f);  // finds the target
    EXPECT_EQ(chase->target, jet->transform());
    EXPECT_FALSE(chase->lookAtTarget);
    EXPECT_TRUE(VectorNear(cam->transform()->position(), {0, 100, -10}, 1e-4f));
    // The pivot takes a step of its own. The figures below allow for a single following step, so
    // this one may not move the camera either.
    Step(1, 0.02f);  // finds what to look at
    EXPECT_EQ(chase->lookAtTarget, look->transform());

    Step(1, 0.02f);
    // 90 degrees off: 3/s x 0.02 s = 6 % of the gap, 5.4 degrees.
    const float heading = 5.4f * engine::Mathf::Deg2Rad;
    const float climb = 5.0f * 2.0f * 0.02f;  // 4 % of the 5 m height gap
    EXPECT_TRUE(VectorNear(cam->transform()->position(),
                           {-10 * std::sin(heading), 100 + climb, -10 * std::cos(heading)}, 2e-3f));
    // It looks at the pivot.
    const Vector3 toPivot = (look->transform()->position() - cam->transform()->position()).normalized();
    EXPECT_TRUE(VectorNear(cam->transform()->forward(), toPivot, 1e-3f));
}

TEST_F(ObserverAndFollowTest, ChaseCameraCanFollowTheTaggedObjectsParent) {
    GameObject* jet = Make("Jet");
    GameObject* seat = Make("Seat", jet);
    seat->tag = "CamPivot2";
    auto* chase = Make("Cam")->AddComponent<SmoothFollowCSharp>();
    chase->targetTag = "CamPivot2";
    // The tag is on Seat, but with this switch the follower takes the parent of what it finds,
    // here Jet.
    chase->useTargetParent = true;
    Step(1, 0.02f);
    EXPECT_EQ(chase->target, jet->transform());
}

}  // namespace
}  // namespace sortie

using sortie::SideListener;
// Lets the SetSide message find the listener by name; without it the counts for Turret would stay
// 0.
SORTIE_REGISTER(SideListener) {
    c.Method("SetSide", &SideListener::SetSide);
}
