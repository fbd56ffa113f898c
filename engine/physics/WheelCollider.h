#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sortie::engine {

// A wheel on a ray-cast suspension, driven by the body it belongs to. The suspension runs along the object's
// down axis from `center`; the wheel's base touches the ground when the ray of suspensionDistance + radius hits.
// Spring force = spring * (compression - targetPosition * suspensionDistance) + damper * compression speed,
// never pulling; the body therefore rests at targetPosition plus the static deflection load / spring.
class WheelCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;              // m
    float suspensionDistance = 0.3f;  // m of travel
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    float forceAppPointDistance = 0.0f;  // m above the contact point where the tyre forces act
    float mass = 20.0f;                  // kg, for the wheel's spin inertia
    float wheelDampingRate = 0.25f;      // N·m·s/rad against the spin
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f;  // N·m, positive forward
    float brakeTorque = 0.0f;  // N·m
    float steerAngle = 0.0f;   // degrees about the object's up axis, positive to the right

    bool isGrounded() const { return grounded_; }
    // False when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    float rpm() const { return angularVelocity_ * 60.0f / (2.0f * Mathf::PI); }
    float sprungMass() const { return sprungMass_; }
    // Compression from fully extended, m.
    float compression() const { return compression_; }
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);
    int substeps(float speed) const { return speed < substepThreshold_ ? stepsBelow_ : stepsAbove_; }

    detail::ShapeDesc Describe() const override { return {}; }

    // The simulation's part: suspension and tyre forces on the body, before it integrates.
    void Simulate(Rigidbody& body, float dt, int groundedWheels);
    // Casts the suspension ray; true when grounded. nothingInReach: the caller has shown that nothing the ray could
    // hit lies near it, so it is not cast and the wheel is in the air.
    bool Probe(Rigidbody& body, bool nothingInReach = false);
    // The suspension ray: from top along down (unit length unless the object is degenerate) over reach.
    void ProbeRay(Vector3& top, Vector3& down, float& reach) const;

protected:
    bool isWheel() const override { return true; }

private:
    // Of the static hold: the share of the creep from the grip point that the brake pulls back each step.
    static constexpr float kHoldPull = 0.2f;

    // The brake's force along the tyre, N: static up to brakeTorque / radius while the tyre holds its grip point,
    // sliding against the motion beyond it.
    float BrakeForce(float vLong, const Vector3& fwd, float stopPerSpeed, float dt);
    float SpinInertia() const { return Mathf::Max(0.5f * mass * radius * radius, 1e-3f); }

    bool grounded_ = false;
    WheelHit hit_;
    float hitDistance_ = 0.0f;
    float compression_ = 0.0f;
    float lastCompression_ = -1.0f;
    float angularVelocity_ = 0.0f;  // rad/s of the spin
    float spinAngle_ = 0.0f;        // degrees
    float sprungMass_ = 0.0f;
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 1;
    int stepsAbove_ = 1;
    bool holding_ = false;  // a braked tyre grips anchor_: in the ground body's frame, or the world's
    Ref<Rigidbody> anchorGround_;
    Vector3 anchor_;
};

}  // namespace sortie::engine
