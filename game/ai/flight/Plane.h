#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

// The simplified flight model of AI aircraft: thrust, lift and side force from curves of angle of attack, drag from
// per-direction curves, and a rate-command steering that drives the body's angular velocity toward the commanded
// rates under a load-factor limiter whose pull limit differs from its push limit. The AI controllers fly it only
// through SetControlInput and SetThrottleInput.
//
// Local axes x right, y up, z forward. Commands (x pitch, y yaw, z roll) in -1..1: a negative x pulls the nose up,
// +y yaws right, +z rolls left. Angles of attack in radians, turn rates in degrees per second, forces in newtons.
class Plane : public engine::Component {
public:
    static constexpr float kAirStartHeight = 1500.0f;  // m above sea level: above it the model starts flying
    static constexpr float kGravity = 9.81f;           // m/s^2 per g

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Transform> centerOfGravity;  // its local position becomes the body's centre of mass
    engine::Vector3 controlInput;                    // after damage scaling
    float throttleInput = 0.0f;                      // 0..1
    bool flapsDeployed = false;
    bool airbrakeDeployed = false;
    bool wheelBrakeOn = false;  // not used by the model
    bool Dead = false;          // no more commands, thrust or steering
    bool Exploded = false;      // no more forces except the damage torque
    engine::Vector3 Velocity;
    engine::Vector3 LocalVelocity;
    engine::Vector3 LocalGForce;           // m/s^2, local axes
    engine::Vector3 LocalAngularVelocity;  // rad/s, local axes
    float AngleOfAttack = 0.0f;            // rad
    float AngleOfAttackYaw = 0.0f;         // rad
    engine::Vector3 EffectiveInput;        // the command actually achieved, -1..1
    float bankAngle = 0.0f;                // degrees, -180..180, positive rolled left
    float pitchAngle = 0.0f;               // degrees, -180..180, positive nose up
    float Throttle = 0.0f;                 // lagged throttle 0..1
    engine::Vector3 dragForce, liftForce, yawForce, thurstForce;
    float airStartSpeed = 250.0f;  // m/s
    float maxThrust = 0.0f;        // N
    float thurstTuneFactor = 1.0f;
    float throttleSpeed = 1.0f;  // 1/s
    float gLimit = 4.0f;         // g: push, yaw and roll
    float gLimitPitch = 8.0f;    // g: pull
    float vne_ms = 2000.0f;      // m/s: the throttle is cut at and above it
    float liftPower = 0.0f;
    engine::AnimationCurve liftAOACurve;  // lift coefficient by angle of attack in degrees
    float inducedDrag = 0.0f;
    engine::AnimationCurve inducedDragCurve;  // by forward speed, m/s
    float rudderPower = 0.0f;
    engine::AnimationCurve rudderAOACurve, rudderInducedDragCurve;
    float flapsLiftPower = 0.0f;
    float flapsAOABias = 0.0f;  // degrees
    float flapsDrag = 0.0f;
    float flapsRetractSpeed = 0.0f;        // m/s
    engine::Vector3 turnSpeed;             // degrees/s at full command
    engine::Vector3 turnAcceleration;      // degrees/s^2
    engine::AnimationCurve steeringCurve;  // steering power by forward speed, m/s
    engine::AnimationCurve dragForward, dragBack, dragLeft, dragRight, dragTop, dragBottom;  // by speed along the axis
    engine::Vector3 angularDrag;
    float airbrakeDrag = 0.0f;
    engine::Vector3 damageTorques;  // N m, local
    engine::Vector3 damageControlFactor = engine::Vector3::one();
    float damageThrustFactor = 1.0f;
    float damageLiftFactor = 1.0f;
    float initialSpeed = 0.0f;  // m/s
    engine::Vector3 lastVelocity;
    engine::Ref<engine::Transform> t, tSeaLevel;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Messages.
    void PilotEjected();
    void Explode();

    void SetControlInput(const engine::Vector3& input);
    void SetThrottleInput(float input);
    void ToggleFlaps();
    // Kinematic vertical load in g: 0 in level flight.
    float GetGLoad() const { return LocalGForce.y / kGravity; }
    // Height above the "SeaLevel" object (above y = 0 without one), m.
    float GetAltitude() const;
    // The scale (0..1] that keeps the turn commanded by `command` at the present velocity inside the load limits;
    // `maxRates` are the full-command turn rates in rad/s.
    float CalculateGLimiter(const engine::Vector3& command, const engine::Vector3& maxRates) const;

    // A step reads the body's rotation once and turns its local forces and torques to world axes with it, and its
    // bank and pitch come from the same rotation. Unset, every push reads the rotation again, as the body's
    // relative pushes do.
    static inline bool turnOnceAStep = true;

private:
    // Adds a local force (torque) turned by the step's rotation, as the body's relative push adds it.
    void PushLocal(engine::Rigidbody& body, const engine::Quaternion& rotation, const engine::Vector3& f,
                   engine::ForceMode mode = engine::ForceMode::Force) const;
    void TwistLocal(engine::Rigidbody& body, const engine::Quaternion& rotation, const engine::Vector3& t,
                    engine::ForceMode mode = engine::ForceMode::Force) const;
    // Lift along `axis` and its induced drag, local newtons.
    engine::Vector3 Lift(float angleOfAttack, const engine::Vector3& axis, float power,
                         const engine::AnimationCurve& coefficient, const engine::AnimationCurve& induced) const;
    void Steer(float dt, const engine::Quaternion& rotation);
    engine::Vector3 Drag() const;
};

}  // namespace sortie
