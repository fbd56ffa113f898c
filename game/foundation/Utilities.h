#pragma once

#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

// Targeting and steering maths for AI pilots and gunners, missiles, head-up displays and radars. Stateless, 32-bit
// floats; metres, m/s, degrees unless a name says otherwise.
class Utilities {
public:
    // Seconds until a shot of shotSpeed fired now from the origin meets a target at p moving with v; 0 when there is
    // no positive solution or the target barely moves relative to the shooter.
    static float FirstOrderInterceptTime(float shotSpeed, const engine::Vector3& relativePosition,
                                         const engine::Vector3& relativeVelocity);
    // The aim point for a constant-speed shot.
    static engine::Vector3 FirstOrderIntercept(const engine::Vector3& shooterPosition,
                                               const engine::Vector3& shooterVelocity, float shotSpeed,
                                               const engine::Vector3& targetPosition,
                                               const engine::Vector3& targetVelocity);
    // Gun lead point with bullet drop; a targetDistance of -1 or less has the distance measured from the shooter.
    static engine::Vector3 PredictLeadPointWithGunDirection(const engine::Rigidbody* shooter,
                                                            const engine::Transform* gun, float projectileSpeed,
                                                            const engine::Vector3& targetPos,
                                                            const engine::Vector3& targetVelocity,
                                                            float targetDistance);
    // The relative velocity along A->B: negative while the two close.
    static float GetClosingSpeed(const engine::Vector3& posA, const engine::Vector3& velA, const engine::Vector3& posB,
                                 const engine::Vector3& velB);
    // Closing, and near enough to meet within collisionRadius seconds.
    static bool IsOnCollisionCourse(const engine::Vector3& posA, const engine::Vector3& velA,
                                    const engine::Vector3& posB, const engine::Vector3& velB, float collisionRadius);
    static bool AreVectorsOpposite(const engine::Vector3& a, const engine::Vector3& b, float tolerance);
    // Rate of a level coordinated turn, rad/s.
    static float CalculateTurnRate(float speed, float gForce);
    // 0..360.
    static float NormalizeAngle(float angle);
    // Screen offset in pixels of a direction `angle` degrees off the view axis, vertical field of view `fov`.
    static float TransformAngle(float angle, float fov, float pixelHeight);
    static float MoveTo(float value, float target, float speed, float deltaTime, float min, float max);
    static engine::Vector3 Scale6(const engine::Vector3& value, float posX, float negX, float posY, float negY,
                                  float posZ, float negZ);
    // Head-up display position of a world point seen from the camera manager's active camera (zero without one).
    static engine::Vector3 WorldToHud(const engine::Transform* tAircraft, const engine::Transform* tHUDDisplay,
                                      const engine::Vector3& worldTargetPosition, float hudScaleX, float hudScaleY);
    // The same seen from a camera at cameraPosition.
    static engine::Vector3 WorldToHud(const engine::Vector3& cameraPosition, const engine::Transform* tAircraft,
                                      const engine::Transform* tHUDDisplay, const engine::Vector3& worldTargetPosition,
                                      float hudScaleX, float hudScaleY);
    // A shot-down unit carries "downed" in its object name.
    static bool CheckTargetDowned(const engine::Transform* target);
};

}  // namespace sortie
