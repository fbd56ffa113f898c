/*
 * Lets math tests report readable failures and compare with a tolerance. The PrintTo overloads sit
 * in the same namespace as the math types because GoogleTest finds them by argument-dependent
 * lookup; moved elsewhere, they would no longer be picked up. The helpers in the nested test
 * namespace return an AssertionResult, meant for EXPECT_TRUE or ASSERT_TRUE, and build their
 * failure messages with those printers.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// Printers so that failing comparisons show the values instead of bytes.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
// Writes the rows on one line, separated by semicolons, so an identity matrix starts "[1 0 0 0; 0
// 1 0 0;".
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    for (int row = 0; row < 4; ++row) {
        *os << (row == 0 ? "[" : " ") << m(row, 0) << " " << m(row, 1) << " " << m(row, 2) << " " << m(row, 3)
            << (row == 3 ? "]" : ";");
    }
}

namespace test {

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    // Each axis is held to the tolerance by itself, bounds included, so a vector off by the full
    // tolerance on all three passes although its distance is about 1.73 times that. A NaN
    // component fails, since comparisons with NaN are false; so do equal infinities, whose
    // difference is NaN.
    if (Mathf::Abs(actual.x - expected.x) <= tolerance && Mathf::Abs(actual.y - expected.y) <= tolerance &&
        Mathf::Abs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from "
                                         << ::testing::PrintToString(expected) << " by more than " << tolerance;
}

inline ::testing::AssertionResult VectorNear(const Vector2& actual, const Vector2& expected, float tolerance) {
    // Both sides are widened alike, so a failure message shows three components even for 2D input.
    return VectorNear(Vector3(actual), Vector3(expected), tolerance);
}

// Same rotation (q and -q agree), compared by the angle between them.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDegrees = 1e-3f) {
    const float angle = Quaternion::Angle(actual, expected);
    // A NaN angle is not within the tolerance and falls through to the failure.
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << angle << " degrees from "
                                         << ::testing::PrintToString(expected);
}

// Angles compared round the circle, so 0 and 360 agree.
inline ::testing::AssertionResult AnglesNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    // For example, 359.5 and 0.5 are 1 degree apart here, not 359. Axes are compared one by one,
    // so two triples that describe the same rotation, such as (180, 0, 0) and (0, 180, 180), still
    // differ; SameRotation is the check for that.
    if (Mathf::Abs(Mathf::DeltaAngle(actual.x, expected.x)) <= tolerance &&
        Mathf::Abs(Mathf::DeltaAngle(actual.y, expected.y)) <= tolerance &&
        Mathf::Abs(Mathf::DeltaAngle(actual.z, expected.z)) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "angles " << ::testing::PrintToString(actual) << " differ from "
                                         << ::testing::PrintToString(expected) << " by more than " << tolerance;
}

}  // namespace test
}  // namespace sortie::engine
