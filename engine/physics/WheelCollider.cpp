#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sortie::engine {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    const float extension = grounded_ ? suspensionDistance - compression_ : suspensionDistance;
    position = t->TransformPoint(center) - t->up() * extension;
    rotation = t->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold) {
    substepThreshold_ = speedThreshold;
    stepsBelow_ = std::max(1, stepsBelowThreshold);
    stepsAbove_ = std::max(1, stepsAboveThreshold);
}

float WheelCollider::BrakeForce(float vLong, const Vector3& fwd, float stopPerSpeed, float dt) {
    const float limit = std::max(brakeTorque, 0.0f) / std::max(radius, 0.01f);
    const Collider* ground = hit_.collider;
    if (!(limit > 0.0f) || ground == nullptr) {
        holding_ = false;
        return 0.0f;
    }
    // A braked tyre grips its spot on the ground like static friction: the force that stops the contact point in
    // this step, plus a pull back over the distance it has crept from its grip point, up to what the brake can hold.
    // Beyond that it slides, and its grip point trails it by the stretch the brake can hold. The spot is kept on the
    // body the ground belongs to (a deck moves), or in the world: static ground may be several colliders that meet.
    Rigidbody* groundBody = ground->attachedRigidbody();
    const Transform* frame = groundBody != nullptr ? groundBody->transform() : nullptr;
    const auto toFrame = [frame](const Vector3& p) { return frame != nullptr ? frame->InverseTransformPoint(p) : p; };
    const auto toWorld = [frame](const Vector3& p) { return frame != nullptr ? frame->TransformPoint(p) : p; };
    if (!holding_ || anchorGround_.get() != groundBody) {
        holding_ = true;
        anchorGround_ = groundBody;
        anchor_ = toFrame(hit_.point);
    }
    const float crept = Vector3::Dot(hit_.point - toWorld(anchor_), fwd);
    const float pullPerMetre = stopPerSpeed * kHoldPull / dt;
    float force = -stopPerSpeed * vLong - pullPerMetre * crept;
    if (std::fabs(force) > limit) {
        force = force > 0.0f ? limit : -limit;
        const float stretch = pullPerMetre > 0.0f ? limit / pullPerMetre : 0.0f;
        anchor_ = toFrame(hit_.point - fwd * std::clamp(crept, -stretch, stretch));
    }
    return force;
}

void WheelCollider::ProbeRay(Vector3& top, Vector3& down, float& reach) const {
    const Transform* t = transform();
    top = t->TransformPoint(center);
    down = -t->up();
    reach = std::max(suspensionDistance, 0.0f) + std::max(radius, 0.0f);
}

bool WheelCollider::Probe(Rigidbody& body, bool nothingInReach) {
    RaycastHit hit;
    float reach = 0.0f;
    grounded_ = false;
    if (!nothingInReach) {
        Vector3 top, down;
        ProbeRay(top, down, reach);
        PhysicsWorld& pw = PhysicsWorld::Of(world());
        grounded_ = reach > 0.0f &&
                    pw.RaycastIgnoring(top, down, hit, reach, pw.GetLayerCollisionMask(gameObject()->layer()), &body);
    }
    if (!grounded_) {
        compression_ = 0.0f;
        lastCompression_ = -1.0f;
        hit_ = {};
        holding_ = false;
        return false;
    }
    hitDistance_ = hit.distance;
    compression_ = std::clamp(reach - hit.distance, 0.0f, std::max(suspensionDistance, 0.0f));
    hit_.point = hit.point;
    hit_.normal = hit.normal;
    hit_.collider = hit.collider;
    return true;
}

void WheelCollider::Simulate(Rigidbody& body, float dt, int groundedWheels) {
    const float inertia = SpinInertia();
    if (!grounded_) {
        // A wheel in the air spins up under the motor and slows under brake and bearing drag.
        float w = angularVelocity_ + (motorTorque - wheelDampingRate * angularVelocity_) / inertia * dt;
        const float brake = brakeTorque / inertia * dt;
        w = w > 0.0f ? std::max(0.0f, w - brake) : std::min(0.0f, w + brake);
        angularVelocity_ = w;
        spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
        sprungMass_ = 0.0f;
        return;
    }
    // Only a wheel on the ground needs its frame: one in the air spins without reading its transform.
    const Transform* t = transform();
    const Vector3 up = t->up();
    const float r = std::max(radius, 0.01f);
    sprungMass_ = body.mass / static_cast<float>(std::max(groundedWheels, 1));
    const float speed = lastCompression_ < 0.0f ? 0.0f : (compression_ - lastCompression_) / dt;
    lastCompression_ = compression_;
    const JointSpring& s = suspensionSpring;
    float load = s.spring * (compression_ - s.targetPosition * suspensionDistance) + s.damper * speed;
    load = std::max(load, 0.0f);
    const Vector3 at = hit_.point + up * forceAppPointDistance;
    // The ground pushes along its normal: a pitched body's strut does not drive it forward or back.
    body.AddForceAtPosition(hit_.normal * load, at);

    // Tyre frame on the ground.
    const Vector3 n = hit_.normal;
    Vector3 fwd = Quaternion::AngleAxis(steerAngle, up) * t->forward();
    fwd = Vector3::ProjectOnPlane(fwd, n).normalized();
    if (fwd == Vector3::zero()) fwd = Vector3::ProjectOnPlane(t->up(), n).normalized();
    const Vector3 side = Vector3::Cross(n, fwd);
    const Vector3 v = body.GetPointVelocity(hit_.point);
    const float vLong = Vector3::Dot(v, fwd);
    const float vLat = Vector3::Dot(v, side);
    // The force that would stop the contact point along a direction within one step, shared among the grounded
    // wheels; it counts the body's turning at the point, or the tyres would rock it.
    const float share = 0.8f / (dt * static_cast<float>(std::max(groundedWheels, 1)));
    auto stopForce = [&](const Vector3& dir) {
        const Vector3 arm = Vector3::Cross(hit_.point - body.worldCenterOfMass(), dir);
        const Vector3 local = Quaternion::Inverse(body.rotation()) * arm;
        const Vector3 inertia = body.inertiaTensor();
        float angular = 0.0f;
        if (inertia.x > 0.0f) angular += local.x * local.x / inertia.x;
        if (inertia.y > 0.0f) angular += local.y * local.y / inertia.y;
        if (inertia.z > 0.0f) angular += local.z * local.z / inertia.z;
        return share / (1.0f / std::max(body.mass.get(), 1e-6f) + angular);
    };

    // Along the tyre: motor, brake and bearing drag, up to the grip.
    const float rolling = vLong / r;
    float longForce = motorTorque / r - wheelDampingRate * rolling / r + BrakeForce(vLong, fwd, stopForce(fwd), dt);
    const float longGrip = forwardFriction.extremumValue * forwardFriction.stiffness * load;
    float forwardSlip = 0.0f;
    if (longGrip > 0.0f) {
        forwardSlip = std::clamp(longForce / longGrip, -1.0f, 1.0f) * forwardFriction.extremumSlip;
        if (std::fabs(longForce) > longGrip) {
            forwardSlip = (longForce > 0.0f ? 1.0f : -1.0f) * forwardFriction.asymptoteSlip;
            longForce = (longForce > 0.0f ? 1.0f : -1.0f) * forwardFriction.Evaluate(forwardSlip) * load;
        }
    } else {
        longForce = 0.0f;
    }

    // Across the tyre: the curve of the slip angle, never more than stops the slide this step.
    const float slipAngle = std::atan2(vLat, std::max(std::fabs(vLong), 1.0f));
    const float latGrip = sidewaysFriction.Evaluate(slipAngle) * load;
    const float latForce = -(vLat > 0.0f ? 1.0f : -1.0f) * std::min(latGrip, stopForce(side) * std::fabs(vLat));

    body.AddForceAtPosition(fwd * longForce + side * latForce, at);

    // The wheel rolls with the ground; a driven wheel that slips turns faster by its slip.
    angularVelocity_ = rolling * (1.0f + forwardSlip);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = forwardSlip;
    hit_.sidewaysSlip = slipAngle;
}

}  // namespace sortie::engine

using sortie::engine::Collider;
using sortie::engine::WheelCollider;
SORTIE_REGISTER(WheelCollider) {
    c.Base<Collider>();
    c.Field("center", &WheelCollider::center);
    c.Field("radius", &WheelCollider::radius);
    c.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    c.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    c.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    c.Field("mass", &WheelCollider::mass);
    c.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    c.Field("forwardFriction", &WheelCollider::forwardFriction);
    c.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    c.Field("motorTorque", &WheelCollider::motorTorque);
    c.Field("brakeTorque", &WheelCollider::brakeTorque);
    c.Field("steerAngle", &WheelCollider::steerAngle);
}
