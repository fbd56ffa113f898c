/*
 * Computes drag and turn rate for a missile and applies one step of steering to its body. The
 * functions keep no state: the caller passes in speed, altitude and limits, and stores the
 * results. MaxTurnRate supplies the rate that Steer turns into an angle for one time step, and
 * GimbalExceeded tells the caller when the seeker head has reached its stop.
 */
#include "game/weapons/missiles/MissileGuidance.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

namespace {
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

float MissileGuidance::AirDrag(float altitude, float missileBaseDrag) {
    return UtilityFunctions::missileAirDrag_factor * UtilityFunctions::CalculateAirDensity(altitude) * missileBaseDrag;
}

float MissileGuidance::MaxTurnRate(float turningGForce, float speed) {
    // Turn rate is acceleration divided by speed, so a faster missile turns more slowly: 15 g at
    // 300 m/s gives 15 x 9.81 / 300, about 0.49 rad/s.
    return speed > 0.0f ? turningGForce * kGravity / speed : 0.0f;
}

bool MissileGuidance::Steer(engine::Rigidbody& body, const engine::Vector3& aimPoint, float speed, float maxTurnRate,
                            float dt) {
    const engine::Vector3 toAim = (aimPoint - body.position()).normalized();
    // A zero direction or a speed the simulator cannot hold would write NaN into the body: this turn is skipped.
    if (toAim == engine::Vector3::zero() || !Finite(toAim) || !std::isfinite(speed) || !std::isfinite(maxTurnRate))
        return false;
    const engine::Vector3 forward = body.rotation() * engine::Vector3::forward();
    const float step = maxTurnRate * dt * UtilityFunctions::missileAgileFactor;
    const engine::Vector3 direction = engine::Vector3::RotateTowards(forward, toAim, step, 0.0f).normalized();
    if (direction == engine::Vector3::zero() || !Finite(direction)) return false;
    body.SetRotation(engine::Quaternion::LookRotation(direction));
    // Velocity follows the new nose direction at the given speed, so a turn costs no speed here
    // and any sideslip is removed.
    body.SetVelocity(direction * speed);
    return true;
}

bool MissileGuidance::GimbalExceeded(engine::Transform& gimbal, float limit, float& gimbalX, float& gimbalY) {
    const engine::Vector3 local = gimbal.localEulerAngles();
    // Euler angles may be reported as 0 to 360, where a small negative angle looks large: 350 must
    // become -10 before it is compared with a limit of 40. An angle exactly at the limit still
    // passes.
    gimbalX = UtilityFunctions::Convert360To180(local.x);
    gimbalY = UtilityFunctions::Convert360To180(local.y);
    if (std::fabs(gimbalX) <= limit && std::fabs(gimbalY) <= limit) return false;
    gimbalX = engine::Mathf::Clamp(gimbalX, -limit, limit);
    gimbalY = engine::Mathf::Clamp(gimbalY, -limit, limit);
    gimbal.SetLocalEulerAngles({gimbalX, gimbalY, local.z});
    return true;
}

std::string MissileGuidance::MachText(float mach, float topMach) {
    return "Mach " + engine::Format::Number(mach, "0.0") + " (" + engine::Format::Number(topMach, "0.0") + ")";
}

}  // namespace sortie
