/*
 * Supplies a 2D float vector as a small value type, with the arithmetic that works on it. The
 * short operations are defined inline, while the longer ones, such as Angle and SmoothDamp, are
 * worked out in Vector2.cpp. Normalising and angle measurement share kNormalizeEpsilon, so both
 * treat the same short vectors as having no direction. Vectors keep no hidden state: SmoothDamp
 * carries its velocity between calls in a variable the caller owns and passes back each time.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace sortie::engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Below this magnitude a vector has no usable direction: normalising it gives zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }

    float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }
    // The cast lets both overloads share one switch and its range check. Returning by value keeps
    // a const vector from being changed through it.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    constexpr void Scale(const Vector2& s) {
        x *= s.x;
        y *= s.y;
    }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        const float m = magnitude();
        // The test is written so that a NaN magnitude also fails it and yields zero.
        return m > kNormalizeEpsilon ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // t outside 0..1 extrapolates along the line: from (2, 0) to (6, 0), t = 1.5 gives (8, 0),
    // where Lerp stops at (6, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Lands exactly on target once it is within reach. From (0, 0) to (3, 4) with a delta of 2.5,
    // the distance is 5, so half the gap is covered, giving (1.5, 2). A negative delta moves away
    // from target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector has no direction.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees, positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // Compares squared lengths, so a vector already within the limit comes back unchanged, without
    // rounding. With a limit of 2, (3, 4) becomes (1.2, 1.6).
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        // normal must have unit length, as nothing here divides by its length. For direction (1,
        // -1) and normal (0, 1) the dot product is -1, so k is 2 and the result is (1, 1).
        const float k = -2.0f * Dot(normal, direction);
        return {direction.x + k * normal.x, direction.y + k * normal.y};
    }
    // v turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // See Mathf::SmoothDamp; deltaTime is explicit.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
// Component-wise, as for Scale.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& v, float s) {
    return v = v * s;
}
constexpr Vector2& operator/=(Vector2& v, float s) {
    // s is a copy, so v /= v.x divides both components by the old x: (2, 4) becomes (1, 2).
    return v = v / s;
}
// Approximate: equal when closer than 1e-5.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // The limit is 1e-5 squared, which avoids a square root. Equality is not transitive, so these
    // vectors don't suit hashing or exact lookup. A NaN component makes a vector unequal even to
    // itself.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace sortie::engine
