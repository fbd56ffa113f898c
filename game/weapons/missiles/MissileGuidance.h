#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

// The steering law the heat-seeking and the radar missile share: air drag from the density at the missile's height,
// a turn toward the aim point limited by the missile's load limit (times the class-wide agility factor), the speed
// kept, and the gimbal limit of a seeker head. Not proportional navigation: the aim point is a first-order intercept
// point the caller computes.
class MissileGuidance {
public:
    static constexpr float kGravity = 9.81f;              // m/s^2 per g of the turn limit
    static constexpr float kAIGimbalGraceSeconds = 3.0f;  // an AI carrier's missile ignores its gimbal this long
    static constexpr float kAIAngularDrag = 10.0f;        // 1/s, an AI carrier's missile after launch

    // Linear damping of a flying missile, 1/s: drag factor x air density at the altitude x base drag.
    static float AirDrag(float altitude, float missileBaseDrag);
    // rad/s at the speed; 0 for a speed that is not above 0.
    static float MaxTurnRate(float turningGForce, float speed);
    // Turns the body's forward axis toward aimPoint by at most maxTurnRate x dt x the agility factor, and sets its
    // rotation to look along the new direction and its velocity to that direction x speed. Nothing is written (and
    // false returned) for an aim point on the missile or a speed or direction that is not finite.
    static bool Steer(engine::Rigidbody& body, const engine::Vector3& aimPoint, float speed, float maxTurnRate,
                      float dt);
    // Reads the gimbal's local pitch and yaw (-180..180) into gimbalX and gimbalY; when either is beyond limit
    // degrees, clamps both, writes them back (roll kept) and returns true.
    static bool GimbalExceeded(engine::Transform& gimbal, float limit, float& gimbalX, float& gimbalY);
    // "Mach 1.8 (2.3)": the current and the highest Mach number.
    static std::string MachText(float mach, float topMach);
};

}  // namespace sortie
