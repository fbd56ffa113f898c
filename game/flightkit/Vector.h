/*
 * A small value type for vector arithmetic in doubles, where each operator returns a new vector
 * and leaves its operands unchanged.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace sortie {

// The kit's double-precision vector; the engine's float vector is converted at the edges.
struct Vector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vector() = default;
    constexpr Vector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a float vector never slips into double arithmetic unnoticed.
    explicit Vector(const engine::Vector3& v);

    // Rounds each component to float, so a round trip can lose precision.
    engine::Vector3 ToVector3() const;
    double magnitude() const;

    friend constexpr Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    // The divisor is not checked; callers must rule out zero.
    friend constexpr Vector operator/(const Vector& a, double d) { return {a.x / d, a.y / d, a.z / d}; }
    friend constexpr Vector operator*(const Vector& a, double d) { return {a.x * d, a.y * d, a.z * d}; }
    static constexpr double Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

}  // namespace sortie
