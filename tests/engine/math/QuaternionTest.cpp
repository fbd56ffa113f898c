/*
 * Fixes the rotation conventions and edge cases of the quaternion: which way positive angles turn,
 * the order of the Euler axes, and which of several equal descriptions is read back. Two
 * parameterised suites take their rows from tables, one for reading angles back and one for
 * turning vectors. The other tests build a rotation in two ways and compare the results, mostly
 * with SameRotation, because different angles, and even opposite quaternions, can stand for one
 * rotation.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathTestSupport.h"

namespace sortie::engine {
namespace {

using test::AnglesNear;
using test::SameRotation;
using test::VectorNear;

// Angles are in degrees; written goes into Quaternion::Euler and readBack is what eulerAngles must
// return.
struct EulerCase {
    Vector3 written;
    Vector3 readBack;  // worked out by hand: pitch kept in -90..90, then everything wrapped into 0..360
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter. Without it the case would be printed as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "Euler" << ::testing::PrintToString(c.written) << " -> " << ::testing::PrintToString(c.readBack);
}

// Holds nothing of its own; TEST_P needs a class type that supplies GetParam.
class EulerReadbackTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadbackTest, ReadsBackCanonicalAnglesOfTheSameRotation) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.written);
    const Vector3 angles = q.eulerAngles();
    EXPECT_TRUE(AnglesNear(angles, c.readBack, 1e-3f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(angles[i], 0.0f) << "axis " << i;
        EXPECT_LT(angles[i], 360.0f) << "axis " << i;
        // -0 passes the >= 0 check above, since it compares equal to 0, so the sign bit is tested
        // separately.
        EXPECT_FALSE(std::signbit(angles[i])) << "axis " << i << " reads -0";
    }
    // Canonical angles may differ from the written ones, yet they must rebuild the same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
}

// Negative angles come back with 360 added, so -30 reads 330. A pitch past 90 is folded back: 100
// becomes 180 - 100 = 80, with yaw and roll each shifted by 180. In the same way a pitch of 180
// becomes 0 with both others at 180.
INSTANTIATE_TEST_SUITE_P(Table, EulerReadbackTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{-10, 0, 0}, {350, 0, 0}},
                                           EulerCase{{0, -10, 0}, {0, 350, 0}}, EulerCase{{0, 0, -10}, {0, 0, 350}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-30, -45, -60}, {330, 315, 300}},
                                           EulerCase{{45, 370, 0}, {45, 10, 0}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
                                           EulerCase{{0, 200, 0}, {0, 200, 0}}, EulerCase{{0, 180, 0}, {0, 180, 0}},
                                           EulerCase{{89, 45, 10}, {89, 45, 10}},
                                           EulerCase{{100, 0, 0}, {80, 180, 180}},
                                           EulerCase{{180, 0, 0}, {0, 180, 180}},
                                           EulerCase{{359.5f, 0.5f, 359.5f}, {359.5f, 0.5f, 359.5f}}));

TEST(QuaternionEuler, SmallNonNegativeAnglesReadBackUnchanged) {
    // Plain comparison, not round the circle: 0 must not come back as 360.
    const std::vector<Vector3> written = {{0, 0, 0}, {0.3f, 0.7f, 0.05f}, {1e-3f, 0, 2e-3f},    {0, 0.01f, 0},
                                          {5, 0, 0}, {0, 0, 5},           {12.5f, 3.25f, 0.5f}, {0, 1e-4f, 3e-4f}};
    for (const Vector3& e : written) {
        EXPECT_TRUE(VectorNear(Quaternion::Euler(e).eulerAngles(), e, 1e-4f)) << ::testing::PrintToString(e);
    }
    // Steep pitches leave yaw and roll less precise, but a zero must still read 0, never 360.
    const std::vector<Vector3> steep = {{77, 0, 71}, {77, 71, 0}, {80, 80, 0}, {81, 56, 0}, {88.5f, 59.2f, 0}};
    for (const Vector3& e : steep) {
        EXPECT_TRUE(VectorNear(Quaternion::Euler(e).eulerAngles(), e, 2e-3f)) << ::testing::PrintToString(e);
    }
}

// At a pitch of 90 yaw and roll turn about the same line, so only their combination can be
// recovered. Looking down it is yaw minus roll: (90, 20, 50) has a yaw of -30, read as 330.
// Looking up it is the sum: (-90, 40, 25) has a yaw of 65. Roll is reported as 0 by convention.
TEST(QuaternionEuler, GimbalLockPutsTheTurnInYaw) {
    const std::vector<Vector3> written = {{90, 30, 0}, {90, 0, 30}, {90, 20, 50}, {-90, 40, 25}, {270, 0, 0}};
    for (const Vector3& e : written) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 angles = q.eulerAngles();
        // Pitch may read 90 or 270; measured from 0 both are a quarter turn, so one check serves
        // both.
        EXPECT_NEAR(Mathf::Abs(Mathf::DeltaAngle(angles.x, 0.0f)), 90.0f, 1e-3f) << ::testing::PrintToString(e);
        EXPECT_NEAR(angles.z, 0.0f, 1e-3f) << ::testing::PrintToString(e);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.02f)) << ::testing::PrintToString(e);
    }
}

// One vector turned by one Euler rotation. Expected values are written out rather than computed
// with another quaternion, so a mistake in sign convention cannot cancel itself.
struct TurnCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Leaves out the expected vector, which the failing comparison is there to judge.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "Euler" << ::testing::PrintToString(c.euler) << " * " << ::testing::PrintToString(c.input);
}

class EulerDirectionTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EulerDirectionTest, TurnsVectorsTheEngineWay) {
    const TurnCase& c = GetParam();
    EXPECT_TRUE(VectorNear(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-5f));
}

// Forward pitched by 10 degrees tips down by the sine and keeps the cosine: about (0, -0.174,
// 0.985).
const float kSin10 = std::sin(10.0f * Mathf::Deg2Rad);
const float kCos10 = std::cos(10.0f * Mathf::Deg2Rad);

INSTANTIATE_TEST_SUITE_P(
    Table, EulerDirectionTest,
    ::testing::Values(TurnCase{{10, 0, 0}, Vector3::forward(), {0, -kSin10, kCos10}},  // positive pitch: nose down
                      TurnCase{{0, 90, 0}, Vector3::forward(), Vector3::right()},      // positive yaw: toward right
                      TurnCase{{0, 0, 90}, Vector3::right(), Vector3::up()},           // positive roll about forward
                      TurnCase{{0, 90, 0}, Vector3::right(), Vector3::back()},
                      TurnCase{{-90, 0, 0}, Vector3::forward(), Vector3::up()},
                      // z first, then x, then y: roll carries right to up, pitch tips up to forward, yaw to right.
                      TurnCase{{90, 90, 90}, Vector3::right(), Vector3::right()}));

TEST(QuaternionEuler, AppliesRollThenPitchThenYaw) {
    const std::vector<Vector3> angles = {{10, 20, 30}, {-45, 170, 5}, {80, -30, 200}, {0.5f, 359, 90}};
    for (const Vector3& e : angles) {
        // In a product the rightmost factor acts first, so roll about z is applied, then pitch
        // about x, then yaw about y. The x, y, z order of the vector's fields is not the order of
        // application.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << ::testing::PrintToString(e);
    }
}

TEST(QuaternionAngleAxis, MatchesHandValues) {
    // A quaternion stores the half angle: for 90 degrees both the sine and the cosine of 45
    // degrees are sqrt(0.5), which belong in y and w.
    const float h = std::sqrt(0.5f);
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(yaw.x, 0.0f, 1e-6f);
    EXPECT_NEAR(yaw.y, h, 1e-6f);
    EXPECT_NEAR(yaw.z, 0.0f, 1e-6f);
    EXPECT_NEAR(yaw.w, h, 1e-6f);
    EXPECT_TRUE(VectorNear(Quaternion::AngleAxis(180, Vector3::right()) * Vector3::up(), Vector3::down(), 1e-6f));
    // The axis length must not scale the turn. An axis of zero length names no direction and gives
    // the identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, {0, 5, 0}), Quaternion::AngleAxis(30, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity()));
}

TEST(QuaternionAngleAxis, ToAngleAxisRecoversAngleAndAxis) {
    const Vector3 axis = Vector3(1, 2, 3).normalized();
    // 250 must come back as 250, not as 110 about the reversed axis, so the negative w has to be
    // respected. At 0.5 the cosine of the half angle is about 0.99999, where little precision is
    // left to recover the angle from w alone.
    for (float angle : {0.5f, 70.0f, 179.0f, 250.0f}) {
        float readAngle = 0;
        Vector3 readAxis;
        Quaternion::AngleAxis(angle, axis).ToAngleAxis(readAngle, readAxis);
        EXPECT_NEAR(readAngle, angle, 1e-3f);
        EXPECT_TRUE(VectorNear(readAxis, axis, 1e-4f)) << angle;
    }
    // Starts at -1 so that reading 0 afterwards proves the call wrote it.
    float angle = -1;
    Vector3 readAxis;
    Quaternion::identity().ToAngleAxis(angle, readAxis);
    EXPECT_EQ(angle, 0.0f);
    // The identity has no axis of its own, but the caller still receives one of unit length.
    EXPECT_NEAR(readAxis.magnitude(), 1.0f, 1e-6f);
}

TEST(QuaternionLookRotation, MatchesHandValues) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::AngleAxis(90, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::AngleAxis(180, Vector3::up())));
    // Looking straight up with the top of the head toward back is a pure pitch, nose up.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up(), Vector3::back()), Quaternion::Euler(270, 0, 0)));
    // Rolled: forward kept, up taken from the hint.
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::left()), Quaternion::Euler(0, 0, 90)));
    // Without a direction there is nothing to look along, so the result is the identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
}

TEST(QuaternionLookRotation, PointsForwardAndKeepsUpInTheHintPlane) {
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {{1, 2, 3}, Vector3::up()}, {{-4, 0.5f, -1}, Vector3::up()}, {{0, 0, 1}, {1, 1, 0}}, {{3, -2, 0}, {0, 0, 1}}};
    for (const auto& [forward, up] : cases) {
        const Quaternion q = Quaternion::LookRotation(forward, up);
        EXPECT_TRUE(VectorNear(q * Vector3::forward(), forward.normalized(), 1e-5f));
        const Vector3 newUp = q * Vector3::up();
        // The cross product is normal to the plane holding forward and the hint, so a zero dot
        // puts the new up in that plane. The next check chooses the side: without it an
        // upside-down result would pass.
        EXPECT_NEAR(Vector3::Dot(newUp, Vector3::Cross(forward, up).normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(newUp, up), 0.0f);
    }
    // An up hint parallel to forward falls back to the shortest turn from forward: here a pitch up.
    const Quaternion upright = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    // The cross product of parallel vectors is zero and offers no side axis. A squared length of 1
    // shows the result is still a unit quaternion, and a NaN would fail here as well.
    EXPECT_NEAR(Quaternion::Dot(upright, upright), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(upright, Quaternion::Euler(270, 0, 0)));
    const Vector3 diagonal(1, 1, 0);
    // Doubling the hint shows that parallel is judged by direction, not by equal components.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(diagonal, diagonal * 2),
                             Quaternion::FromToRotation(Vector3::forward(), diagonal)));
}

TEST(QuaternionFromToRotation, TakesFromOntoTo) {
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::AngleAxis(90, Vector3::up())));
    // Lengths play no part: parallel vectors of different size need no turn.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation({2, 2, 2}, {5, 5, 5}), Quaternion::identity()));
    // Exact opposites have a zero cross product and no unique axis, since a half turn about any
    // perpendicular will do. The loop therefore checks where the vector lands and not a particular
    // quaternion. The last row is just short of opposite, where the cross product is tiny but not
    // zero.
    const std::vector<std::pair<Vector3, Vector3>> cases = {{{1, 2, 3}, {-2, 0.5f, 1}},
                                                            {Vector3::forward(), Vector3::back()},
                                                            {Vector3::right(), Vector3::left()},
                                                            {Vector3::up(), {0, -1, 1e-4f}}};
    for (const auto& [from, to] : cases) {
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(VectorNear(q * from.normalized(), to.normalized(), 1e-4f)) << ::testing::PrintToString(from);
        // The turn must be no larger than the angle between the vectors, which rules out added
        // twist about the target.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity()), Vector3::Angle(from, to), 1e-2f);
    }
}

TEST(QuaternionMeasures, InverseAngleAndEquality) {
    const Quaternion q = Quaternion::Euler(20, 75, -10);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(VectorNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-5f));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 75, 0)), 45.0f, 1e-3f);
    // The dot product here is the cosine of 0.005 degrees, about 1 - 4e-9, which rounds to 1 in a
    // float. Taking the angle from its arc cosine would give 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 0.01f)), 0.01f, 1e-4f);
    // q and -q are the same rotation; one degree apart is not.
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // One degree still leaves a dot product near 0.99996, so a comparison based on it needs a
    // tolerance finer than about 4e-5.
    EXPECT_NE(q, q * Quaternion::AngleAxis(1, Vector3::up()));
}

TEST(QuaternionInterpolation, SlerpLerpAndRotateTowards) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up())));
    // The shorter arc even when b is given with the opposite sign.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and negB is negative, so one of them must be negated before blending.
    // Otherwise the halfway point would lie 135 degrees round the other way.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    const Quaternion lerped = Quaternion::Lerp(a, negB, 0.3f);
    // Blending component by component cuts across the arc and shortens the quaternion, here to
    // about 0.94, so the result has to be normalised again.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-6f);
    // At 0.3 the blend has turned about 26.2 degrees instead of 27, well inside the tolerance.
    EXPECT_NEAR(Quaternion::Angle(a, lerped), 90.0f * 0.3f, 3.0f);  // nlerp is close to, not exactly, even speed

    // The step limit is in degrees, unlike the radians taken by Vector3::RotateTowards.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::AngleAxis(30, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500), b));  // never past the target
}

TEST(QuaternionMeasures, NormalizedAndIndexing) {
    const Quaternion q = Quaternion(0, 2, 0, 2).normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // Zero length cannot be divided out, so normalising falls back to the identity.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion().w, 1.0f);
    EXPECT_EQ(q[1], q.y);
    // Valid indices run from 0 for x to 3 for w; the cast merely discards the value.
    EXPECT_THROW((void)q[4], std::out_of_range);
}

}  // namespace
}  // namespace sortie::engine
