#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace sortie {

// The kit's rule for filters and force terms: a value that is not finite counts as 0.
inline double FiniteOr0(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// The last result of a pure function of N doubles (M results at once), kept while every input stays the same bit
// for bit: a hit returns exactly what the function would have, so results and trajectories do not change. Packed
// (no padding after the flag): cells hold several, read every step.
template <std::size_t N, std::size_t M = 1>
class [[gnu::packed]] Memo {
public:
    // Of a function of one result.
    template <class F>
    double Get(const std::array<double, N>& inputs, F&& f)
        requires(M == 1)
    {
        return GetAll(inputs, [&] { return std::array<double, 1>{f()}; })[0];
    }
    // Of a function returning its M results.
    template <class F>
    std::array<double, M> GetAll(const std::array<double, N>& inputs, F&& f) {
        if (!Holds(inputs, std::make_index_sequence<N>{})) {
            const std::array<double, M> values = f();
            for (std::size_t j = 0; j < M; ++j)
                value_[j] = values[j];
            for (std::size_t i = 0; i < N; ++i)
                key_[i] = std::bit_cast<std::uint64_t>(inputs[i]);
            valid_ = true;
        }
        std::array<double, M> values;
        for (std::size_t j = 0; j < M; ++j)
            values[j] = value_[j];
        return values;
    }

private:
    // Valid and every input the same bit for bit as its key: the differences of all keys at once, without a
    // branch per key (most reads are hits, where every key is compared anyway).
    template <std::size_t... I>
    bool Holds(const std::array<double, N>& inputs, std::index_sequence<I...>) const {
        return valid_ && ((std::bit_cast<std::uint64_t>(inputs[I]) ^ key_[I]) | ...) == 0;
    }

    std::uint64_t key_[N] = {};
    double value_[M] = {};
    bool valid_ = false;
};

// Curve and geometry helpers of the kit's design and force analyses.
class MathBase {
public:
    // One key per element pair, flat at every key; the shorter list sets the key count.
    static engine::AnimationCurve PlotCurveArray(const std::vector<double>& x, const std::vector<double>& y);
    // Curves keep their flat keys: nothing to do.
    static void LinearizeCurve(engine::AnimationCurve& curve);
    // The upper bound is tested first, so a reversed range yields lo.
    static double Clamp(double v, double lo, double hi);
    // Inline: the force analysis calls these several times per cell and step.
    static double EstimateSection(double a, double b, double f) { return a + (b - a) * f; }
    static engine::Vector3 EstimateSectionPosition(const engine::Vector3& a, const engine::Vector3& b, double f) {
        return {static_cast<float>(EstimateSection(a.x, b.x, f)), static_cast<float>(EstimateSection(a.y, b.y, f)),
                static_cast<float>(EstimateSection(a.z, b.z, f))};
    }
    // The arc cosine in radians, within 2.2e-8 of std::acos over [-1, 1] and a quarter of its cost (a degree-7
    // polynomial times sqrt(1 - |x|), mirrored for negative x). Outside [-1, 1], and for a NaN, it is NaN.
    // For the cells' angle of attack: their flow direction is in floats, so the input alone is uncertain by far
    // more than that.
    static double EstimateAcos(double x) {
        const double ax = std::abs(x);
        const double p =
            1.5707963050 +
            ax * (-0.2145988016 +
                  ax * (0.0889789874 +
                        ax * (-0.0501743046 +
                              ax * (0.0308918810 + ax * (-0.0170881256 + ax * (0.0066700901 + ax * -0.0012624911))))));
        const double r = std::sqrt(1.0 - ax) * p;
        return x < 0.0 ? 3.14159265358979323846 - r : r;
    }
    // Mean aerodynamic chord of a trapezoid, metres.
    static double EstimateMeanChord(double root, double tip);
    // Area of the quadrilateral from its four side lengths (exact for a cyclic quadrilateral).
    static double EstimatePanelSectionArea(const engine::Vector3& leadingLeft, const engine::Vector3& leadingRight,
                                           const engine::Vector3& trailingLeft, const engine::Vector3& trailingRight);
    // Deflection in degrees that a torque (N m) holds against the air load at speed (m/s) on area (m²).
    static double EstimateControlEfficiency(double speed, double area, double torque);
    // Speed (m/s) at which the torque holds the given deflection (degrees).
    static double EstimateEfficiencySpeed(double efficiency, double area, double torque);
};

}  // namespace sortie
