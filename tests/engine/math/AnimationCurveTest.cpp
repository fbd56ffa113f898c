#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The curve remembers the segment it last read; whatever the order of the reads, and whatever was done to the keys
// in between, every value is the one a search of the keys gives, bit for bit.
float Searched(const std::vector<Keyframe>& keys, float time) {
    if (!(time > keys.front().time)) return keys.front().value;
    if (!(time < keys.back().time)) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float s = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * (s * s * (3.0f - 2.0f * s));
}

struct ReadOrder {
    const char* name;
    std::vector<float> times;
};

void PrintTo(const ReadOrder& c, std::ostream* os) {
    *os << c.name;
}

class CurveReadOrderTest : public ::testing::TestWithParam<ReadOrder> {};

TEST_P(CurveReadOrderTest, GivesTheSearchedValueBitForBit) {
    const AnimationCurve curve{{0, 0}, {0.5f, 2}, {1, -1}, {2, 4}, {3.5f, 3}, {4, 8}, {7, 1}, {9, 9}};
    for (float t : GetParam().times)
        EXPECT_EQ(curve.Evaluate(t), Searched(curve.keys(), t)) << "t=" << t;
}

std::vector<float> Sweep(float from, float to, int steps) {
    std::vector<float> out;
    for (int i = 0; i <= steps; ++i)
        out.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveReadOrderTest,
    ::testing::Values(ReadOrder{"forward", Sweep(-1, 10, 997)}, ReadOrder{"backward", Sweep(10, -1, 997)},
                      ReadOrder{"jumps", {8.5f, 0.1f, 3.9f, 0.6f, 9.5f, 2.0f, 1.999f, 0.5f, 0.4999f, 7.0f, 6.9f}},
                      ReadOrder{"on the keys", {0, 0.5f, 1, 2, 3.5f, 4, 7, 9, 7, 4, 3.5f, 2, 1, 0.5f, 0}},
                      ReadOrder{"ends and beyond", {9, -5, 0, 20, 8.999f, 1e-7f, -1e-7f}}));

// A curve read from a segment its reader keeps gives what the curve gives, bit for bit, whatever the kept segment
// says: read in turn with one kept segment, as a wing cell reads a shared section curve step after step, through the
// places where a kept segment goes wrong (a key's own time, the first key, the ends and beyond, a NaN, a jump across
// the curve, keys replaced under a kept segment, a curve longer than a small segment index can name). For a small
// kept index and one as wide as the curve's own.
template <class Segment>
void ReadThroughAKeptSegment() {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Keys that are not flat neighbours, with a first key of value -0 (a cubic read at its time would give +0).
    AnimationCurve section({{-90, -0.0f}, {-12, 0.8f}, {-2, -0.1f}, {0, 0.05f}, {2, 0.25f}, {12, 1.2f}, {90, 0.1f}});
    std::vector<Keyframe> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({static_cast<float>(i) * 0.5f, std::sin(static_cast<float>(i) * 0.37f)});
    const AnimationCurve longCurve(many);
    const AnimationCurve single({{3, 7.5f}}), none, infinite({{0, 1}, {1, inf}, {2, 0}});
    struct Case {
        const char* name;
        const AnimationCurve* curve;
        float time;
        std::function<void()> before = nullptr;  // done to the curve before this read
    } cases[] = {
        {"inside a segment, first read", &section, 1.3f},
        {"the same segment", &section, 1.7f},
        {"the next segment", &section, 2.5f},
        {"on an inner key's time", &section, 2.0f},
        {"on the key at zero", &section, 0.0f},
        {"negative zero", &section, -0.0f},
        {"far across the curve", &section, -50.0f},
        {"on the first key's time", &section, -90.0f},
        {"just after the first key", &section, std::nextafter(-90.0f, 0.0f)},
        {"on the last key's time", &section, 90.0f},
        {"just before the last key", &section, std::nextafter(90.0f, 0.0f)},
        {"beyond the last key", &section, 400.0f},
        {"before the first key", &section, -400.0f},
        {"a NaN", &section, nan},
        {"back inside after a NaN", &section, 11.0f},
        {"keys replaced: fewer of them, the kept segment now past the last", &section, 20.0f,
         [&] {
             section.SetKeys({{-30, 1}, {30, -1}});
         }},
        {"keys replaced: the same count, other times", &section, 5.0f,
         [&] {
             section.SetKeys({{-30, 1}, {4, 2}, {6, 3}, {30, -1}});
         }},
        {"a long curve, a segment the kept one can name", &longCurve, 20.25f},
        {"a long curve past the segments a small index can name", &longCurve, 140.3f},
        {"the same far segment again", &longCurve, 140.4f},
        {"on a far key's time", &longCurve, 140.0f},
        {"one key", &single, 2.0f},
        {"one key, on its time", &single, 3.0f},
        {"no keys", &none, 1.0f},
        {"a key of infinite value", &infinite, 0.5f},
        {"on the infinite key's time", &infinite, 1.0f},
    };
    Segment segment = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        const float want = c.curve->Evaluate(c.time);
        if (c.curve->length() > 0) {
            const float searched = Searched(c.curve->keys(), c.time);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(want), std::bit_cast<std::uint32_t>(searched));
        }
        const float got = c.curve->Evaluate(c.time, segment);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << got << " vs " << want;
        // Read again from the segment the first read kept.
        const float again = c.curve->Evaluate(c.time, segment);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again), std::bit_cast<std::uint32_t>(want)) << again << " vs " << want;
    }
    // A dense sweep back and forth across the section's first curve, one kept segment throughout.
    const AnimationCurve fresh({{-90, -0.0f}, {-12, 0.8f}, {-2, -0.1f}, {0, 0.05f}, {2, 0.25f}, {12, 1.2f}, {90, 0.1f}});
    for (int i = 0; i < 4000; ++i) {
        const float time = 100.0f * std::sin(static_cast<float>(i) * 0.013f) * std::cos(static_cast<float>(i) * 0.7f);
        const float want = Searched(fresh.keys(), time);
        const float got = fresh.Evaluate(time, segment);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << "at " << time;
    }
}

TEST(AnimationCurveEvaluate, ACurveReadFromAKeptSegmentGivesWhatTheCurveGives) {
    {
        SCOPED_TRACE("a one-byte kept segment");
        ReadThroughAKeptSegment<std::uint8_t>();
    }
    {
        SCOPED_TRACE("a kept segment as wide as the curve's own");
        ReadThroughAKeptSegment<std::size_t>();
    }
}

// Readers keeping their own segments do not move each other's, nor the curve's own: each reads its own place.
TEST(AnimationCurveEvaluate, KeptSegmentsAreTheReadersOwn) {
    const AnimationCurve curve{{0, 0}, {1, 1}, {2, 0}, {3, 5}, {4, 2}, {5, 7}};
    std::uint8_t low = 0, high = 0;
    const float times[][2] = {{0.25f, 4.5f}, {0.5f, 4.25f}, {1.5f, 3.5f}, {0.75f, 4.75f}};
    for (const auto& t : times) {
        EXPECT_EQ(curve.Evaluate(t[0], low), Searched(curve.keys(), t[0]));
        EXPECT_EQ(curve.Evaluate(t[1], high), Searched(curve.keys(), t[1]));
        EXPECT_EQ(low, static_cast<std::uint8_t>(std::floor(t[0])));
        EXPECT_EQ(high, static_cast<std::uint8_t>(std::floor(t[1])));
        EXPECT_EQ(curve.Evaluate(2.5f), Searched(curve.keys(), 2.5f));
    }
}

TEST(AnimationCurveEvaluate, KeyEditsAfterAReadGiveTheNewCurve) {
    AnimationCurve curve{{0, 0}, {1, 1}, {2, 0}, {3, 5}, {4, 2}};
    EXPECT_EQ(curve.Evaluate(3.5f), Searched(curve.keys(), 3.5f));  // remembers the last segment
    // Fewer keys than the remembered segment's index, then keys that move under it.
    curve.SetKeys({{0, 1}, {10, 3}});
    EXPECT_EQ(curve.Evaluate(3.5f), Searched(curve.keys(), 3.5f));
    curve.AddKey(3, 7);
    curve.AddKey(5, -2);
    EXPECT_EQ(curve.Evaluate(3.5f), Searched(curve.keys(), 3.5f));
    EXPECT_EQ(curve.Evaluate(4.5f), Searched(curve.keys(), 4.5f));
    ASSERT_TRUE(curve.RemoveKey(1));
    EXPECT_EQ(curve.Evaluate(4.5f), Searched(curve.keys(), 4.5f));
    // A copy reads the same as the curve it was made from.
    const AnimationCurve copy = curve;
    for (float t : {9.0f, 0.5f, 4.9f})
        EXPECT_EQ(copy.Evaluate(t), Searched(curve.keys(), t)) << t;
}

}  // namespace
}  // namespace sortie::engine
