#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sortie::engine {
namespace {

struct SampleCase {
    float time;
    float value;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << "t=" << c.time;
}

class TwoKeyCurveTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TwoKeyCurveTest, FollowsTheFlatTangentCubic) {
    const AnimationCurve curve{{0, 0}, {1, 1}};
    EXPECT_NEAR(curve.Evaluate(GetParam().time), GetParam().value, 1e-6f);
}

// 3s^2 - 2s^3 by hand, and the end values held on either side.
INSTANTIATE_TEST_SUITE_P(Table, TwoKeyCurveTest,
                         ::testing::Values(SampleCase{0, 0}, SampleCase{0.25f, 0.15625f}, SampleCase{0.5f, 0.5f},
                                           SampleCase{0.75f, 0.84375f}, SampleCase{0.9f, 0.972f}, SampleCase{1, 1},
                                           SampleCase{-3, 0}, SampleCase{1.5f, 1}, SampleCase{100, 1}));

TEST(AnimationCurveEvaluate, ScalesTheCubicToEachSegment) {
    const AnimationCurve curve{{2, 10}, {4, 20}, {5, 14}};
    EXPECT_NEAR(curve.Evaluate(2.5f), 10 + 10 * 0.15625f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(3), 15, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(4.5f), 17, 1e-5f);
    EXPECT_EQ(curve.Evaluate(1), 10.0f);
    EXPECT_EQ(curve.Evaluate(6), 14.0f);
}

TEST(AnimationCurveEvaluate, FlatAtKeysAndNeverOvershoots) {
    const AnimationCurve curve{{0, 0}, {1, 1}, {2, 0}, {3, 0.5f}};
    EXPECT_NEAR(curve.Evaluate(1 - 1e-3f), 1, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1 + 1e-3f), 1, 1e-5f);
    const auto& keys = curve.keys();
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float low = std::min(keys[i].value, keys[i + 1].value);
        const float high = std::max(keys[i].value, keys[i + 1].value);
        for (int step = 0; step <= 100; ++step) {
            const float t = keys[i].time + (keys[i + 1].time - keys[i].time) * step / 100.0f;
            const float v = curve.Evaluate(t);
            EXPECT_GE(v, low - 1e-6f) << t;
            EXPECT_LE(v, high + 1e-6f) << t;
        }
    }
}

TEST(AnimationCurveEvaluate, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve single{{3, 7}};
    for (float t : {-10.0f, 3.0f, 50.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
    // A NaN time is answered, not read past the end of the keys.
    EXPECT_EQ(AnimationCurve({{0, 2}, {1, 3}}).Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

TEST(AnimationCurveKeys, InputIsSortedAndLaterDuplicatesWin) {
    const AnimationCurve curve(std::vector<Keyframe>{{2, 5}, {0, 1}, {1, 3}, {0, 7}});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[0].value, 7.0f);
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 4.0f, 1e-6f);
}

TEST(AnimationCurveKeys, AddRemoveAndMove) {
    AnimationCurve curve{{0, 0}, {1, 1}};
    EXPECT_EQ(curve.AddKey(0.5f, 9), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 4), 1);  // same time: replaced, not added
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.Evaluate(0.5f), 4.0f);
    EXPECT_EQ(curve.AddKey(-1, 2), 0);
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 2), -1);
    EXPECT_EQ(curve.length(), 4);

    EXPECT_FALSE(curve.RemoveKey(-1));
    EXPECT_FALSE(curve.RemoveKey(4));
    EXPECT_TRUE(curve.RemoveKey(0));
    EXPECT_EQ(curve.keys().front().time, 0.0f);

    // Keys now at 0, 0.5, 1; moving the first past the others re-sorts it.
    EXPECT_EQ(curve.MoveKey(0, {5, 8}), 2);
    EXPECT_EQ(curve.keys().back().value, 8.0f);
    EXPECT_EQ(curve.MoveKey(7, {5, 8}), -1);
    // Moving onto an occupied time replaces the key there.
    EXPECT_EQ(curve.MoveKey(0, {1, 6}), 0);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.Evaluate(1), 6.0f);
}

TEST(AnimationCurveFactories, ConstantAndLinear) {
    const AnimationCurve constant = AnimationCurve::Constant(0, 2, 3);
    for (float t : {-1.0f, 0.7f, 5.0f})
        EXPECT_EQ(constant.Evaluate(t), 3.0f);
    const AnimationCurve ease = AnimationCurve::Linear(0, 10, 2, 20);
    EXPECT_EQ(ease.length(), 2);
    EXPECT_NEAR(ease.Evaluate(0.5f), 10 + 10 * 0.15625f, 1e-5f);  // eased, not straight
    EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 6).length(), 1);
}

}  // namespace
}  // namespace sortie::engine
