/*
 * Covers the 3D and 2D vectors: angles, projection, length, interpolation, turning and damping.
 * Expected results are mostly small hand-worked vectors, and a tolerance of 0 marks results that
 * must be exact. Vectors too short to have a direction recur throughout, because angle, projection
 * and normalising each need a defined answer for them. The damping tests keep position and
 * velocity across calls and judge the path as well as the end point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathTestSupport.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
namespace {

using test::VectorNear;

// The angle does not depend on order, so the suite runs each row both ways.
struct AngleCase {
    Vector3 from;
    Vector3 to;
    float degrees;
};

// Shows the pair of vectors in the test's parameter output instead of raw bytes.
void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.from) << " to " << ::testing::PrintToString(c.to);
}

class Vector3AngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vector3AngleTest, IsUnsignedDegrees) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-4f);
}

// For 120 degrees, the dot product is -1 and the second length is 2, so the cosine is -0.5. In the
// last row the vectors are perpendicular, but 1e-6 is below the length at which a vector counts as
// having a direction, so the answer is 0 and not 90.
INSTANTIATE_TEST_SUITE_P(
    Table, Vector3AngleTest,
    ::testing::Values(AngleCase{Vector3::right(), Vector3::up(), 90}, AngleCase{Vector3::right(), {5, 0, 0}, 0},
                      AngleCase{Vector3::right(), Vector3::left(), 180}, AngleCase{{1, 1, 0}, {1, 0, 0}, 45},
                      AngleCase{{1, 0, 0}, {-1, 0, 1.7320508f}, 120},
                      // Small angles stay accurate (acos of the dot product would round this to 0).
                      AngleCase{{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},
                      // A vector without direction gives 0.
                      AngleCase{Vector3::zero(), Vector3::up(), 0}, AngleCase{{1e-6f, 0, 0}, Vector3::up(), 0}));

TEST(Vector3Angles, SignedAngleFollowsTheAxis) {
    // The cross product of forward and right points along up, so the sign is positive about up.
    // Swapping the side or flipping the axis reverses it, as the next two lines show.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
    // The axis need not be perpendicular: only the side it is on counts.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), {1, 0, 1}, {0.2f, 1, 0.3f}), 45.0f, 1e-4f);
}

TEST(Vector3Projection, ProjectOnPlaneRemovesTheNormalPart) {
    EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up()), {1, 0, 3}, 1e-6f));
    // The normal need not have unit length: the dot product is 10, and 10 / 25 * 5 = 2 is removed
    // from y. Leaving out the division by the squared length would remove 50.
    EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}, 1e-6f));
    const Vector3 n = Vector3(1, 1, 0).normalized();
    EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane({2, 0, 1}, n), {1, -1, 1}, 1e-6f));
    // Project and ProjectOnPlane split a vector in two: (1, 1, 0) and (1, -1, 1) add up to the
    // original (2, 0, 1).
    EXPECT_TRUE(VectorNear(Vector3::Project({2, 0, 1}, n), {1, 1, 0}, 1e-6f));
    // No normal, no plane: nothing to remove.
    EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero()), {1, 2, 3}, 1e-6f));
}

TEST(Vector3Length, ClampMagnitudeAndNormalized) {
    // The length of 5 is cut to 2, a factor of 0.4. A vector already within the limit is returned
    // unchanged, never stretched.
    EXPECT_TRUE(VectorNear(Vector3::ClampMagnitude({3, 4, 0}, 2), {1.2f, 1.6f, 0}, 1e-6f));
    EXPECT_TRUE(VectorNear(Vector3::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}, 1e-6f));
    struct Case {
        Vector3 v;
        Vector3 unit;
    };
    // The cut-off applies to the whole length, not to single components: three components of 5e-6
    // make about 8.7e-6, still under 1e-5, while 2e-5 normalises as usual.
    const std::vector<Case> cases = {{{3, 4, 0}, {0.6f, 0.8f, 0}},
                                     {{0, 0, -7}, Vector3::back()},
                                     {{2e-5f, 0, 0}, Vector3::right()},
                                     {{1e-6f, 0, 0}, Vector3::zero()},  // below 1e-5: no direction
                                     {{5e-6f, 5e-6f, 5e-6f}, Vector3::zero()},
                                     {Vector3::zero(), Vector3::zero()}};
    for (const Case& c : cases) {
        EXPECT_TRUE(VectorNear(c.v.normalized(), c.unit, 1e-6f)) << ::testing::PrintToString(c.v);
        // Normalize changes the vector in place, so it works on a copy; it must agree with
        // normalized(), which returns a new one.
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_TRUE(VectorNear(v, c.unit, 1e-6f));
    }
}

TEST(Vector3Basics, EqualityIndexingAndCross) {
    // Equality is tolerant: 1e-6 apart still counts as equal, 1e-4 does not.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1 + 1e-6f, 2, 3));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1.0001f, 2, 3));
    Vector3 v(1, 2, 3);
    // Indexing returns a reference, so writing through it changes the named field.
    v[2] = 9;
    EXPECT_EQ(v.z, 9.0f);
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_THROW((void)v[-1], std::out_of_range);
    // This also fixes the handedness: right cross up is forward, not back.
    EXPECT_TRUE(VectorNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward(), 0));
    EXPECT_TRUE(VectorNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}, 1e-6f));
    EXPECT_TRUE(VectorNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}, 0));
    EXPECT_TRUE(VectorNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0}, 1e-5f));
    // The distance is 5, so a step of 1 covers a fifth of it. A step of 9 would pass the target
    // and stops on it.
    EXPECT_TRUE(VectorNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}, 1e-6f));
    EXPECT_TRUE(VectorNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 9), {3, 4, 0}, 0));
}

TEST(Vector3Turning, RotateTowardsLimitsAngleAndLength) {
    // Angle and length have separate limits, the angle in radians. Of the 90 degrees, 30 are
    // turned, and the length grows from 2 by at most 1 toward 4, giving 3.
    const Vector3 turned = Vector3::RotateTowards(Vector3::forward() * 2, Vector3::right() * 4, 30 * Mathf::Deg2Rad, 1);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 30.0f, 1e-3f);
    // 30 and 60 add up to the full 90, so the result lies in the plane of the two vectors and has
    // not strayed sideways.
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::right()), 60.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 3.0f, 1e-5f);
    EXPECT_TRUE(VectorNear(Vector3::RotateTowards({0, 0, 2}, {4, 0, 0}, 10, 10), {4, 0, 0}, 1e-5f));
    // Opposite directions still turn, through some perpendicular.
    const Vector3 half = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), 90 * Mathf::Deg2Rad, 0);
    // Which perpendicular is chosen is left open; only the quarter turn and the kept length are
    // checked.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
}

TEST(Vector3Turning, SlerpFollowsTheArcAndBlendsLength) {
    EXPECT_TRUE(
        VectorNear(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f), Vector3(1, 0, 1).normalized(), 1e-6f));
    // Direction and length blend separately: a quarter of 90 degrees is 22.5, and a quarter of the
    // way from 2 to 4 is 2.5. A straight blend would cut the corner and come out shorter.
    const Vector3 v = Vector3::Slerp(Vector3::right() * 2, Vector3::forward() * 4, 0.25f);
    EXPECT_NEAR(v.magnitude(), 2.5f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(v, Vector3::right()), 22.5f, 1e-3f);
    EXPECT_TRUE(VectorNear(Vector3::Slerp(Vector3::right(), Vector3::forward(), 3), Vector3::forward(), 1e-6f));
}

TEST(Vector3SmoothDamp, ConvergesWithoutOvershoot) {
    const Vector3 target(10, -5, 2);
    Vector3 position;
    Vector3 velocity;
    float lastDistance = Vector3::Distance(position, target);
    for (int i = 0; i < 240; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        const float distance = Vector3::Distance(position, target);
        // The distance may not grow from one step to the next, which rules out overshoot in any
        // direction; 1e-6 allows for rounding.
        ASSERT_LE(distance, lastDistance + 1e-6f) << "step " << i;
        lastDistance = distance;
    }
    EXPECT_LT(lastDistance, 1e-3f);
    EXPECT_LT(velocity.magnitude(), 1e-2f);
}

TEST(Vector3SmoothDamp, RespectsMaxSpeed) {
    Vector3 position;
    Vector3 velocity;
    for (int i = 0; i < 60; ++i) {
        position = Vector3::SmoothDamp(position, {100, 0, 0}, velocity, 0.5f, 2.0f, 1.0f / 60.0f);
    }
    // The lower bound shows that the vector really gets moving; an implementation that barely
    // moved would satisfy the upper bound alone.
    EXPECT_GT(position.x, 1.0f);
    EXPECT_LE(position.x, 2.0f);  // one second at no more than 2 units a second
}

TEST(Vector2Basics, AnglesPerpendicularAndConversion) {
    // Positive is counter-clockwise, from right toward up. No axis argument is needed in the
    // plane.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 1}, {-1, 1}), 90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
    EXPECT_TRUE(VectorNear(Vector2::Perpendicular(Vector2::right()), Vector2::up(), 0));
    EXPECT_TRUE(VectorNear(Vector2(1e-6f, 0).normalized(), Vector2::zero(), 0));
    // Going to 2D drops z; the reverse takes z as a second argument.
    EXPECT_TRUE(VectorNear(Vector2(Vector3(1, 2, 3)), {1, 2}, 0));
    EXPECT_TRUE(VectorNear(Vector3(Vector2(1, 2), 5), {1, 2, 5}, 0));
    // The product works component by component and is not a dot product.
    EXPECT_TRUE(VectorNear(Vector2(2, 3) * Vector2(4, 5), {8, 15}, 0));
    EXPECT_THROW((void)Vector2()[2], std::out_of_range);

    Vector2 position;
    Vector2 velocity;
    // 240 steps of 1/60 are four seconds, 20 times the smoothing time, enough to settle within the
    // tolerance.
    for (int i = 0; i < 240; ++i) {
        position = Vector2::SmoothDamp(position, {3, 4}, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    }
    EXPECT_TRUE(VectorNear(position, {3, 4}, 1e-3f));
}

}  // namespace
}  // namespace sortie::engine
