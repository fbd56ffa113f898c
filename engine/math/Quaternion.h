#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// A rotation as a unit quaternion (x, y, z vector part, w scalar part) with the usual Hamilton product:
// a * b rotates by b first, then by a; q * v rotates the vector v.
//
// Euler angles are in degrees, applied z, then x, then y: Euler(x, y, z) = yaw(y) * pitch(x) * roll(z).
// Positive x is nose down and positive y turns forward toward right. Angles read back lie in 0..360.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default construction is the identity, so an unset rotation never collapses vectors to zero.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Quaternion index must be 0..3");
        }
    }
    float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in 0..360. Pitch lies in 0..90 or 270..360; at pitch +-90 the roll reads 0 and the yaw carries the
    // whole turn. Angles written within those ranges read back unchanged.
    Vector3 eulerAngles() const;

    // The identity when the quaternion has no length. In line, as Inverse below: the transforms take both for every
    // world matrix and every pose set in the world.
    Quaternion normalized() const {
        const float length = std::sqrt(Dot(*this, *this));
        if (length < Mathf::Epsilon * 8.0f || !std::isfinite(length)) return identity();
        return {x / length, y / length, z / length, w / length};
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Inverse(const Quaternion& q) {
        const float sqrLength = Dot(q, q);
        if (sqrLength == 0.0f) return identity();
        return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
    }
    // The angle in degrees (0..180) of the rotation that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // A rotation of angle degrees about axis (need not be unit length; the identity for a zero axis).
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Angle in degrees 0..360 and a unit axis; the identity gives angle 0 and axis right.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // The rotation whose forward is forward and whose up is as close to up as forward allows. Identity for a zero
    // forward; when up is parallel to forward, the shortest turn from Vector3::forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // The shortest rotation taking the direction from to the direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Turns from toward to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Along the shorter arc; t clamped to 0..1 except in the Unclamped forms.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend along the shorter arc: cheaper than Slerp, not constant speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// v + 2w(q x v) + 2 q x (q x v), the expanded form of q v q* for a unit q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}

// Equal when they describe the same rotation to within about 0.16 degrees; q and -q are the same rotation.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace sortie::engine
