#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

// A column of keys every `step` degrees from `from` to 30, its values shaped by `scale` and `bend`.
AnimationCurve Column(float from, float step, float scale, float bend) {
    std::vector<engine::Keyframe> keys;
    for (float a = from; a <= 30.0f; a += step)
        keys.push_back({a, scale * std::sin(a * 0.05f) + bend * a * a * 0.001f});
    return AnimationCurve(keys);
}

TEST(SuperfoilTest, ReadersKeepingTheirOwnSegmentsReadWhatTheTableGives) {
    // Columns sharing their angles, one with angles of its own, one of a single key; a table whose columns are not
    // ascending; an empty and a mismatched one.
    Superfoil::Table shared;
    shared.mach = {0.25f, 0.5f, 0.75f, 1.25f, 1.5f};
    shared.curves = {Column(-20, 2, 1.0f, 0.0f), Column(-20, 2, 1.1f, 0.5f), Column(-17, 3.5f, 0.8f, 1.0f),
                     Column(-20, 2, 0.6f, 2.0f), AnimationCurve{{4.0f, 0.2f}}};
    Superfoil::Table flat = shared;
    flat.mach = {0.5f, 0.5f, 0.4f, 1.0f, 1.0f};
    Superfoil::Table mismatched = shared;
    mismatched.curves.pop_back();
    const Superfoil::Table tables[] = {shared, flat, Superfoil::Table{}, mismatched};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each reader flies its own way through angle and Mach: slowly, by jumps, onto keys and columns, past the ends.
    struct Reading {
        double alpha, mach;
    };
    const std::vector<std::vector<Reading>> readers = {
        {{0.0, 0.2}, {0.3, 0.25}, {0.7, 0.3}, {1.1, 0.31}, {2.0, 0.5}, {2.4, 0.6}, {3.9, 0.75}, {4.0, 0.95}},
        {{-25.0, 1.7}, {-20.0, 1.5}, {-19.99, 1.45}, {-18.0, 1.25}, {12.0, 1.0}, {29.9, 0.8}, {30.0, 0.5}, {45.0, 0.1}},
        {{5.0, nan}, {nan, 0.7}, {5.0, 0.7}, {-17.0, 0.85}, {-13.5, 0.9}, {-13.5001, 1.3}, {8.0, 1.49}, {8.0, 1.51}},
        {{10.0, 0.45}, {-10.0, 0.45}, {10.0, 1.4}, {-10.0, 1.4}, {0.0, 0.0}, {-0.0, -1.0}, {1e-7, 0.3}, {2.0, 1.2}},
    };
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        const Superfoil::Table& table = tables[t];
        std::vector<std::uint8_t> segments(readers.size(), 0);
        // The readers take turns, as a surface's cells do within a step.
        for (std::size_t k = 0; k < readers[0].size(); ++k) {
            for (std::size_t r = 0; r < readers.size(); ++r) {
                const Reading& at = readers[r][k];
                const double plain = Superfoil::Lookup(table, at.alpha, at.mach);
                const double kept = Superfoil::Lookup(table, at.alpha, at.mach, segments[r]);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(kept), std::bit_cast<std::uint64_t>(plain))
                    << "table " << t << ", reader " << r << ", reading " << k << ": " << at.alpha << " deg, M "
                    << at.mach << ": " << kept << " against " << plain;
            }
        }
    }
    Superfoil foil;
    foil.m_CL = shared;
    foil.m_CD = tables[1];
    std::uint8_t lift = 0, drag = 0;
    for (const Reading& at : readers[1]) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(foil.CL(at.alpha, at.mach, lift)),
                  std::bit_cast<std::uint64_t>(foil.CL(at.alpha, at.mach)));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(foil.CD(at.alpha, at.mach, drag)),
                  std::bit_cast<std::uint64_t>(foil.CD(at.alpha, at.mach)));
    }
}

}  // namespace
}  // namespace sortie
