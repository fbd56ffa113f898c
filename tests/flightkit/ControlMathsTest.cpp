#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/flightkit/Actuator.h"
#include "game/flightkit/FPID.h"
#include "game/flightkit/Lag.h"
#include "game/flightkit/LeadLagCompensator.h"
#include "game/flightkit/LeadingEdgeFlap.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SecondOrderFilter.h"
#include "game/flightkit/Transformation.h"

namespace sortie {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(KitLag, ZeroOrNegativeStepKeepsTheOutput) {
    Lag lag;
    lag.m_timeConstant = 0.5;
    lag.Compute(2.0, 0.1);
    const double before = lag.m_output;
    EXPECT_DOUBLE_EQ(lag.Compute(10.0, 0.0), before);
    EXPECT_DOUBLE_EQ(lag.Compute(10.0, -0.1), before);
}

TEST(KitLag, ReachesTheExactFirstOrderResponse) {
    struct Case {
        double timeConstant, dt;
        int steps;
    };
    for (const Case& c : std::vector<Case>{{1.0, 0.02, 50}, {0.25, 0.01, 25}, {2.0, 0.5, 4}}) {
        Lag lag;
        lag.m_timeConstant = c.timeConstant;
        for (int i = 0; i < c.steps; ++i)
            lag.Compute(1.0, c.dt);
        EXPECT_NEAR(lag.m_output, 1.0 - std::exp(-c.dt * c.steps / c.timeConstant), 1e-12) << c.timeConstant;
    }
}

// The step's share is kept between steps: a changed time constant or step length must be read at once.
TEST(KitLag, AChangedTimeConstantOrStepIsUsedAtOnce) {
    Lag lag;
    double expected = 0.0;
    const struct {
        double timeConstant, dt;
    } steps[] = {{0.5, 0.02}, {0.5, 0.02}, {0.2, 0.02}, {0.2, 0.05}, {0.2, 0.05}, {0.5, 0.02}};
    for (const auto& s : steps) {
        lag.m_timeConstant = s.timeConstant;
        expected += (1.0 - expected) * (1.0 - std::exp(-s.dt / s.timeConstant));
        EXPECT_EQ(lag.Compute(1.0, s.dt), expected) << s.timeConstant << " " << s.dt;
    }
}

TEST(KitPid, IntegralAndAntiWindup) {
    struct Case {
        FPID::AntiWindup mode;
        double error;
        double expectedIntegral;  // after a first step with error 0.5 that filled it to 0.05
    };
    const std::vector<Case> cases{
        {FPID::AntiWindup::Active, 150.0, 0.0},  // outside the band: reset
        {FPID::AntiWindup::Active, 100.0, 1.0},  // on the band edge: integrates, clamped to the maximum
        {FPID::AntiWindup::Off, 150.0, 1.0},     // no anti-windup: integrates, clamped
        {FPID::AntiWindup::Active, -0.5, 0.0},   // back to zero
    };
    for (const Case& c : cases) {
        FPID pid;
        pid.m_Ki = 1.0;
        pid.m_antiWindup = c.mode;
        pid.Compute(0.5, 0.1);
        ASSERT_NEAR(pid.m_integral, 0.05, 1e-12);
        pid.Compute(c.error, 0.1);
        EXPECT_NEAR(pid.m_integral, c.expectedIntegral, 1e-12) << c.error;
    }
}

TEST(KitPid, DerivativeFormsAndLimits) {
    FPID a;
    a.m_Kp = 0.1;
    a.m_Kd = 0.01;
    a.m_maximum = 10.0;
    a.m_minimum = -10.0;
    a.Compute(1.0, 0.1);                                       // m_error becomes 1
    EXPECT_NEAR(a.Compute(2.0, 0.1), 0.2 + 0.01 * 10, 1e-12);  // (2 - 1) / 0.1 x Kd
    FPID b = a;
    EXPECT_NEAR(b.Compute(2.0, 5.0, 0.1), 0.2 - 0.05, 1e-12);  // rate form subtracts Kd x rate

    FPID limited;
    limited.m_Kp = 10.0;
    limited.m_Kd = 0.0;
    EXPECT_DOUBLE_EQ(limited.Compute(1.0, 0.02), 1.0);
    EXPECT_DOUBLE_EQ(limited.Compute(-1.0, 0.02), -1.0);
    limited.m_multiplier = 3.0;  // held to 0..1
    limited.Compute(0.05, 0.02);
    EXPECT_DOUBLE_EQ(limited.m_multiplier, 1.0);
    EXPECT_NEAR(limited.m_output, 0.5, 1e-12);
}

TEST(KitPid, NonFiniteErrorGivesZero) {
    FPID pid;
    pid.m_Ki = 1.0;
    EXPECT_DOUBLE_EQ(pid.Compute(kNaN, 0.02), 0.0);
    EXPECT_DOUBLE_EQ(pid.m_integral, 0.0);
    EXPECT_DOUBLE_EQ(pid.Compute(1.0, 0.0), 0.0);  // zero step: derivative not finite
}

TEST(KitSecondOrderFilter, StructuralFilterPassesAConstantWithUnitGain) {
    SecondOrderFilter f;
    f.Initialize(4, 64, 6400, 1, 80, 6400);
    double y = 0.0;
    for (int i = 0; i < 500; ++i)
        y = f.Compute(0.3, 0.02);
    EXPECT_NEAR(y, 0.3, 1e-9);
}

TEST(KitSecondOrderFilter, LowPassSettlesAndIgnoresBadSteps) {
    SecondOrderFilter f;
    f.Initialize(0, 0, 100, 1, 14, 100);  // ωn 10 rad/s, ζ 0.7
    double y = 0.0;
    for (int i = 0; i < 300; ++i)
        y = f.Compute(2.0, 0.01);
    EXPECT_NEAR(y, 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(f.Compute(5.0, 0.0), y);
    // A non-finite input counts as 0: the output heads back to 0 instead of turning NaN.
    for (int i = 0; i < 300; ++i)
        y = f.Compute(kNaN, 0.01);
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_NEAR(y, 0.0, 1e-6);
}

TEST(KitLeadLag, SettlesAtTheSteadyStateGain) {
    struct Case {
        double c1, c2, c3, c4, gain;
    };
    for (const Case& c : std::vector<Case>{{6, 0, 1, 20, 0.0}, {1, 2, 1, 4, 0.5}, {0.5, 3, 0.1, 3, 1.0}}) {
        LeadLagCompensator ll;
        ll.Initialize(c.c1, c.c2, c.c3, c.c4);
        double y = 0.0;
        for (int i = 0; i < 2000; ++i)
            y = ll.Compute(1.0, 0.01);
        EXPECT_NEAR(y, c.gain, 1e-6) << c.c1 << " " << c.c2;
        EXPECT_DOUBLE_EQ(ll.Compute(7.0, 0.0), y);
    }
}

TEST(KitActuator, ClampsCommandAndRate) {
    struct Case {
        double command, dt;
        int steps;
        double expected;
    };
    const std::vector<Case> cases{
        {5.0, 0.01, 1, 0.5},     // (5 - 0) / 0.1 = 50 deg/s, under the rate limit
        {30.0, 0.01, 1, 0.6},    // command held at 10: 100 deg/s limited to 60
        {-30.0, 0.01, 1, -0.6},  // the other way
        {30.0, 0.02, 500, 10.0}  // settles at the maximum
    };
    for (const Case& c : cases) {
        Actuator a;
        for (int i = 0; i < c.steps; ++i)
            a.Evaluate(c.command, c.dt);
        EXPECT_NEAR(a.deflection, c.expected, 1e-9) << c.command;
        EXPECT_NEAR(a.Timer, c.dt * c.steps, 1e-9);
    }
}

TEST(KitActuator, NonFiniteLagGivesNoMotion) {
    Actuator a;
    a.actuationLag = 0.0;  // 0 / 0 at the command
    a.Evaluate(0.0, 0.02);
    EXPECT_DOUBLE_EQ(a.deflection, 0.0);
    EXPECT_DOUBLE_EQ(a.δdot, 0.0);
}

TEST(KitLeadingEdgeFlap, StaysWithinZeroAndItsMaximum) {
    LeadingEdgeFlap lef;
    lef.Initialize(25.0, 30.0, 0.1, 1.38, 9.05, 1.45);
    EXPECT_DOUBLE_EQ(lef.αBias, 7.25);
    EXPECT_DOUBLE_EQ(lef.actuator.minimumDeflection, 0.0);
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 2000; ++i) {
        const double α = 30.0 * std::sin(i * 0.01) + (i % 97 == 0 ? kNaN : 0.0);
        const double q̄ = 5000.0 + 40000.0 * (i % 300) / 300.0;
        const double d = lef.Evaluate(q̄, 101325.0, α, 0.02);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_GE(lowest, 0.0);
    EXPECT_LE(highest, 25.0);
    EXPECT_GT(highest, 20.0);              // it does reach well out at high angles of attack
    lef.Evaluate(1000.0, 0.0, 5.0, 0.02);  // Ps 0: the command is not finite and counts as 0
    EXPECT_DOUBLE_EQ(lef.deflection, 0.0);
}

// A memo runs its function again exactly when an input's bits change, and on its first read whatever the inputs
// are (its kept key starts as the bits of zero). Read in turn, each row says whether the function runs again.
TEST(KitMemo, RecomputesExactlyWhenAnInputsBitsChange) {
    const double otherNaN = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kNaN) | 1u);
    struct Case {
        const char* name;
        double a, b;
        bool runs;
    } cases[] = {
        {"first read, of zeros", 0.0, 0.0, true},
        {"the same again", 0.0, 0.0, false},
        {"first input's sign", -0.0, 0.0, true},
        {"still negative zero", -0.0, 0.0, false},
        {"second input changed", -0.0, 1.0, true},
        {"a NaN", kNaN, 1.0, true},
        {"the same NaN", kNaN, 1.0, false},
        {"a NaN of another payload", otherNaN, 1.0, true},
        {"back to numbers", 2.0, 1.0, true},
        {"second input back to zero", 2.0, 0.0, true},
    };
    // Inside a record after a flag, as the cells hold them; one of one result and one of two.
    struct Holder {
        bool flag = false;
        Memo<2> memo;
        bool other = false;
        Memo<2, 2> pair;
    } holder;
    int runs = 0, pairRuns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = runs, pairBefore = pairRuns;
        const double got = holder.memo.Get({c.a, c.b}, [&] { return static_cast<double>(++runs); });
        EXPECT_EQ(runs - before, c.runs ? 1 : 0);
        EXPECT_EQ(got, static_cast<double>(runs)) << "the kept value is the last run's";
        const auto both = holder.pair.GetAll({c.a, c.b}, [&] {
            ++pairRuns;
            return std::array<double, 2>{static_cast<double>(pairRuns), -0.5 * pairRuns};
        });
        EXPECT_EQ(pairRuns - pairBefore, c.runs ? 1 : 0);
        EXPECT_EQ(both[0], static_cast<double>(pairRuns)) << "the kept values are the last run's";
        EXPECT_EQ(both[1], -0.5 * pairRuns);
    }
}

// Every input of a memo is a key of its own: a change of any one of them, by one bit, runs the function again and
// the same inputs after it do not. For each count of inputs the cells use, each input in turn is changed by each
// of the differences that an equality of values would miss or over-report.
TEST(KitMemo, EachInputIsAKeyOfItsOwn) {
    const double otherNaN = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kNaN) | 1u);
    const struct {
        const char* name;
        double from, to;
    } changes[] = {
        {"the sign of zero", 0.0, -0.0},
        {"a NaN's payload", kNaN, otherNaN},
        {"one bit of a number", 1.0, std::nextafter(1.0, 2.0)},
        {"a number to NaN", 3.5, kNaN},
    };
    auto check = [&](auto& memo, auto base) {
        constexpr std::size_t n = std::tuple_size_v<decltype(base)>;
        int runs = 0;
        auto read = [&](const decltype(base)& inputs) {
            const int before = runs;
            memo.GetAll(inputs, [&] {
                ++runs;
                return std::array<double, 2>{static_cast<double>(runs), 0.0};
            });
            return runs - before;
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.name);
            for (std::size_t i = 0; i < n; ++i) {
                SCOPED_TRACE(i);
                auto inputs = base;
                inputs[i] = change.from;
                read(inputs);
                EXPECT_EQ(read(inputs), 0) << "unchanged inputs";
                inputs[i] = change.to;
                EXPECT_EQ(read(inputs), 1) << "input " << i << " changed alone";
                EXPECT_EQ(read(inputs), 0) << "the changed inputs again";
            }
        }
    };
    Memo<1, 2> one;
    Memo<2, 2> two;
    Memo<3, 2> three;
    check(one, std::array<double, 1>{2.0});
    check(two, std::array<double, 2>{2.0, -7.25});
    check(three, std::array<double, 3>{2.0, -7.25, 1e-300});
}

TEST(KitMathBase, ChordAreaAndEfficiency) {
    EXPECT_NEAR(MathBase::EstimateMeanChord(1.0, 1.0), 1.000005, 1e-12);
    EXPECT_NEAR(MathBase::EstimateMeanChord(4.0, 2.0), 0.66667 * 4.0 * 1.75 / 1.5, 1e-12);
    using V = engine::Vector3;
    EXPECT_NEAR(MathBase::EstimatePanelSectionArea(V(0, 0, 1), V(2, 0, 1), V(0, 0, 0), V(2, 0, 0)), 2.0, 1e-6);
    struct Case {
        double speed, area, torque, degrees;
    };
    for (const Case& c : std::vector<Case>{{100, 1, 0, 0}, {1, 1, 5, 90}, {1, 1, -5, -90}, {535.25, 1, 5000, 1}}) {
        EXPECT_NEAR(MathBase::EstimateControlEfficiency(c.speed, c.area, c.torque), c.degrees, 1e-3) << c.speed;
    }
    EXPECT_NEAR(MathBase::EstimateEfficiencySpeed(1.0, 1.0, 5000.0), 535.25, 0.01);
    EXPECT_DOUBLE_EQ(MathBase::Clamp(5.0, 0.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(MathBase::Clamp(-5.0, 0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(MathBase::Clamp(0.5, 1.0, 0.0), 1.0);  // reversed range: the lower bound wins
    EXPECT_DOUBLE_EQ(MathBase::EstimateSection(2.0, 6.0, 0.25), 3.0);
}

// The polynomial arc cosine against the library's over its whole domain: a table of the points where such a fit
// goes wrong (the ends, the middle, either side of zero, the float neighbours of the ends that the cells' float
// flow directions give), then a dense sweep, then what lies outside the domain.
TEST(KitMathBase, EstimatedArcCosineStaysWithinItsBound) {
    constexpr double kBound = 2.2e-8;  // radians
    const double belowOne = std::nextafter(1.0f, 0.0f), aboveMinusOne = std::nextafter(-1.0f, 0.0f);
    struct Case {
        const char* name;
        double x;
    } cases[] = {
        {"one", 1.0},
        {"minus one", -1.0},
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"the float below one", belowOne},
        {"the float above minus one", aboveMinusOne},
        {"just above zero", 1e-12},
        {"just below zero", -1e-12},
        {"a half", 0.5},
        {"minus a half", -0.5},
        {"cos 5 degrees", std::cos(5.0 * std::numbers::pi / 180.0)},
        {"cos 89.99999 degrees", std::cos(89.99999 * std::numbers::pi / 180.0)},
        {"cos 120 degrees", std::cos(120.0 * std::numbers::pi / 180.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(MathBase::EstimateAcos(c.x), std::acos(c.x), kBound);
    }
    double worst = 0.0, previous = MathBase::EstimateAcos(-1.0);
    bool falling = true;
    constexpr int kSteps = 1 << 20;
    for (int i = 1; i <= kSteps; ++i) {
        const double x = -1.0 + 2.0 * i / kSteps;
        const double y = MathBase::EstimateAcos(x);
        worst = std::max(worst, std::abs(y - std::acos(x)));
        falling = falling && y <= previous;
        previous = y;
    }
    EXPECT_LE(worst, kBound);
    EXPECT_TRUE(falling) << "the angle of attack's sign and order rest on it never rising";
    for (const double x : {std::nextafter(1.0, 2.0), std::nextafter(-1.0, -2.0), 1.0000001, -2.0, kNaN})
        EXPECT_TRUE(std::isnan(MathBase::EstimateAcos(x))) << x;
}

TEST(KitMathBase, PlottedCurvesAreFlatAtTheirKeys) {
    const auto curve = MathBase::PlotCurveArray({0, 1, 2}, {0, 10, 0});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);   // cubic midpoint of a flat pair
    EXPECT_FLOAT_EQ(curve.Evaluate(-4.0f), 0.0f);  // ends held
    EXPECT_NEAR(curve.Evaluate(0.99f), 10.0f, 0.01f);
}

TEST(KitFrames, EulerAndAxisConversions) {
    struct Case {
        engine::Vector3 euler;
        Vector flight;  // bank, pitch, heading
    };
    const std::vector<Case> cases{
        {{10, 20, 30}, {-30, -10, 20}},
        {{350, 270, 190}, {170, 10, -90}},
        {{0, 180, 0}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        const Vector f = Transformation::EulerToFlightAngles(c.euler);
        EXPECT_NEAR(f.x, c.flight.x, 1e-4);
        EXPECT_NEAR(f.y, c.flight.y, 1e-4);
        EXPECT_NEAR(f.z, c.flight.z, 1e-4);
    }
    const Vector ned = Transformation::EngineToEarth({1, 2, 3});
    EXPECT_DOUBLE_EQ(ned.x, 3);
    EXPECT_DOUBLE_EQ(ned.y, 1);
    EXPECT_DOUBLE_EQ(ned.z, -2);
}

TEST(KitFrames, EarthToBodyTurnsTheEarthIntoTheBody) {
    // Heading east: east is the body's forward axis, north its left.
    const Matrix3x3 east = Transformation::EarthToBody(0, 0, 90);
    const Vector f = east * Vector{0, 1, 0};
    EXPECT_NEAR(f.x, 1, 1e-12);
    EXPECT_NEAR(f.y, 0, 1e-12);
    const Vector n = east * Vector{1, 0, 0};
    EXPECT_NEAR(n.y, -1, 1e-12);
    // Nose up 30 degrees: gravity (down) has a component along the body's negative forward axis.
    const Vector g = Transformation::EarthToBody(30, 0, 0) * Vector{0, 0, 1};
    EXPECT_NEAR(g.x, -0.5, 1e-12);
    EXPECT_NEAR(g.z, std::cos(M_PI / 6), 1e-12);
    // Orthonormal: the transpose is the inverse.
    const Matrix3x3 m = Transformation::EarthToBody(12, -40, 133);
    const Vector v{0.3, -2, 5};
    const Vector back = m.Transpose() * (m * v);
    EXPECT_NEAR(back.x, v.x, 1e-12);
    EXPECT_NEAR(back.y, v.y, 1e-12);
    EXPECT_NEAR(back.z, v.z, 1e-12);
}

}  // namespace
}  // namespace sortie
