/*
 * Seeds the shared generator, draws from it and checks the results for exact replay, for bounds
 * and for spread. Random is used through static calls, so a test fixes the state before its first
 * draw, by InitState or by building a World with a seed. The sequence tests compare whole vectors
 * from Draw, while the range and geometry tests hold thousands of single draws to limits.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/World.h"

namespace sortie::engine {
namespace {

// A mix of every kind of draw, so that a sequence compares as a whole.
std::vector<float> Draw(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-3.0f, 3.0f));
        out.push_back(Random::onUnitSphere().x);
    }
    return out;
}

TEST(RandomSequence, SameSeedRepeatsTheSequence) {
    Random::InitState(1234);
    const std::vector<float> a = Draw(50);
    Random::InitState(1234);
    // Vector equality is exact, float by float with no tolerance: 50 rounds of four draws give 200
    // values that must all agree.
    EXPECT_EQ(Draw(50), a);
    Random::InitState(1235);
    EXPECT_NE(Draw(50), a);
}

TEST(RandomSequence, SavedStateReplays) {
    Random::InitState(9);
    Draw(3);
    const Random::State saved = Random::state();
    const std::vector<float> a = Draw(20);
    Random::SetState(saved);
    EXPECT_EQ(Draw(20), a);
}

TEST(RandomSequence, AWorldMadeWithASeedDrawsTheSameSequence) {
    std::vector<float> first;
    {
        World::Settings settings;
        settings.seed = 77;
        World world(settings);
        first = Draw(20);
    }
    // Leaves the state elsewhere, so the match below can only come from the second World seeding
    // the generator itself.
    Random::InitState(5);
    Draw(7);  // whatever ran in between
    World::Settings settings;
    settings.seed = 77;
    World world(settings);
    EXPECT_EQ(Draw(20), first);
}

struct IntRange {
    int a;
    int b;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, LiesInAToBMinusOneOrIsAWhenEmpty) {
    const IntRange r = GetParam();
    // Unsigned arithmetic wraps where a signed product would overflow, as it would for the lowest
    // int times 31. The range {3, 4} gives seed 3 * 31 + 4 = 97.
    Random::InitState(static_cast<int>(static_cast<unsigned>(r.a) * 31u + static_cast<unsigned>(r.b)));
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        const int v = Random::Range(r.a, r.b);
        if (r.b <= r.a) {
            ASSERT_EQ(v, r.a);
        } else {
            ASSERT_GE(v, r.a);
            ASSERT_LT(v, r.b);
        }
        seen.insert(v);
    }
    // Small spans are covered end to end.
    if (r.b > r.a && static_cast<long long>(r.b) - r.a <= 20) {
        // Widening comes before the subtraction, because the span from lowest to highest int does
        // not fit an int. For {-20, -1} the 19 values -20 to -2 must all have been seen.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(r.b) - r.a);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RandomIntRange,
    ::testing::Values(IntRange{0, 10}, IntRange{-5, 5}, IntRange{3, 4}, IntRange{5, 5}, IntRange{7, 2},
                      IntRange{-20, -1}, IntRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                      IntRange{std::numeric_limits<int>::max() - 3, std::numeric_limits<int>::max()}));

struct FloatRange {
    float a;
    float b;
};

class RandomFloatRange : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, LiesInsideBothBoundsIncluded) {
    const FloatRange r = GetParam();
    const float lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
    Random::InitState(42);
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(r.a, r.b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        seenLo = std::min(seenLo, v);
        seenHi = std::max(seenHi, v);
    }
    // Both ends are reached to within a small part of the span.
    EXPECT_LE(seenLo - lo, (hi - lo) * 0.01f);
    // For {100, 100.5} the gap may be 0.005; for {3, 3} it must be zero, which the asserts in the
    // loop already force.
    EXPECT_LE(hi - seenHi, (hi - lo) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, RandomFloatRange,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-2.5f, 2.5f}, FloatRange{3, 3},
                                           FloatRange{5, -5}, FloatRange{100, 100.5f}));

TEST(RandomValue, ValueCoversZeroToOne) {
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomSphere, InsideUnitSphereStaysInsideAndFillsIt) {
    Random::InitState(11);
    int outerShell = 0;
    for (int i = 0; i < 5000; ++i) {
        const Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // About 1355 of the 5000 points should land here, 0.271 of them; the tolerance of 0.03
        // allows 150 either way.
        if (p.magnitude() > 0.9f) ++outerShell;
    }
    // A uniform ball keeps 27% of its volume beyond radius 0.9.
    EXPECT_NEAR(outerShell / 5000.0, 1.0 - 0.9 * 0.9 * 0.9, 0.03);
}

TEST(RandomSphere, OnUnitSphereHasLengthOneAndNoPreferredSide) {
    Random::InitState(12);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        const Vector3 p = Random::onUnitSphere();
        ASSERT_NEAR(p.magnitude(), 1.0f, 1e-5f);
        sum = sum + p;
    }
    // Random unit vectors nearly cancel: the mean of 5000 has a typical length near 1 /
    // sqrt(5000), about 0.014, so 0.05 leaves room for chance but not for a clear bias.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}

TEST(RandomRotation, IsAUnitQuaternion) {
    Random::InitState(13);
    for (int i = 0; i < 1000; ++i) {
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace sortie::engine
