/*
 * Stateless arithmetic for aiming, closing speed, turning and head-up display placement; the one
 * outside input is the active camera, read by the shorter WorldToHud. FirstOrderIntercept builds
 * on FirstOrderInterceptTime, IsOnCollisionCourse on GetClosingSpeed, and the shorter WorldToHud
 * on the one that takes a camera position. Zero often stands for "no answer" here, and a caller
 * cannot tell it from a computed zero.
 */
#include "game/foundation/Utilities.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/text/AsciiCase.h"
#include "game/interaction/CameraManager.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

// Solves |p + v t| = s t, which squares to a t^2 + b t + c = 0. For a target 1000 m ahead flying
// away at 100 m/s and a shot of 300 m/s, a = -80000, b = 200000 and c = 1000000, so the roots are
// -2.5 and 5, and the answer is 5 s.
float Utilities::FirstOrderInterceptTime(float shotSpeed, const Vector3& relativePosition,
                                         const Vector3& relativeVelocity) {
    const float velocitySquared = relativeVelocity.sqrMagnitude();
    if (velocitySquared < 0.001f) return 0.0f;

    const float a = velocitySquared - shotSpeed * shotSpeed;
    if (std::fabs(a) < 0.001f) {
        // As fast as the shot: the quadratic degenerates to a line.
        const float t = -relativePosition.sqrMagnitude() / (2.0f * Vector3::Dot(relativeVelocity, relativePosition));
        return Mathf::Max(t, 0.0f);
    }

    const float b = 2.0f * Vector3::Dot(relativeVelocity, relativePosition);
    const float c = relativePosition.sqrMagnitude();
    const float determinant = b * b - 4.0f * a * c;
    if (determinant > 0.0f) {
        const float root = std::sqrt(determinant);
        const float t1 = (-b + root) / (2.0f * a);
        const float t2 = (-b - root) / (2.0f * a);
        // The earliest positive root wins. When the shot is faster than the target, a is negative
        // and the roots have opposite signs, with t2 the positive one; two positive roots need a
        // target faster than the shot.
        if (t1 > 0.0f) return t2 > 0.0f ? Mathf::Min(t1, t2) : t1;
        return Mathf::Max(t2, 0.0f);
    }
    // No real root means the shot cannot catch the target; with 0, FirstOrderIntercept returns the
    // target's present position.
    if (determinant < 0.0f) return 0.0f;
    return Mathf::Max(-b / (2.0f * a), 0.0f);
}

Vector3 Utilities::FirstOrderIntercept(const Vector3& shooterPosition, const Vector3& shooterVelocity, float shotSpeed,
                                       const Vector3& targetPosition, const Vector3& targetVelocity) {
    // The shooter's velocity is taken out, so for a moving shooter the result is a point to aim
    // at, not the place where the target will be hit.
    const Vector3 relativeVelocity = targetVelocity - shooterVelocity;
    const float t = FirstOrderInterceptTime(shotSpeed, targetPosition - shooterPosition, relativeVelocity);
    return targetPosition + t * relativeVelocity;
}

Vector3 Utilities::PredictLeadPointWithGunDirection(const engine::Rigidbody* shooter, const engine::Transform* gun,
                                                    float projectileSpeed, const Vector3& targetPos,
                                                    const Vector3& targetVelocity, float targetDistance) {
    float distance = targetDistance;
    // Any distance above -1, zero included, is used as given. The negated comparison also sends
    // NaN to the measuring branch.
    if (!(targetDistance > -1.0f))
        distance = shooter != nullptr ? Vector3::Distance(shooter->position(), targetPos) : 0.0f;
    // Flight time over the present distance, not an intercept solution. 1000 m at 1000 m/s gives 1
    // s, which raises the aim point by 4.905 m.
    const float t = distance / projectileSpeed;
    const Vector3 gunAxis = gun != nullptr ? gun->forward().normalized() : Vector3::zero();
    const float shooterSpeed = shooter != nullptr ? shooter->velocity().magnitude() : 0.0f;
    // The shot inherits the shooter's speed along the gun axis and drops by g t^2 / 2.
    return targetPos + t * (targetVelocity - shooterSpeed * gunAxis) + Vector3(0.0f, 4.905f * t * t, 0.0f);
}

// If B is ahead of A and flies the same way at 200 m/s while A does 250 m/s, the result is -50.
float Utilities::GetClosingSpeed(const Vector3& posA, const Vector3& velA, const Vector3& posB, const Vector3& velB) {
    const Vector3 line = posB - posA;
    const float distance = line.magnitude();
    if (distance < 0.00001f) return 0.0f;
    return Vector3::Dot(velB - velA, line / distance);
}

bool Utilities::IsOnCollisionCourse(const Vector3& posA, const Vector3& velA, const Vector3& posB, const Vector3& velB,
                                    float collisionRadius) {
    // A closing value of -50 with a collisionRadius of 10 gives true at distances below 500 m.
    const float closing = GetClosingSpeed(posA, velA, posB, velB);
    if (!(closing < 0.0f)) return false;
    // The "radius" is a time horizon: near enough to meet within that many seconds.
    return Vector3::Distance(posA, posB) < -closing * collisionRadius;
}

// The tolerance is a cosine, so a higher one is stricter: 0.9 accepts vectors within about 26
// degrees of exactly opposite.
bool Utilities::AreVectorsOpposite(const Vector3& a, const Vector3& b, float tolerance) {
    return Vector3::Dot(a.normalized(), b.normalized()) < -tolerance;
}

// In a level turn the load factor is 1 / cos(bank), so the acos yields the bank angle and its
// tangent times 9.81 the sideways acceleration. 2 g at 100 m/s means 60 degrees of bank and about
// 0.17 rad/s. Needs a gForce of at least 1 and a speed above 0.
float Utilities::CalculateTurnRate(float speed, float gForce) {
    return std::tan(std::acos(1.0f / gForce)) * 9.81f / speed;
}

float Utilities::NormalizeAngle(float angle) {
    float r = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here, while 720 is already
    // 0.
    if (r < 0.0f) r += 360.0f;
    return r;
}

// With a field of view of 60 and a height of 1080, an angle of 30 gives 540 pixels, the edge of
// the screen.
float Utilities::TransformAngle(float angle, float fov, float pixelHeight) {
    return std::tan(angle * Mathf::Deg2Rad) / std::tan(fov * 0.5f * Mathf::Deg2Rad) * pixelHeight * 0.5f;
}

float Utilities::MoveTo(float value, float target, float speed, float deltaTime, float min, float max) {
    const float step = speed * deltaTime;
    float moved = value;
    // Within one step of the target the value lands exactly on it, which prevents overshooting and
    // swinging around it.
    if (std::fabs(target - value) <= step) {
        moved = target;
    } else {
        moved = value + (target > value ? step : -step);
    }
    // Clamped last, so the limits also win over the target: with a target of 10 and a max of 5,
    // the value stops at 5.
    return Mathf::Clamp(moved, min, max);
}

// Each axis picks its factor by its own sign: z = -3 with negZ = 0.5 gives -1.5, whatever posZ is.
Vector3 Utilities::Scale6(const Vector3& value, float posX, float negX, float posY, float negY, float posZ,
                          float negZ) {
    auto scale = [](float v, float pos, float neg) { return v > 0.0f ? v * pos : (v < 0.0f ? v * neg : 0.0f); };
    return {scale(value.x, posX, negX), scale(value.y, posY, negY), scale(value.z, posZ, negZ)};
}

Vector3 Utilities::WorldToHud(const engine::Transform* tAircraft, const engine::Transform* tHUDDisplay,
                              const Vector3& worldTargetPosition, float hudScaleX, float hudScaleY) {
    const engine::Camera* camera = CameraManager::activeCamera.get();
    if (camera == nullptr) return Vector3::zero();
    return WorldToHud(camera->transform()->position(), tAircraft, tHUDDisplay, worldTargetPosition, hudScaleX,
                      hudScaleY);
}

Vector3 Utilities::WorldToHud(const Vector3& cameraPosition, const engine::Transform* tAircraft,
                              const engine::Transform* tHUDDisplay, const Vector3& worldTargetPosition, float hudScaleX,
                              float hudScaleY) {
    if (tAircraft == nullptr || tHUDDisplay == nullptr) return Vector3::zero();
    const Vector3 line = worldTargetPosition - cameraPosition;
    const float distance = line.magnitude();
    const Vector3 d = distance < 0.00001f ? Vector3::zero() : line / distance;

    // The angles are taken against the aircraft's axes, not the camera's, so turning the camera
    // changes nothing; only its position counts.
    const float forward = Vector3::Dot(d, tAircraft->forward());
    const float yaw = std::atan2(Vector3::Dot(d, tAircraft->right()), forward);
    const float pitch = std::atan2(Vector3::Dot(d, tAircraft->up()), forward);
    // The tangents turn the angles back into offsets at this distance: 0.1 rad of yaw at 1 m gives
    // about 0.1 m, then negated and scaled.
    const float hudDistance = Vector3::Distance(cameraPosition, tHUDDisplay->position());
    const float eyeOffset = Vector3::Distance(cameraPosition, tAircraft->position());
    // The symbol sits a tenth of the eye's offset from the aircraft origin lower.
    return {-std::tan(yaw) * hudDistance * hudScaleX, -(0.1f * eyeOffset + hudDistance * std::tan(pitch)) * hudScaleY,
            0.0f};
}

bool Utilities::CheckTargetDowned(const engine::Transform* target) {
    // A missing target counts as not downed, so a caller that treats it as lost has to test for
    // null itself.
    if (target == nullptr) return false;
    // Asked every frame for every watched target: the name is searched in place, not copied in lower case.
    return engine::ContainsIgnoringCase(target->gameObject()->name, "downed");
}

}  // namespace sortie
