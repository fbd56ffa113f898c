/*
 * Checks the scalar maths helpers against values worked out by hand. Several groups walk a table
 * and stream the input into the failure message, so a broken row names itself. The damping tests
 * instead feed the returned value and the velocity, which is passed by reference, back into the
 * next call, so they judge a whole run of frames. The noise test samples a grid and checks mostly
 * properties: range, repeatability, small steps and spread.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace sortie::engine {
namespace {

// Shared by the angle and wrapping tables; a and b are the two arguments in call order.
struct BinaryCase {
    float a;
    float b;
    float expected;
};

// The result lies above -180 and up to 180 inclusive. From 0 to 190 is 190 - 360 = -170, while 0
// to -540 is an exact half turn and must come out as +180, not -180.
TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
    const std::vector<BinaryCase> cases = {{10, 350, -20}, {350, 10, 20},    {0, 180, 180}, {0, 190, -170},
                                           {720, 10, 10},  {-170, 170, -20}, {45, 45, 0},   {0, -540, 180}};
    for (const BinaryCase& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

TEST(MathfAngles, LerpAngleAndMoveTowardsAngleGoTheShortWay) {
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);  // through 360, not back through 180
    // The turn is -20, so halfway is 10 - 10 = 0. Results are not wrapped into 0..360, which is
    // why the case above expects 360 rather than 0.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step of 30 covers the whole turn of 20, so the target comes back as it was given: 10,
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowards(0, 10, 3), 3.0f, 1e-6f);
    EXPECT_NEAR(Mathf::MoveTowards(0, -10, 30), -10.0f, 1e-6f);
}

TEST(MathfRounding, RoundsHalfToEven) {
    struct Case {
        float v;
        int rounded;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The values just beside a tie
    // show that only exact halves get this treatment. 1e9 is exactly representable as a float, so
    // it must survive the trip to int unchanged.
    const std::vector<Case> cases = {{2.5f, 2},    {3.5f, 4},      {-2.5f, -2}, {-3.5f, -4},
                                     {0.5f, 0},    {1.5f, 2},      {-0.5f, 0},  {2.4999f, 2},
                                     {2.5001f, 3}, {-2.5001f, -3}, {7.0f, 7},   {1e9f, 1000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.rounded) << c.v;
        EXPECT_EQ(Mathf::Round(c.v), static_cast<float>(c.rounded)) << c.v;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    // Out of range saturates rather than wrapping.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    // NaN has no nearest integer and converting it to int directly is undefined in C++, so 0 is
    // the agreed answer.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfWrapping, RepeatAndPingPong) {
    // Negative input wraps upward: -0.5 with length 3 gives 2.5, where fmod would give -0.5. The
    // length itself is excluded, so 6 gives 0 and not 3.
    const std::vector<BinaryCase> repeat = {{3.5f, 3, 0.5f}, {-0.5f, 3, 2.5f}, {6, 3, 0}, {2.25f, 1, 0.25f}};
    for (const BinaryCase& c : repeat)
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-6f) << c.a;
    // The wave has a period of twice the length. With length 2, an input of 3 is one unit into the
    // way back, giving 2 - 1 = 1, and 4 is at the start again.
    const std::vector<BinaryCase> pingPong = {{0.5f, 1, 0.5f},    {1.5f, 1, 0.5f}, {2.25f, 1, 0.25f},
                                              {-0.25f, 1, 0.25f}, {3, 2, 1},       {4, 2, 0}};
    for (const BinaryCase& c : pingPong)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-6f) << c.a;
}

TEST(MathfInterpolation, LerpsAndInverseLerp) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
    // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1.0f);
    // An empty range would divide zero by zero; it must give 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    // The eased fraction is 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, then scaled by 10.
    EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, -1), 0.0f);
}

TEST(MathfSmoothDamp, ConvergesAndStopsOnTheTarget) {
    float value = 0;
    float velocity = 0;
    // 300 steps of 1/50 are six seconds, 24 times the smoothing time. ASSERT ends the test at the
    // first overshoot instead of repeating the message for later steps.
    for (int i = 0; i < 300; ++i) {
        value = Mathf::SmoothDamp(value, 5, velocity, 0.25f, Mathf::Infinity, 1.0f / 50.0f);
        ASSERT_LE(value, 5.0f) << "overshot at step " << i;
    }
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
    // Arriving fast, it stops on the target instead of passing it.
    float fast = 60;
    EXPECT_EQ(Mathf::SmoothDamp(9.5f, 10, fast, 0.5f, Mathf::Infinity, 0.1f), 10.0f);
    // The velocity must be cleared along with the stop, or the next call would carry the value
    // past the target.
    EXPECT_EQ(fast, 0.0f);
    // No time passing changes nothing.
    float still = 1;
    EXPECT_EQ(Mathf::SmoothDamp(3, 5, still, 0.25f, Mathf::Infinity, 0), 3.0f);
    EXPECT_EQ(still, 1.0f);
}

TEST(MathfSmoothDamp, AngleTakesTheShortWayRound) {
    float angle = 350;
    float velocity = 0;
    for (int i = 0; i < 300; ++i) {
        angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        // The angle climbs from 350 toward 370. A result wrapped into 0..360 would drop to about
        // 10 and fail here, so the running angle has to stay continuous; the final check therefore
        // uses DeltaAngle.
        ASSERT_GE(angle, 350.0f - 1e-3f) << "turned the long way at step " << i;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 1e-3f);
}

TEST(MathfComparison, ApproximatelySignAndClamp) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // A difference of 1e-5 near 1 is too much, while 0.5 in a million, a ratio of 5e-7, is
    // accepted below.
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative tolerance
    // A purely relative tolerance would shrink to nothing at zero, so a small absolute floor is
    // needed as well.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));

    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Zero counts as positive whatever its sign bit.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);

    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    // Mixed argument types resolve to float instead of an ambiguous call.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(1.5, 0, 1)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Max(0, 2.5f)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Min(2, 3)), int>);
    EXPECT_EQ(Mathf::Clamp(1.5, 0, 1), 1.0f);
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Min({3.0f, 1.0f, 2.0f}), 1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // An empty list has no largest element; it yields 0 rather than reading past the end.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(MathfPowers, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Zero and negatives are not powers and map to 0. Closest picks the nearer side: 5 is 1 from 4
    // and 3 from 8. 96 is 32 from both 64 and 128, and the tie goes up.
    const std::vector<Case> cases = {{0, false, 0, 0},      {1, true, 1, 1},   {2, true, 2, 2},
                                     {5, false, 8, 4},      {7, false, 8, 8},  {64, true, 64, 64},
                                     {96, false, 128, 128}, {-8, false, 0, 0}, {1000, false, 1024, 1024}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(MathfColourSpace, GammaCurveMatchesSrgb) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.02f), 0.02f / 12.92f, 1e-7f);  // the linear toe
    EXPECT_NEAR(Mathf::GammaToLinearSpace(1.0f), 1.0f, 1e-6f);
    // 0.01 sits on the linear toe and 0.2 upward on the power curve, so the round trip covers both
    // branches.
    for (float v : {0.0f, 0.01f, 0.2f, 0.5f, 0.9f}) {
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
    }
}

TEST(MathfNoise, PerlinNoiseIsDeterministicSmoothAndInRange) {
    // Started at the opposite ends of the range so that the first sample replaces both.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // x runs from -7 to about 20, so negative coordinates and many lattice cells are
            // covered.
            const float x = i * 0.137f - 7.0f;
            const float y = j * 0.091f + 1000.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
            // A step of 0.001 may move the result by less than 0.01, which catches jumps at cell
            // borders.
            ASSERT_LT(Mathf::Abs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f) << x << ", " << y;
            lowest = Mathf::Min(lowest, n);
            highest = Mathf::Max(highest, n);
        }
    }
    // Uses most of its range rather than hovering at one value.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    EXPECT_EQ(Mathf::PerlinNoise(3, 4), 0.5f);  // zero on the lattice
}

}  // namespace
}  // namespace sortie::engine
