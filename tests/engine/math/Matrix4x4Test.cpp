/*
 * Checks the 4x4 matrix against the same maths done by other means: transforms against quaternion
 * and vector arithmetic, inverses by round trips, and projections by where known points land. The
 * transform tests share one table of poses and one of points, so a new row in either is run
 * through several properties at once. Points are columns on the right of the matrix, hence the
 * rightmost factor acts first.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathTestSupport.h"

namespace sortie::engine {
namespace {

using test::SameRotation;
using test::VectorNear;

// The parts handed to TRS; euler is in degrees and is turned into a quaternion by the tests.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The mirrored pose carries its negative scale on x for a reason. A mirror on y equals a mirror on
// x plus a half turn about z, so both give the same matrix and could not both read back in the
// decomposition test.
const std::vector<Pose> kPoses = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                  {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
                                  {{-4, 0.5f, 10}, {30, -45, 60}, {2, 3, 0.5f}},
                                  {{100, -20, 7}, {80, 200, 10}, {0.1f, 5, 1}},
                                  {{0, 1, 0}, {10, 20, 30}, {-2, 3, 4}}};  // mirrored
// The origin isolates the translation and the unit vectors isolate the three axis columns; the
// last point mixes them all.
const std::vector<Vector3> kPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3, 2.5f, 7}};

TEST(Matrix4x4Trs, MatchesPositionRotationAndScaleApplied) {
    for (const Pose& pose : kPoses) {
        const Quaternion rotation = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, rotation, pose.scale);
        for (const Vector3& p : kPoints) {
            const Vector3 expected = pose.position + rotation * Vector3::Scale(pose.scale, p);
            EXPECT_TRUE(VectorNear(m.MultiplyPoint3x4(p), expected, 1e-4f));
            EXPECT_TRUE(VectorNear(m.MultiplyPoint(p), expected, 1e-4f));
            // Directions ignore translation, so the expected value leaves out the position.
            EXPECT_TRUE(VectorNear(m.MultiplyVector(p), rotation * Vector3::Scale(pose.scale, p), 1e-4f));
        }
        // The same matrix built from its factors.
        EXPECT_EQ(m, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(pose.scale));
    }
}

TEST(Matrix4x4Trs, DecomposesBackIntoItsParts) {
    for (const Pose& pose : kPoses) {
        const Quaternion rotation = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, rotation, pose.scale);
        EXPECT_TRUE(VectorNear(m.GetPosition(), pose.position, 1e-5f));
        EXPECT_TRUE(VectorNear(m.lossyScale(), pose.scale, 1e-4f));
        // The scale, including the mirror sign, has to be divided out of the axis columns before
        // they form a rotation.
        EXPECT_TRUE(SameRotation(m.rotation(), rotation, 1e-2f)) << ::testing::PrintToString(pose.euler);
    }
}

TEST(Matrix4x4Inverse, RoundTripsPoints) {
    for (const Pose& pose : kPoses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        const Matrix4x4 inv = m.inverse();
        EXPECT_EQ(inv * m, Matrix4x4::identity());
        for (const Vector3& p : kPoints) {
            // A float near 100 is good to 8e-6, and undoing a scale of 0.1 multiplies that by 10.
            EXPECT_TRUE(VectorNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 2e-4f));
        }
    }
    // Scaling y by 0 flattens space and cannot be undone; the result is the zero matrix, not an
    // exception or infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());  // singular
}

TEST(Matrix4x4Product, ComposesRightToLeft) {
    // Tracing the origin: b moves it to (-1, 0, 5), then a doubles it to (-2, 0, 10), yaws it to
    // (10, 0, 2) and shifts it to (11, 2, 5).
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const Matrix4x4 b = Matrix4x4::TRS({-1, 0, 5}, Quaternion::Euler(45, 0, 0), {1, 3, 1});
    for (const Vector3& p : kPoints) {
        EXPECT_TRUE(VectorNear((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f));
    }
    // With w = 1 the full product picks up the translation, so it must agree with the point
    // transform.
    const Vector4 v(1, 2, 3, 1);
    EXPECT_TRUE(VectorNear(Vector3(a * v), a.MultiplyPoint3x4({1, 2, 3}), 1e-5f));
}

TEST(Matrix4x4Access, RowsColumnsAndTranspose) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // Indices are row, then column, so the translation is found in column 3.
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(1), Vector4(0, 1, 0, 8));
    m.SetColumn(0, {1, 2, 3, 4});
    EXPECT_EQ(m(2, 0), 3.0f);
    EXPECT_EQ(m.transpose().GetRow(0), Vector4(1, 2, 3, 4));
    // The column written above left a 4 in the bottom row; this replaces that row as a whole.
    m.SetRow(3, {0, 0, 0, 1});
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
    EXPECT_THROW((void)m(4, 0), std::out_of_range);
    EXPECT_THROW((void)m.GetColumn(-1), std::out_of_range);
    // A default matrix is the identity, not all zeros.
    EXPECT_TRUE(Matrix4x4().isIdentity());
}

TEST(Matrix4x4Projection, PerspectiveMapsTheFrustumToTheUnitCube) {
    const float fov = 60;
    const float aspect = 16.0f / 9.0f;
    // The view looks along +z. Near maps to -1 and far to 1, but not evenly: a depth of 20 already
    // lands at about 0.96.
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, 0.5f, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
    const float depth = 20;
    // The field of view is vertical, so the top edge at depth 20 is 20 * tan(30 degrees), about
    // 11.55. The side edge is that times the aspect, about 20.5.
    const float halfHeight = depth * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    EXPECT_TRUE(
        VectorNear(p.MultiplyPoint({0, halfHeight, depth}) * 1.0f, {0, 1, p.MultiplyPoint({0, 0, depth}).z}, 1e-5f));
    EXPECT_NEAR(p.MultiplyPoint({halfHeight * aspect, 0, depth}).x, 1.0f, 1e-5f);
    // Farther points sit deeper: depth order survives projection.
    EXPECT_LT(p.MultiplyPoint({0, 0, 10}).z, p.MultiplyPoint({0, 0, 11}).z);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(VectorNear(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}, 1e-6f));
    EXPECT_TRUE(VectorNear(o.MultiplyPoint({4, 2, 11}), {1, 1, 1}, 1e-6f));
    // Depth is linear here, unlike in perspective: z = 6 is midway between 1 and 11 and gives 0.
    EXPECT_TRUE(VectorNear(o.MultiplyPoint({0, 0, 6}), {0, 0, 0}, 1e-6f));
}

TEST(Matrix4x4Projection, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from(1, 2, 3);
    // The offset is (3, 0, 4), whose length of 5 is the distance expected in view space below.
    const Vector3 to(4, 2, 7);
    const Matrix4x4 pose = Matrix4x4::LookAt(from, to);
    EXPECT_TRUE(VectorNear(pose.GetPosition(), from, 1e-6f));
    EXPECT_TRUE(VectorNear(pose.MultiplyVector(Vector3::forward()), (to - from).normalized(), 1e-5f));
    // The inverse is the view: the target straight ahead at its distance.
    EXPECT_TRUE(VectorNear(pose.inverse().MultiplyPoint3x4(to), {0, 0, 5}, 1e-5f));
}

}  // namespace
}  // namespace sortie::engine
