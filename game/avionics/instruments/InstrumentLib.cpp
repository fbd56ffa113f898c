/*
 * Turns an angle about one chosen axis into an Euler vector or a quaternion for instrument parts.
 * AxisTurn takes its signed angle from v3_angle, so both treat axis and inversion alike.
 */
#include "game/avionics/instruments/InstrumentLib.h"

#include <cmath>

#include "engine/core/Register.h"

namespace sortie {

engine::Vector3 InstrumentLib::v3_angle(RotateAxis axis, float angle, bool invert) {
    const float a = invert ? -angle : angle;
    switch (axis) {
        case RotateAxis::X:
            return {a, 0.0f, 0.0f};
        case RotateAxis::Y:
            return {0.0f, a, 0.0f};
        case RotateAxis::Z:
            return {0.0f, 0.0f, a};
    }
    // Reached only by a value cast from outside the enumeration.
    return engine::Vector3::zero();
}

engine::Quaternion InstrumentLib::AxisTurn(RotateAxis axis, float angle, bool invert) {
    constexpr double kHalfDegree = 3.14159265358979323846 / 180.0 * 0.5;  // radians
    const engine::Vector3 e = v3_angle(axis, angle, invert);
    // Sine 0 and cosine 1 stand for an unturned axis, so an axis outside 0 to 2 yields the
    // identity.
    double s[3] = {0.0, 0.0, 0.0}, c[3] = {1.0, 1.0, 1.0};
    const int i = static_cast<int>(axis);
    if (i >= 0 && i <= 2) {
        const double h = e[i] * kHalfDegree;
        s[i] = std::sin(h);
        c[i] = std::cos(h);
    }
    // For Y at 90 degrees sy and cy are about 0.707, giving (0, 0.707, 0, 0.707).
    const double sx = s[0], cx = c[0], sy = s[1], cy = c[1], sz = s[2], cz = c[2];
    // The yaw * pitch * roll product as Euler expands it, term for term.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

}  // namespace sortie

using sortie::InstrumentLib;
SORTIE_REGISTER(InstrumentLib) {}
