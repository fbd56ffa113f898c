/*
 * Steers an aircraft toward a point and sets its throttle and airbrake through the shared Plane,
 * whose physics step turns them into forces. Update picks the marker, which gives targetWaypoint
 * and the speed; FixedUpdate then steers at that transform through CalculateSteering and does
 * nothing while there is no target. The command is smoothed through lastInput, which carries over
 * between steps. Once the plane is dead or exploded both callbacks return early.
 */
#include "game/ai/flight/AIFollowWaypoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/flight/Plane.h"

namespace sortie {

namespace {
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// One turn back is enough for the holds: a reading of 0..360 less a setpoint of -180..180 lies in
// -180..540. So 350 becomes -10 and 375 becomes 15.
float Wrap(float angle) {
    return angle > 180.0f ? angle - 360.0f : angle;
}

Vector3 EulerOf(const engine::Rigidbody* body) {
    return body != nullptr ? body->rotation().eulerAngles() : Vector3::zero();
}
}  // namespace

void AIFollowWaypoint::Awake() {
    if (!plane) plane = GetComponentInParent<Plane>(true);
}

bool AIFollowWaypoint::Flying() const {
    const Plane* p = plane.get();
    return p != nullptr && !p->Dead && !p->Exploded;
}

void AIFollowWaypoint::Update() {
    if (!Flying()) return;
    Plane& p = *plane;
    if (const AIFormationFollower* member = aIFormation.get())
        if (const AIFormationManager* manager = member->formationManager.get()) waypoints = manager->AIWayPoints;

    const int count = static_cast<int>(waypoints.size());
    // The index may come from the leader or a peer, and the route may have changed under it.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= count) currentWaypointIndex = 0;
    if (followPresetWaypoints && count > 0) {
        const AIWayPoint* marker = waypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
        targetWaypoint = marker != nullptr ? marker->transform() : nullptr;
    }
    if (!targetWaypoint) return;

    distanceToWaypoint = Vector3::Distance(transform()->position(), targetWaypoint->position());
    // A point flown to from outside with no route: the index stays 0 instead of looping over nothing.
    if (distanceToWaypoint < waypointThreshold && count > 0) currentWaypointIndex = (currentWaypointIndex + 1) % count;

    // Read again because the index may have moved on: the speed is already the next marker's,
    // while targetWaypoint changes on the next update.
    const AIWayPoint* marker = count > 0 ? waypoints[static_cast<std::size_t>(currentWaypointIndex)].get() : nullptr;
    if (marker != nullptr) {
        targetSpeed = marker->targetSpeed;
        speed_ms = p.LocalVelocity.z;
        // Proportional within the band: at 198 m/s for a target of 200 the throttle is 2 / 5 =
        // 0.4, and at or above the target it is 0.
        throttle = std::clamp((targetSpeed - speed_ms) / kSpeedBand, 0.0f, 1.0f);
        // The gap between the two tests stops the brake from flapping: with a target of 200 it
        // opens above 225, closes below 200 and keeps its state in between.
        if (speed_ms > targetSpeed + kAirbrakeMargin) airbrake = true;
        if (targetSpeed > speed_ms) airbrake = false;
    } else {
        throttle = 1.0f;
    }
    p.throttleInput = throttle;
    p.airbrakeDeployed = airbrake;
}

void AIFollowWaypoint::FixedUpdate() {
    if (!Flying() || !targetWaypoint) return;
    steering = CalculateSteering(world().deltaTime(), plane->transform(), targetWaypoint->position());
    plane->SetControlInput(steering);
}

// Turns the offset into the aircraft's own frame, picks a regime by bearing and bank, then clamps
// the axes and limits the change. The result is pitch, yaw and roll in -1..1, a negative pitch
// being a pull. A call advances lastInput, so a second one in the same step would double the
// smoothing rate.
Vector3 AIFollowWaypoint::CalculateSteering(float dt, const engine::Transform* own, const Vector3& point) {
    const Plane* p = plane.get();
    const engine::Rigidbody* body = p != nullptr ? p->_rigidbody.get() : nullptr;
    const Vector3 local = Quaternion::Inverse(own->rotation()) * (point - own->position());
    altError = point.y - own->position().y;
    rollError = Vector3(local.x, local.y, 0.0f).normalized();
    yawError = Vector3(local.x, 0.0f, local.z).normalized();
    pitchError = Vector3(0.0f, local.y, local.z).normalized();
    angleToWaypoint = std::abs(std::atan2(local.x, local.z)) * Mathf::Rad2Deg;
    yaw = Vector3::SignedAngle(Vector3::forward(), yawError, Vector3::up());

    float pitch = 0.0f, yawCommand = 0.0f, roll = 0.0f;
    const float bank = p != nullptr ? p->bankAngle : 0.0f;
    if (angleToWaypoint < fineSteeringAngle) {
        const Vector3 euler = EulerOf(body);  // one conversion for both holds
        // Metres of height become degrees of pitch, negated because nose up is negative: 100 m too
        // low gives 100 * 0.075 = 7.5, so -7.5 degrees. From 200 m on the limit of 15 holds.
        targetPitch = -std::clamp(altError * altitudeFactor, -maxPitch, maxPitch);
        pitch = AutoPitch(euler, targetPitch);
        targetBank = 0.0f;
        yawCommand = yaw * yawFactor;
        roll = AutoBank(euler, 0.0f, rollFactor);
    } else if (bank > kSteepBank) {
        // Steeply banked: pitch and roll straight at the point, no rudder. Any angle below the nose past the pitch
        // limit becomes a full push once clamped.
        pitch = Vector3::SignedAngle(Vector3::forward(), pitchError, Vector3::right());
        if (pitch > maxPitch) pitch += 360.0f;
        yawCommand = 0.0f;
        roll = rollFactor * Vector3::SignedAngle(Vector3::up(), rollError, Vector3::forward());
    } else {
        const Vector3 euler = EulerOf(body);
        targetPitch = -std::clamp(altError * altitudeFactor * kTurnClimbScale, -maxPitch, maxPitch);
        pitch = AutoPitch(euler, targetPitch);
        // The bank leans into the turn: a point 25 degrees to the right gives 30 * 25 / -50 = -15,
        // a right bank. From 50 degrees of bearing the full bank is asked for.
        targetBank = std::clamp(maxBank * yaw / kTurnBearing, -maxBank, maxBank);
        roll = AutoBank(euler, targetBank, rollFactor);
        yawCommand = -yawFactor * Wrap(euler.z);  // coordinated rudder
    }
    controlOutput =
        Vector3(std::clamp(pitch, -1.0f, 1.0f), std::clamp(yawCommand, -1.0f, 1.0f), std::clamp(roll, -1.0f, 1.0f));
    // Under negative g the roll goes to full deflection to get the lift vector back up quickly.
    if (p != nullptr && p->LocalGForce.y / Plane::kGravity <= -1.0f)
        controlOutput.z = controlOutput.z > 0.0f ? 1.0f : -1.0f;
    // At steeringSpeed 5 and a 0.02 s step the command moves by at most 0.1, so a full reversal on
    // one axis takes 20 steps.
    lastInput = Vector3::MoveTowards(lastInput, controlOutput, steeringSpeed * dt);
    return lastInput;
}

float AIFollowWaypoint::AutoPitch(const engine::Rigidbody* body, float setPitch) {
    return AutoPitch(EulerOf(body), setPitch);
}

float AIFollowWaypoint::AutoBank(const engine::Rigidbody* body, float setBank, float factor) {
    return AutoBank(EulerOf(body), setBank, factor);
}

float AIFollowWaypoint::AutoPitch(const Vector3& euler, float setPitch) {
    return std::clamp(-kPitchGain * Wrap(euler.x - setPitch), -1.0f, 1.0f);
}

float AIFollowWaypoint::AutoBank(const Vector3& euler, float setBank, float factor) {
    return std::clamp(-factor * Wrap(euler.z - setBank), -1.0f, 1.0f);
}

float AIFollowWaypoint::BankAngle(const engine::Rigidbody* body) {
    return Wrap(EulerOf(body).z);
}

// With the nose too high the aircraft is rolled onto its back, where a pull brings the nose down.
// From wings level the roll error of -180 gives a full left roll, and past 45 degrees of bank the
// pull replaces the level-pitch command.
Vector3 AIFollowWaypoint::AutoLevel(const Plane& p) const {
    const Vector3 euler = EulerOf(p._rigidbody.get());
    float pitch = AutoPitch(euler, 0.0f);
    const float roll =
        p.pitchAngle > kLevelInvertPitch ? AutoBank(euler, 180.0f, rollFactor) : AutoBank(euler, 0.0f, rollFactor);
    if (p.bankAngle > kLevelPullBank) pitch = -1.0f;
    return {pitch, 0.0f, roll};
}

}  // namespace sortie

using sortie::AIFollowWaypoint;
SORTIE_REGISTER(AIFollowWaypoint) {
    using F = sortie::AIFollowWaypoint;
    c.Field("maxPitch", &F::maxPitch);
    c.Field("maxBank", &F::maxBank);
    c.Field("fineSteeringAngle", &F::fineSteeringAngle);
    c.Field("yawFactor", &F::yawFactor);
    c.Field("rollFactor", &F::rollFactor);
    c.Field("altitudeFactor", &F::altitudeFactor);
    c.Field("steeringSpeed", &F::steeringSpeed);
    c.Field("aIFormation", &F::aIFormation);
    c.Field("targetWaypoint", &F::targetWaypoint);
    c.Field("followPresetWaypoints", &F::followPresetWaypoints);
    c.Field("waypoints", &F::waypoints);
    c.Field("waypointThreshold", &F::waypointThreshold);
    c.Field("currentWaypointIndex", &F::currentWaypointIndex);
    c.Field("plane", &F::plane);
}
