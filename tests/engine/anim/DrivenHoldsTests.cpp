/*
 * Builds a small rig, binds five curve channels to it and checks that DrivenHolds, which compares
 * against stored readings in place, gives the same answer as gathering the readings again with
 * AppendDriven. Readings are taken once before an edit from the case table and once after it. The
 * channels sit in two lists that share one vector of readings, so the position reached by the
 * first call is where the second must go on. The table holds no expected results; the gathered
 * comparison supplies them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

using test::EngineTest;

// What a resting animator's held check compares in place, against the readings gathered anew and compared whole:
// after each edit the two answers, and how far along the readings each got, must agree.
struct HeldCase {
    const char* name;
    std::function<void(Transform& door, Transform& flap, Transform& lid)> edit;
};

// googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

// NaN is unequal to everything, itself included. A check written as |a - b| > eps is false for it
// and would take the door as unmoved, where == would not.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

const HeldCase kHeldCases[] = {
    {"left alone", [](Transform&, Transform&, Transform&) {}},
    {"the door moved on the axis a curve drives",
     [](Transform& door, Transform&, Transform&) {
         door.SetLocalPosition({0.0f, 2.5f, 0.0f});
     }},
    {"the door moved on an axis no curve drives",
     [](Transform& door, Transform&, Transform&) {
         door.SetLocalPosition({0.0f, 0.0f, 1.0f});
     }},
    {"the door's zero turned to minus zero",
     [](Transform& door, Transform&, Transform&) {
         door.SetLocalPosition({-0.0f, 0.0f, 0.0f});
     }},
    {"the door written with a NaN",
     [](Transform& door, Transform&, Transform&) {
         door.SetLocalPosition({0.0f, kNaN, 0.0f});
     }},
    {"the door written as it was",
     [](Transform& door, Transform&, Transform&) { door.SetLocalPosition(door.localPosition()); }},
    {"the door scaled (a kind no curve drives)",
     [](Transform& door, Transform&, Transform&) {
         // Only localPosition is bound on the door, so its scale is in none of the four readings.
         door.SetLocalScale({2.0f, 1.0f, 1.0f});
     }},
    {"the flap turned",
     [](Transform&, Transform& flap, Transform&) { flap.SetLocalRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f)); }},
    {"the flap's rotation negated (the same turn)",
     [](Transform&, Transform& flap, Transform&) {
         const Quaternion q = flap.localRotation();
         // q and -q are the same orientation with every component different, so comparing
         // components and comparing angles can disagree here.
         flap.SetLocalRotation(Quaternion(-q.x, -q.y, -q.z, -q.w));
     }},
    {"the flap's angles written as they read",
     [](Transform&, Transform& flap, Transform&) { flap.SetLocalEulerAngles(flap.localEulerAngles()); }},
    {"the flap's angles written a turn apart",
     [](Transform&, Transform& flap, Transform&) {
         const Vector3 e = flap.localEulerAngles();
         // About 30 degrees becomes about 390: the same orientation written as another number.
         flap.SetLocalEulerAngles({e.x + 360.0f, e.y, e.z});
     }},
    {"the lid's rotation nudged",
     [](Transform&, Transform&, Transform& lid) {
         Quaternion q = lid.localRotation();
         // One representable step towards zero, about 6e-8 for a w near 0.924, which any tolerance
         // in the comparison would swallow.
         q.w = std::nextafter(q.w, 0.0f);
         lid.SetLocalRotation(q);
     }},
    {"the lid scaled",
     [](Transform&, Transform&, Transform& lid) {
         // The first list is untouched by this, so the test goes on to the second call, where the
         // mismatch sits in the last reading.
         lid.SetLocalScale({1.0f, 1.0f, 0.5f});
     }},
    {"the lid's scale written with minus zero",
     [](Transform&, Transform&, Transform& lid) {
         lid.SetLocalScale({1.0f, -0.0f, 1.0f});
     }},
};

// WithParamInterface rather than TestWithParam, because EngineTest already brings in testing::Test
// and a second copy of that base would be ambiguous.
class DrivenHoldsTest : public EngineTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(DrivenHoldsTest, AnswersAsTheGatheredReadings) {
    GameObject* rig = Make("Rig");
    GameObject* door = Make("Door", rig);
    GameObject* flap = Make("Flap", door);
    GameObject* lid = Make("Lid", rig);
    door->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    flap->transform()->SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    lid->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));

    // Two channels on one (transform, kind), as clips key one axis a curve; every kind a transform has.
    const CurveBinding bindings[] = {
        {"Door", "localPosition.y", AnimationCurve::Constant(0.0f, 1.0f, 1.0f)},
        {"Door", "localPosition.x", AnimationCurve::Constant(0.0f, 1.0f, 0.0f)},
        {"Door/Flap", "localEulerAngles.x", AnimationCurve::Constant(0.0f, 1.0f, 30.0f)},
        {"Lid", "localRotation.z", AnimationCurve::Constant(0.0f, 1.0f, 0.0f)},
        {"Lid", "localScale.z", AnimationCurve::Constant(0.0f, 1.0f, 1.0f)},
    };
    // Two states' channels, as a fade between two states reads them in turn.
    std::vector<detail::BoundChannel> first(3), second(2);
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(detail::BindChannel(rig->transform(), bindings[i], first[i])) << bindings[i].property;
    // Bindings 3 and 4, the lid's, go to the second list; the offset must match the size of the
    // first.
    for (std::size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(detail::BindChannel(rig->transform(), bindings[3 + i], second[i])) << bindings[3 + i].property;
    std::vector<detail::PoseSnapshot> left;
    detail::AppendDriven(first, left);
    detail::AppendDriven(second, left);
    // Five channels give four readings because the door's x and y curves share one position.
    ASSERT_EQ(left.size(), 4u);  // the door's position, the flap's angles, the lid's rotation and scale

    GetParam().edit(*door->transform(), *flap->transform(), *lid->transform());

    std::vector<detail::PoseSnapshot> fresh;
    detail::AppendDriven(first, fresh);
    // The three-iterator std::equal trusts its second range to be long enough, so the size is
    // tested first. Only the leading two readings of left are compared here.
    const bool firstGathered = fresh.size() <= left.size() && std::equal(fresh.begin(), fresh.end(), left.begin());
    detail::AppendDriven(second, fresh);
    const bool allGathered = fresh == left;

    std::size_t at = 0;
    const bool firstHolds = detail::DrivenHolds(first, left, at);
    EXPECT_EQ(firstHolds, firstGathered);
    if (firstHolds) {
        // The two readings of the first list have been passed, though it has three channels.
        EXPECT_EQ(at, 2u);
        // The call must stand left of &&, since it moves at from 2 towards 4 before at is compared
        // with the size.
        EXPECT_EQ(detail::DrivenHolds(second, left, at) && at == left.size(), allGathered);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrivenHoldsTest, ::testing::ValuesIn(kHeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return test::TestName(info.param.name);
                         });

}  // namespace
}  // namespace sortie::engine
