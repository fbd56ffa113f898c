#pragma once

#include "game/flightkit/Vector.h"

namespace sortie {

// Three row vectors; a product with a vector is row by vector.
struct Matrix3x3 {
    Vector r0;
    Vector r1;
    Vector r2;

    constexpr Matrix3x3() = default;
    constexpr Matrix3x3(const Vector& a, const Vector& b, const Vector& c) : r0(a), r1(b), r2(c) {}

    Matrix3x3 Transpose() const;
    // Column 0, 1 or 2; any other index gives the zero vector.
    Vector GetColumn(int index) const;

    friend constexpr Vector operator*(const Matrix3x3& m, const Vector& v) {
        return {Vector::Dot(m.r0, v), Vector::Dot(m.r1, v), Vector::Dot(m.r2, v)};
    }
};

}  // namespace sortie
