/*
 * Flies an aircraft on a rigid body with forces taken from its speed and curves, while its turning
 * is set directly as a change of rate. Controllers leave their wishes in controlInput,
 * throttleInput and airbrakeDeployed. FixedUpdate first reads the body's state into local velocity
 * and angles of attack, then applies thrust, lift, steering, drag and damage torques from that one
 * reading. The published bank, pitch and load are results of the latest step. Dead cuts thrust and
 * steering; Exploded also cuts lift and drag.
 */
#include "game/ai/flight/Plane.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

namespace {
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Euler angles read back in 0..360; above 180 they are the negative side.
float Wrap(float angle) {
    return angle > 180.0f ? angle - 360.0f : angle;
}

Vector3 Clamp(const Vector3& v, float lo, float hi) {
    return {std::clamp(v.x, lo, hi), std::clamp(v.y, lo, hi), std::clamp(v.z, lo, hi)};
}
}  // namespace

// The controllers read the body from the first frame on, before this component's start.
void Plane::Awake() {
    t = transform();
    _rigidbody = GetComponent<engine::Rigidbody>();
}

// The order matters: the sea level must be known before GetAltitude is used, and the launch
// velocity set before lastVelocity is read. Otherwise a 200 m/s launch over a 0.02 s step would
// show as a load of 10000 m/s2.
void Plane::Start() {
    t = transform();
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel"))
        tSeaLevel = sea->transform();
    else
        engine::Debug::LogWarning(gameObject()->name + ": no SeaLevel object; heights are taken above y = 0");
    _rigidbody = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = _rigidbody.get();
    if (body == nullptr) {
        engine::Debug::LogError(gameObject()->name + ": Plane needs a Rigidbody on its object");
        return;
    }
    // A local position counts from its own parent, so the marker has to be a direct child of the
    // body's object.
    if (centerOfGravity) body->SetCenterOfMass(centerOfGravity->localPosition());
    // High up the aircraft starts flying along its nose. Lower down it keeps the velocity it was given: a spawner
    // that launches it at speed must not see it stopped in mid-air.
    initialSpeed = GetAltitude() > kAirStartHeight ? airStartSpeed : 0.0f;
    if (initialSpeed > 0.0f) body->SetVelocity(body->rotation() * Vector3(0.0f, 0.0f, initialSpeed));
    // The first step's acceleration is measured from here, not from rest.
    lastVelocity = body->velocity();
}

float Plane::GetAltitude() const {
    const engine::Transform* own = t ? t.get() : transform();
    const float sea = tSeaLevel ? tSeaLevel->position().y : 0.0f;
    return own->position().y - sea;
}

void Plane::SetControlInput(const Vector3& input) {
    if (Dead) return;
    controlInput = Vector3::Scale(input, damageControlFactor);
}

void Plane::SetThrottleInput(float input) {
    if (Dead) return;
    throttleInput = input;
}

void Plane::ToggleFlaps() {
    if (LocalVelocity.z < flapsRetractSpeed) flapsDeployed = !flapsDeployed;
}

// The airframe stays whole: without Exploded, lift and drag go on and the aircraft glides
// uncontrolled.
void Plane::PilotEjected() {
    Dead = true;
}

void Plane::Explode() {
    Dead = true;
    Exploded = true;
}

void Plane::FixedUpdate() {
    engine::Rigidbody* body = _rigidbody.get();
    if (body == nullptr) return;
    const float dt = world().fixedDeltaTime();
    const Quaternion rotation = body->rotation();
    const Quaternion toLocal = Quaternion::Inverse(rotation);

    // State.
    Velocity = body->velocity();
    LocalVelocity = toLocal * Velocity;
    LocalAngularVelocity = toLocal * body->angularVelocity();
    if (LocalVelocity.sqrMagnitude() < 0.1f) {
        AngleOfAttack = AngleOfAttackYaw = 0.0f;
    } else {
        // Radians, positive when the nose points above the path: sinking at 10 m/s with 100 m/s
        // forward gives atan2(10, 100), about 5.7 degrees.
        AngleOfAttack = std::atan2(-LocalVelocity.y, LocalVelocity.z);
        AngleOfAttackYaw = std::atan2(LocalVelocity.x, LocalVelocity.z);
    }
    // The measured change of velocity in the body's frame, in m/s2 and without gravity: steady
    // level flight reads 0, not 1 g. lastVelocity must be renewed after this line, not before.
    LocalGForce = toLocal * ((Velocity - lastVelocity) / dt);
    lastVelocity = Velocity;

    if (LocalVelocity.z > flapsRetractSpeed) flapsDeployed = false;

    // The engine follows the lever by a share of the gap: with throttleSpeed 2 and a 0.02 s step
    // it closes 4 percent. The clamp keeps a long step from overshooting.
    Throttle += (throttleInput - Throttle) * std::clamp(dt * throttleSpeed, 0.0f, 1.0f);
    if (LocalVelocity.z >= vne_ms) Throttle = 0.0f;

    if (!Exploded && !Dead) {
        thurstForce = Vector3(0.0f, 0.0f, Throttle * maxThrust * thurstTuneFactor);
        PushLocal(*body, rotation, thurstForce * damageThrustFactor);
    }

    if (!Exploded && LocalVelocity.sqrMagnitude() >= 1.0f) {
        const float bias = flapsDeployed ? flapsAOABias * Mathf::Deg2Rad : 0.0f;
        const float flapPower = flapsDeployed ? flapsLiftPower : 0.0f;
        liftForce = Lift(AngleOfAttack + bias, Vector3::right(), liftPower + flapPower, liftAOACurve, inducedDragCurve);
        yawForce = Lift(AngleOfAttackYaw, Vector3::up(), rudderPower, rudderAOACurve, rudderInducedDragCurve);
        PushLocal(*body, rotation, liftForce * damageLiftFactor);
        PushLocal(*body, rotation, yawForce);
    }

    if (!Exploded && !Dead) Steer(dt, rotation);

    if (!Exploded) {
        dragForce = Drag();
        // Lost lift comes back as drag: a factor of 0.5 doubles it, and the floor of 0.1 caps the
        // rise at ten times and avoids a division by zero.
        PushLocal(*body, rotation, dragForce / std::max(damageLiftFactor, 0.1f));
        // Rotational drag grows with the square of the rate; as an acceleration, whatever the inertia.
        const Vector3& a = LocalAngularVelocity;
        const Vector3 rotationalDrag = Vector3::Scale(-a.normalized() * a.sqrMagnitude(), angularDrag);
        TwistLocal(*body, rotation, rotationalDrag, engine::ForceMode::Acceleration);
    }

    TwistLocal(*body, rotation, damageTorques);

    const engine::Transform* own = t ? t.get() : transform();
    const Vector3 euler = turnOnceAStep && own == body->transform() ? rotation.eulerAngles() : own->eulerAngles();
    bankAngle = Wrap(euler.z);
    // Euler x is positive nose down and the published angle positive nose up: 350 wraps to -10 and
    // becomes 10.
    pitchAngle = -Wrap(euler.x);
}

void Plane::PushLocal(engine::Rigidbody& body, const Quaternion& rotation, const Vector3& f,
                      engine::ForceMode mode) const {
    // A force the body would refuse goes the body's way, which reports it as given.
    if (turnOnceAStep && std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z))
        body.AddForce(rotation * f, mode);
    else
        body.AddRelativeForce(f, mode);
}

void Plane::TwistLocal(engine::Rigidbody& body, const Quaternion& rotation, const Vector3& t,
                       engine::ForceMode mode) const {
    if (turnOnceAStep && std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z))
        body.AddTorque(rotation * t, mode);
    else
        body.AddRelativeTorque(t, mode);
}

// Air flowing along the axis makes no lift, so it is projected out. Lift grows with the square of
// the speed and stands at right angles to both flow and axis: forward cross right points up for
// the wing, forward cross up points left for the rudder. Induced drag takes the coefficient
// squared, so the coefficient's sign does not matter to it.
Vector3 Plane::Lift(float angleOfAttack, const Vector3& axis, float power, const engine::AnimationCurve& coefficient,
                    const engine::AnimationCurve& induced) const {
    const Vector3 u = Vector3::ProjectOnPlane(LocalVelocity, axis);
    const float v2 = u.sqrMagnitude();
    const Vector3 n = u.normalized();
    const float c = coefficient.Evaluate(angleOfAttack * Mathf::Rad2Deg);
    const Vector3 lift = Vector3::Cross(n, axis) * (v2 * c * power);
    const Vector3 drag = -n * (v2 * c * c * inducedDrag * induced.Evaluate(std::max(0.0f, LocalVelocity.z)));
    return lift + drag;
}

// Drives the turn rate toward the commanded one, with the change per step limited by
// turnAcceleration: 60 degrees/s2 at a steering curve value of 1 and 0.02 s allow 1.2 degrees/s.
// EffectiveInput reports the command plus the remaining lag, in -1..1.
void Plane::Steer(float dt, const Quaternion& rotation) {
    engine::Rigidbody* body = _rigidbody.get();
    const float power = steeringCurve.Evaluate(std::max(0.0f, LocalVelocity.z));
    const float g = CalculateGLimiter(controlInput, turnSpeed * (power * Mathf::Deg2Rad));
    const Vector3 targetRate = Vector3::Scale(controlInput, turnSpeed) * (power * g);  // degrees/s
    const Vector3 error = targetRate - LocalAngularVelocity * Mathf::Rad2Deg;
    // Must not be negative, since std::clamp needs its low bound at or below the high one; keep
    // turnAcceleration and the steering curve at zero or above.
    const Vector3 reach = turnAcceleration * (power * dt);
    const Vector3 correction(std::clamp(error.x, -reach.x, reach.x), std::clamp(error.y, -reach.y, reach.y),
                             std::clamp(error.z, -reach.z, reach.z));
    // A change of rate, whatever the inertia: the AI aircraft turns as commanded, not as its mass would let it.
    TwistLocal(*body, rotation, correction * Mathf::Deg2Rad, engine::ForceMode::VelocityChange);
    auto share = [](float e, float acceleration) {
        return acceleration != 0.0f ? std::clamp(e / acceleration, -1.0f, 1.0f) : 0.0f;
    };
    const Vector3 lag(share(error.x, turnAcceleration.x), share(error.y, turnAcceleration.y),
                      share(error.z, turnAcceleration.z));
    EffectiveInput = Clamp((lag + controlInput) * g, -1.0f, 1.0f);
}

// Returns the share of the turn rate that keeps the load within the limit. The load is rate cross
// velocity at full deflection in the command's direction: 0.5 rad/s across 200 m/s is 100 m/s2,
// and a limit of 60 gives 0.6. A half command is scaled by the same share.
float Plane::CalculateGLimiter(const Vector3& command, const Vector3& maxRates) const {
    if (command.magnitude() < 0.01f) return 1.0f;
    const Vector3 n = command.normalized();
    // A pull (negative pitch) has its own limit; a push, a yaw or a roll share the other.
    const Vector3 limits(n.x < 0.0f ? gLimitPitch : gLimit, gLimit, gLimit);
    const float limit = Vector3::Scale(n, limits).magnitude() * kGravity;
    const float load = Vector3::Cross(Vector3::Scale(maxRates, n), LocalVelocity).magnitude();
    return load > limit ? limit / load : 1.0f;
}

// Weights a curve value for each axis by the share of motion along it, picking the curve by the
// direction of travel, so in straight forward flight the forward value alone counts. Airbrake and
// flaps add to that value and so have no effect when moving backwards.
Vector3 Plane::Drag() const {
    const Vector3 n = LocalVelocity.normalized();
    const float v2 = LocalVelocity.sqrMagnitude();
    const Vector3 speed(std::abs(LocalVelocity.x), std::abs(LocalVelocity.y), std::abs(LocalVelocity.z));
    float forward = dragForward.Evaluate(speed.z);
    if (airbrakeDeployed) forward += airbrakeDrag;
    if (flapsDeployed) forward += flapsDrag;
    const Vector3 coefficient(n.x * (n.x > 0.0f ? dragRight.Evaluate(speed.x) : dragLeft.Evaluate(speed.x)),
                              n.y * (n.y > 0.0f ? dragTop.Evaluate(speed.y) : dragBottom.Evaluate(speed.y)),
                              n.z * (n.z > 0.0f ? forward : dragBack.Evaluate(speed.z)));
    return -n * (coefficient.magnitude() * v2);
}

}  // namespace sortie

using sortie::Plane;
// Registers the settings, the inputs and the damage factors; state that FixedUpdate works out,
// such as Throttle and bankAngle, is left out.
SORTIE_REGISTER(Plane) {
    using P = sortie::Plane;
    c.Field("_rigidbody", &P::_rigidbody);
    c.Field("centerOfGravity", &P::centerOfGravity);
    c.Field("controlInput", &P::controlInput);
    c.Field("throttleInput", &P::throttleInput);
    c.Field("flapsDeployed", &P::flapsDeployed);
    c.Field("airbrakeDeployed", &P::airbrakeDeployed);
    c.Field("wheelBrakeOn", &P::wheelBrakeOn);
    c.Field("Dead", &P::Dead);
    c.Field("Exploded", &P::Exploded);
    c.Field("airStartSpeed", &P::airStartSpeed);
    c.Field("maxThrust", &P::maxThrust);
    c.Field("thurstTuneFactor", &P::thurstTuneFactor);
    c.Field("throttleSpeed", &P::throttleSpeed);
    c.Field("gLimit", &P::gLimit);
    c.Field("gLimitPitch", &P::gLimitPitch);
    c.Field("vne_ms", &P::vne_ms);
    c.Field("liftPower", &P::liftPower);
    c.Field("liftAOACurve", &P::liftAOACurve);
    c.Field("inducedDrag", &P::inducedDrag);
    c.Field("inducedDragCurve", &P::inducedDragCurve);
    c.Field("rudderPower", &P::rudderPower);
    c.Field("rudderAOACurve", &P::rudderAOACurve);
    c.Field("rudderInducedDragCurve", &P::rudderInducedDragCurve);
    c.Field("flapsLiftPower", &P::flapsLiftPower);
    c.Field("flapsAOABias", &P::flapsAOABias);
    c.Field("flapsDrag", &P::flapsDrag);
    c.Field("flapsRetractSpeed", &P::flapsRetractSpeed);
    c.Field("turnSpeed", &P::turnSpeed);
    c.Field("turnAcceleration", &P::turnAcceleration);
    c.Field("steeringCurve", &P::steeringCurve);
    c.Field("dragForward", &P::dragForward);
    c.Field("dragBack", &P::dragBack);
    c.Field("dragLeft", &P::dragLeft);
    c.Field("dragRight", &P::dragRight);
    c.Field("dragTop", &P::dragTop);
    c.Field("dragBottom", &P::dragBottom);
    c.Field("angularDrag", &P::angularDrag);
    c.Field("airbrakeDrag", &P::airbrakeDrag);
    c.Field("damageTorques", &P::damageTorques);
    c.Field("damageControlFactor", &P::damageControlFactor);
    c.Field("damageThrustFactor", &P::damageThrustFactor);
    c.Field("damageLiftFactor", &P::damageLiftFactor);
    c.Method("PilotEjected", &P::PilotEjected);
    c.Method("Explode", &P::Explode);
    c.Method("ToggleFlaps", &P::ToggleFlaps);
}
