#include "engine/math/Quaternion.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace sortie::engine {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// glm's constructor takes w first; its storage order is x, y, z, w like ours.
glm::quat ToGlm(const Quaternion& q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}
Quaternion FromGlm(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// A computed angle a hair below zero, within the rounding noise of a float rotation, stands for zero: a zero
// written must not read back as 359.9999.
float WrapDegrees(double degrees, double noise) {
    if (degrees < 0.0) degrees = degrees > -noise ? 0.0 : degrees + 360.0;
    if (degrees == 0.0) return 0.0f;  // also turns -0 into 0, which would print as "-0"
    const auto result = static_cast<float>(degrees);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The product yaw * pitch * roll of the three half-angle rotations, expanded.
    const double hx = xDegrees * (kDegToRad * 0.5);
    const double hy = yDegrees * (kDegToRad * 0.5);
    const double hz = zDegrees * (kDegToRad * 0.5);
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    // Read the angles off the rotation matrix R = Ry * Rx * Rz, in double so small angles survive.
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-12) return Vector3::zero();
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;
    const double m12 = 2.0 * (qy * qz - qw * qx);  // -sin(pitch)
    const double sinPitch = std::clamp(-m12, -1.0, 1.0);
    double pitch, yaw, roll;
    // Yaw and roll come from terms scaled by cos(pitch), so their noise grows toward the vertical.
    const double cosPitch = std::sqrt(std::max(0.0, 1.0 - sinPitch * sinPitch));
    const double noise = 1e-4;
    const double turnNoise = std::max(noise, noise / std::max(cosPitch, 1e-3));
    if (std::abs(sinPitch) > 1.0 - 1e-7) {
        // Gimbal lock: yaw and roll turn about the same axis, so roll reads 0 and yaw takes the whole turn.
        pitch = sinPitch > 0.0 ? 90.0 : -90.0;
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        yaw = std::atan2(-m20, m00) * kRadToDeg;
        roll = 0.0;
    } else {
        pitch = std::asin(sinPitch) * kRadToDeg;
        const double m02 = 2.0 * (qx * qz + qw * qy);
        const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        const double m10 = 2.0 * (qx * qy + qw * qz);
        const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        yaw = std::atan2(m02, m22) * kRadToDeg;
        roll = std::atan2(m10, m11) * kRadToDeg;
    }
    return {WrapDegrees(pitch, noise), WrapDegrees(yaw, turnNoise), WrapDegrees(roll, turnNoise)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The half-angle from the relative rotation's parts, by atan2 so small angles stay accurate.
    const Quaternion r = Inverse(a.normalized()) * b.normalized();
    const float vectorLength = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(vectorLength, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const float length = axis.magnitude();
    if (length < Vector3::kNormalizeEpsilon) return identity();
    const float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const float vectorLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angleDegrees = 2.0f * std::atan2(vectorLength, q.w) * Mathf::Rad2Deg;
    if (vectorLength < 1e-7f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x, q.y, q.z) / vectorLength;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 zAxis = forward.normalized();
    if (zAxis == Vector3::zero()) return identity();
    Vector3 xAxis = Vector3::Cross(up, zAxis);
    if (xAxis.magnitude() < Vector3::kNormalizeEpsilon) return FromToRotation(Vector3::forward(), zAxis);
    xAxis.Normalize();
    const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    const glm::mat3 basis(glm::vec3(xAxis.x, xAxis.y, xAxis.z), glm::vec3(yAxis.x, yAxis.y, yAxis.z),
                          glm::vec3(zAxis.x, zAxis.y, zAxis.z));
    return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.magnitude() < 1e-3f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    // The half-way construction: (a x b, 1 + a.b) is twice the wanted half-angle rotation, unnormalised.
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm takes the shorter arc and falls back to a linear blend when a and b nearly coincide.
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a.normalized()), ToGlm(b.normalized()), t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;  // the shorter arc
    const float u = 1.0f - t;
    const float s = t * sign;
    return Quaternion(a.x * u + b.x * s, a.y * u + b.y * s, a.z * u + b.z * s, a.w * u + b.w * s).normalized();
}

}  // namespace sortie::engine
