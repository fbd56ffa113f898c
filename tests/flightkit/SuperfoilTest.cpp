#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/flightkit/Superfoil.h"

namespace sortie {
namespace {

using engine::AnimationCurve;

// CL 1 at 10 degrees for Mach 0.5 and 0.5 at Mach 1.5 (read at the keys, where the curves are exact).
Superfoil::Table TwoColumns() {
    Superfoil::Table t;
    t.mach = {0.5f, 1.5f};
    t.curves = {AnimationCurve::Linear(-10.0f, -1.0f, 10.0f, 1.0f), AnimationCurve::Linear(-10.0f, -0.5f, 10.0f, 0.5f)};
    return t;
}

TEST(SuperfoilTest, InterpolatesBetweenBracketingMachColumns) {
    const Superfoil::Table t = TwoColumns();
    struct Case {
        double alpha, mach, expected;
    } cases[] = {
        {10.0, 0.5, 1.0},   // on the first column
        {10.0, 1.0, 0.75},  // half way
        {10.0, 1.5, 0.5},   // on the last column
        {10.0, 0.2, 1.0},   // below the first column: the first alone
        {10.0, 3.0, 0.5},   // above the last: the last alone
        {-10.0, 1.25, -0.625},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Superfoil::Lookup(t, c.alpha, c.mach), c.expected, 1e-6) << c.alpha << " deg, M " << c.mach;
}

TEST(SuperfoilTest, ThreeColumnsUseTheRightPair) {
    Superfoil::Table t = TwoColumns();
    t.mach = {0.5f, 1.0f, 2.0f};
    t.curves.push_back(AnimationCurve::Linear(-10.0f, 0.0f, 10.0f, 0.0f));
    EXPECT_NEAR(Superfoil::Lookup(t, 10.0, 0.75), 0.75, 1e-6);  // between 1 and 0.5
    EXPECT_NEAR(Superfoil::Lookup(t, 10.0, 1.5), 0.25, 1e-6);   // between 0.5 and 0
}

TEST(SuperfoilTest, EmptyOrMismatchedTablesGiveZero) {
    Superfoil::Table empty;
    EXPECT_EQ(Superfoil::Lookup(empty, 5.0, 0.8), 0.0);
    Superfoil::Table mismatched = TwoColumns();
    mismatched.curves.pop_back();
    EXPECT_EQ(Superfoil::Lookup(mismatched, 5.0, 0.8), 0.0);
    Superfoil foil;
    EXPECT_EQ(foil.CL(5.0, 0.8), 0.0);
    EXPECT_EQ(foil.CD(5.0, 0.8), 0.0);
}

TEST(SuperfoilTest, NonFiniteMachReadsTheFirstColumn) {
    const Superfoil::Table t = TwoColumns();
    EXPECT_NEAR(Superfoil::Lookup(t, 10.0, std::numeric_limits<double>::quiet_NaN()), 1.0, 1e-6);
}

}  // namespace
}  // namespace sortie
