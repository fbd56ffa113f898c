#include "engine/math/Vector3.h"

namespace sortie::engine {

namespace {

// Any unit vector at right angles to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::up());
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(v, Vector3::right());
    return p.normalized();
}

// Unit direction a turned by phi radians toward unit direction b, along their great circle;
// theta is the angle between them.
Vector3 TurnToward(const Vector3& a, const Vector3& b, float theta, float phi) {
    Vector3 p = b - a * std::cos(theta);
    const float length = p.magnitude();
    if (length < 1e-6f) {
        if (theta < 1.0f) return b;  // parallel: nothing to turn through
        p = AnyPerpendicular(a);     // opposite: every great circle through a reaches b
    } else {
        p /= length;
    }
    return a * std::cos(phi) + p * std::sin(phi);
}

float AngleBetweenUnits(const Vector3& a, const Vector3& b) {
    return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b));
}

}  // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta * (maxDistanceDelta / distance);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.magnitude() < kNormalizeEpsilon || to.magnitude() < kNormalizeEpsilon) return 0.0f;
    // atan2 of the cross and dot products keeps small angles accurate, where acos of the dot would not.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < kNormalizeEpsilon * kNormalizeEpsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    // Without two directions there is nothing to turn: just move the point.
    if (currentLength < kNormalizeEpsilon || targetLength < kNormalizeEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 a = current / currentLength;
    const Vector3 b = target / targetLength;
    const float theta = AngleBetweenUnits(a, b);
    const float phi = Mathf::Min(maxRadiansDelta, theta);
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    return TurnToward(a, b, theta, phi) * length;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    if (lengthA < kNormalizeEpsilon || lengthB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 unitA = a / lengthA;
    const Vector3 unitB = b / lengthB;
    const float theta = AngleBetweenUnits(unitA, unitB);
    return TurnToward(unitA, unitB, theta, theta * t) * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // The spring of Mathf::SmoothDamp, with the speed limit on the length of the change rather than per axis.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 shiftedTarget = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = shiftedTarget + (change + temp) * decay;
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = zero();
    }
    return output;
}

}  // namespace sortie::engine
