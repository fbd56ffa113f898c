/*
 * Builds curves from paired lists and works out wing geometry and control-surface limits. The
 * functions are static and keep no state.
 */
#include "game/flightkit/MathBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sortie {

engine::AnimationCurve MathBase::PlotCurveArray(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<engine::Keyframe> keys;
    const std::size_t n = std::min(x.size(), y.size());
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        keys.push_back({static_cast<float>(x[i]), static_cast<float>(y[i])});
    return engine::AnimationCurve(keys);
}

void MathBase::LinearizeCurve(engine::AnimationCurve&) {}

double MathBase::Clamp(double v, double lo, double hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

double MathBase::EstimateMeanChord(double root, double tip) {
    // Taper ratio, so the root must not be 0: root 4 and tip 2 give t = 0.5 and a chord of about
    // 3.11.
    const double t = tip / root;
    return 0.66667 * root * (1.0 + t + t * t) / (1.0 + t);
}

double MathBase::EstimatePanelSectionArea(const engine::Vector3& leadingLeft, const engine::Vector3& leadingRight,
                                          const engine::Vector3& trailingLeft, const engine::Vector3& trailingRight) {
    const double a = engine::Vector3::Distance(leadingLeft, leadingRight);
    const double b = engine::Vector3::Distance(leadingRight, trailingRight);
    const double c = engine::Vector3::Distance(trailingRight, trailingLeft);
    const double d = engine::Vector3::Distance(trailingLeft, leadingLeft);
    // Half the perimeter, for Brahmagupta's formula: a 4 by 3 rectangle has s = 7 and area sqrt(3
    // * 4 * 3 * 4) = 12.
    const double s = 0.5 * (a + b + c + d);
    return std::sqrt((s - a) * (s - b) * (s - c) * (s - d));
}

double MathBase::EstimateControlEfficiency(double speed, double area, double torque) {
    // The clamp keeps asin defined at low speed, where the answer becomes 90 degrees for a
    // positive torque. Torque 50, speed 10 and area 1 give 30 degrees.
    return std::asin(Clamp(torque / (speed * speed * area), -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

// The inverse of the above: 30 degrees, area 1 and torque 50 give 10 m/s.
double MathBase::EstimateEfficiencySpeed(double efficiency, double area, double torque) {
    return std::sqrt(torque / (std::sin(efficiency * std::numbers::pi / 180.0) * area));
}

}  // namespace sortie
