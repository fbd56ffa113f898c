#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class AIFormationFollower;
class AIWayPoint;
class Plane;

// The navigation controller of an AI aircraft: flies the group's route of markers, or one transform it is pointed
// at, holding the marker's speed with throttle and airbrake and steering with three regimes (fine tracking near
// the nose, a banked turn, recovery from a steep bank). Its attitude helpers serve the dogfight controller too.
//
// Angles are the body's Euler angles in degrees, 0..360, "wrapped" to -180..180: x pitch (positive nose down), z
// roll (positive rolled left).
class AIFollowWaypoint : public engine::Component {
public:
    static constexpr float kSpeedBand = 5.0f;          // m/s of speed error for full throttle
    static constexpr float kAirbrakeMargin = 25.0f;    // m/s above the marker speed
    static constexpr float kSteepBank = 35.0f;         // degrees
    static constexpr float kTurnBearing = -50.0f;      // degrees of bearing for full bank (sign: bank against it)
    static constexpr float kTurnClimbScale = 10.0f;    // the banked turn corrects height ten times harder
    static constexpr float kPitchGain = 0.25f;         // command per degree of pitch error
    static constexpr float kLevelInvertPitch = 25.0f;  // degrees nose up above which AutoLevel rolls inverted
    static constexpr float kLevelPullBank = 45.0f;     // degrees of left bank above which AutoLevel pulls

    float maxPitch = 15.0f;           // degrees
    float maxBank = 30.0f;            // degrees
    float fineSteeringAngle = 15.0f;  // degrees
    float yawFactor = 2.0f;
    float rollFactor = 0.01f;
    float altitudeFactor = 0.075f;  // degrees per metre
    float steeringSpeed = 5.0f;     // 1/s
    engine::Ref<AIFormationFollower> aIFormation;
    engine::Ref<engine::Transform> targetWaypoint;
    bool followPresetWaypoints = true;
    std::vector<engine::Ref<AIWayPoint>> waypoints;
    float waypointThreshold = 1000.0f;  // m
    int currentWaypointIndex = 0;
    float angleToWaypoint = 0.0f;     // degrees
    float distanceToWaypoint = 0.0f;  // m
    engine::Vector3 steering;
    float speed_ms = 0.0f;
    float targetSpeed = 0.0f;
    float throttle = 0.0f;
    bool airbrake = false;
    engine::Vector3 controlOutput;
    float targetBank = 0.0f, targetPitch = 0.0f;  // degrees
    float altError = 0.0f;                        // m
    engine::Vector3 yawError, pitchError, rollError;
    float yaw = 0.0f;  // degrees, positive to the right
    engine::Ref<Plane> plane;
    engine::Vector3 lastInput;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // The command toward `point` for an aircraft at `own`.
    engine::Vector3 CalculateSteering(float dt, const engine::Transform* own, const engine::Vector3& point);
    // Wings-level command: level pitch and roll, inverted roll when the nose is high, a pull when steeply banked.
    engine::Vector3 AutoLevel(const Plane& p) const;

    // Attitude holds on a body's rotation.
    static float AutoPitch(const engine::Rigidbody* body, float setPitch);
    static float AutoBank(const engine::Rigidbody* body, float setBank, float factor);
    static float BankAngle(const engine::Rigidbody* body);
    // The same on Euler angles already read off a body, which a step reads once for all its holds.
    static float AutoPitch(const engine::Vector3& euler, float setPitch);
    static float AutoBank(const engine::Vector3& euler, float setBank, float factor);

private:
    bool Flying() const;
};

}  // namespace sortie
