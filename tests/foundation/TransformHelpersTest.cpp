/*
 * Checks an euler angle clamp and the timed removal of objects, first the clamp arithmetic as a
 * table and then both components in a stepped world. Step lengths are passed explicitly, so step
 * count times length gives the elapsed time on which the timing checks rest. Survival is read
 * through Ref handles, which turn false when their object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "game/foundation/ClampLocalEulerAngles.h"
#include "game/foundation/TimedDestroy.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::test::EngineTest;
using engine::test::VectorNear;

TEST(ClampAngleTest, PlainAndWrappedRanges) {
    struct Case {
        float angle, min, max, out;
    };
    // After reduction to 0..360, a min above max marks a range through 0, and an angle outside it
    // goes to the nearer end round the circle: 20 is 10 away from 10 and 30 away from 350, so it
    // becomes 10. A plain range compares by size instead, so 350 goes to the max of 30 although 10
    // is nearer on the circle.
    const Case cases[] = {
        // A range through 0.
        {5, 350, 10, 5},
        {355, 350, 10, 355},
        {20, 350, 10, 10},
        {340, 350, 10, 350},
        {180, 350, 10, 10},  // 170 from both ends: max wins
        // Negative limits work modulo 360.
        {-20, -30, 30, 340},
        {300, -30, 30, 330},
        {40, -30, 30, 30},
        // A plain range clamps the reduced angle.
        {45, 10, 30, 30},
        {370, 0, 30, 10},
        {-10, 10, 30, 30},  // reduced to 350 first
        {20, 10, 30, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " in " << c.min << ".." << c.max);
        EXPECT_FLOAT_EQ(ClampLocalEulerAngles::ClampAngle(c.angle, c.min, c.max), c.out);
    }
    // Each axis uses its own pair of limits: x 20 in 350..10 gives 10, y 45 in 10..30 gives 30,
    // and z 5 in 0..90 stays.
    EXPECT_TRUE(VectorNear(ClampLocalEulerAngles::ClampAngleVector3({20, 45, 5}, {350, 10, 0}, {10, 30, 90}),
                           {10, 30, 5}, 1e-4f));
}

class TransformHelpersTest : public EngineTest {};

TEST_F(TransformHelpersTest, ComponentsAreKnownToContentByTheirNames) {
    GameObject* go = Make("Part");
    EXPECT_NE(dynamic_cast<TimedDestroy*>(go->AddComponent("TimedDestroy")), nullptr);
    EXPECT_NE(dynamic_cast<ClampLocalEulerAngles*>(go->AddComponent("ClampLocalEulerAngles")), nullptr);
}

TEST_F(TransformHelpersTest, ClampLocalEulerAnglesActsEveryTenthOfASecond) {
    GameObject* flap = Make("Flap");
    auto* clamp = flap->AddComponent<ClampLocalEulerAngles>();
    clamp->minEulerAngles = {350, 0, 0};
    clamp->maxEulerAngles = {10, 0, 0};
    flap->transform()->SetLocalEulerAngles({40, 0, 0});

    Step(3, 0.02f);  // 0.06 s: not yet
    EXPECT_NEAR(flap->transform()->localEulerAngles().x, 40.0f, 1e-3f);
    Step(3, 0.02f);  // past 0.1 s
    EXPECT_NEAR(flap->transform()->localEulerAngles().x, 10.0f, 1e-3f);

    // Disabled, it leaves the angles alone.
    clamp->SetEnabled(false);
    flap->transform()->SetLocalEulerAngles({40, 0, 0});
    Step(10, 0.02f);
    EXPECT_NEAR(flap->transform()->localEulerAngles().x, 40.0f, 1e-3f);
}

TEST_F(TransformHelpersTest, TimedDestroyRemovesAfterItsTimeOut) {
    Ref<GameObject> wreck = Make("Wreck");
    wreck->AddComponent<TimedDestroy>();
    // 29 s, then 31 s below: the default time-out lies between them.
    Step(29 * 10, 0.1f);
    EXPECT_TRUE(wreck);
    Step(2 * 10, 0.1f);
    EXPECT_FALSE(wreck);
}

TEST_F(TransformHelpersTest, ApplyTimeReplacesThePendingRemoval) {
    Ref<GameObject> seat = Make("Seat");
    auto* timer = seat->AddComponent<TimedDestroy>();
    Step(10, 0.1f);  // 1 s after creation
    // The new 5 s count from this call, made at 1 s, so the removal is due at 6 s, between the two
    // checks below.
    timer->ApplyTime(5.0f);
    EXPECT_FLOAT_EQ(timer->timeOut, 5.0f);
    Step(48, 0.1f);  // 5.8 s
    EXPECT_TRUE(seat);
    Step(4, 0.1f);  // 6.2 s
    EXPECT_FALSE(seat);
}

TEST_F(TransformHelpersTest, DetachedChildrenSurviveTheirParent) {
    Ref<GameObject> pod = Make("Pod");
    Ref<GameObject> smoke = Make("Smoke", pod);
    Ref<GameObject> part = Make("Part", pod);
    auto* timer = pod->AddComponent<TimedDestroy>();
    timer->timeOut = 1.0f;
    timer->detachChildren = true;
    Step(12, 0.1f);
    EXPECT_FALSE(pod);
    // The handles are asserted before smoke is dereferenced, since a failed detach would leave
    // them empty.
    ASSERT_TRUE(smoke);
    ASSERT_TRUE(part);
    EXPECT_EQ(smoke->transform()->parent(), nullptr);

    // The same removal without detachChildren takes the child along.
    Ref<GameObject> other = Make("Other");
    Ref<GameObject> child = Make("Child", other);
    other->AddComponent<TimedDestroy>()->timeOut = 1.0f;
    Step(12, 0.1f);
    EXPECT_FALSE(other);
    EXPECT_FALSE(child);
}

}  // namespace
}  // namespace sortie
