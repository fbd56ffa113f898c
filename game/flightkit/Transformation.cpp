/*
 * Converts angles and vectors between engine and flight axes, without any state.
 */
#include "game/flightkit/Transformation.h"

#include <cmath>
#include <numbers>

namespace sortie {

namespace {
// One subtraction is enough only for angles in 0..360: 350 becomes -10.
double Fold(double degrees) {
    return degrees > 180.0 ? degrees - 360.0 : degrees;
}
}  // namespace

Vector Transformation::EulerToFlightAngles(const engine::Vector3& euler) {
    return {-Fold(euler.z), -Fold(euler.x), Fold(euler.y)};
}

// Exact inverse of EarthToEngine: (1, 2, 3) becomes (3, 1, -2) and back.
Vector Transformation::EngineToEarth(const engine::Vector3& v) {
    return {v.z, v.x, -v.y};
}

engine::Vector3 Transformation::EarthToEngine(const Vector& v) {
    return {static_cast<float>(v.y), static_cast<float>(-v.z), static_cast<float>(v.x)};
}

// Takes pitch first, then bank, unlike the order EulerToFlightAngles returns. Level at heading 90,
// north maps to (0, -1, 0), the left side.
Matrix3x3 Transformation::EarthToBody(double θ, double Φ, double Ѱ) {
    constexpr double kRad = std::numbers::pi / 180.0;
    const double ct = std::cos(θ * kRad), st = std::sin(θ * kRad);
    const double cf = std::cos(Φ * kRad), sf = std::sin(Φ * kRad);
    const double cp = std::cos(Ѱ * kRad), sp = std::sin(Ѱ * kRad);
    return {{ct * cp, ct * sp, -st},
            {sf * st * cp - cf * sp, sf * st * sp + cf * cp, sf * ct},
            {cf * st * cp + sf * sp, cf * st * sp - sf * cp, cf * ct}};
}

}  // namespace sortie
