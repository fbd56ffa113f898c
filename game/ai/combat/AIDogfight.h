#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/ai/combat/AIDogfightTactics.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class AIDefense;
class Plane;

// Flies an AI fighter while it is engaged. Every frame it first handles emergencies in a fixed order (terrain
// ahead, an incoming missile, too little speed, a collision course with the target) and only then lets the tactics
// choose a manoeuvre and steer. Its steering law turns a point in space into pitch, yaw and roll commands, with
// gains set by the distance to the point, the pilot's skill and gun fire, under a slew limit.
//
// Commands (x pitch, y yaw, z roll) in -1..1; a negative pitch pulls the nose up.
class AIDogfight : public engine::Component {
public:
    static constexpr float kDodgePeriod = 4.0f;        // s between random dodge choices
    static constexpr float kGroundLookAhead = 5.0f;    // s of speed added to the terrain ray
    static constexpr float kRecoveryDrop = 1000.0f;    // m below the aircraft: the point a speed recovery dives to
    static constexpr float kBoostGain = 0.0075f;       // steering gain while boosting
    static constexpr float kDistanceGain = 4.0f;       // m: the gain is this over the forward distance
    static constexpr float kMinForward = 1.0f;         // m: floor of the forward distance in the gain
    static constexpr float kYawGain = 5.0f;            // yaw per unit of roll gain
    static constexpr float kPitchGain = 20.0f;         // pitch per unit of roll gain
    static constexpr float kFarPoint = 5000.0f;        // m
    static constexpr float kOnNose = 0.1f;             // degrees
    static constexpr float kLevelRollFactor = 0.002f;  // wings-level roll gain far out
    static constexpr float kSprayPitch = 10.0f;        // pitch gain while the gun fires
    static constexpr float kSprayYaw = 50.0f;          // yaw gain while the gun fires
    static constexpr float kSprayTime = 1.0f;          // s
    static constexpr float kAvoidBank = 45.0f;         // degrees of bank in a ground avoidance pull
    static constexpr float kAvoidRollGain = 0.01f;     // roll command per degree of bank error
    static constexpr float kDodgeReplan = 0.25f;       // s between dodge plans
    static constexpr float kLowestSkill = 0.25f;       // a skill that cannot be used becomes at least this
    static constexpr float kBreakAside = 500.0f;       // m beside the target a collision-course break aims

    engine::Ref<AIDefense> aiDefense;  // source of the incoming missile; none: a test hands it over itself
    engine::Ref<AIDogfightTactics> dogfightTactics;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody> _targetRig;
    engine::Vector3 steering;
    float throttle = 0.0f;
    float minMissileDodgeDistance = 0.0f;  // m
    int targetDodgeTactic = 0;             // 1..4
    float targetDistance = 0.0f;           // m, forward distance to the last steering point
    bool emergency = false;
    bool dodging = false;
    float speed = 0.0f;                                                    // m/s
    float GLoad = 0.0f;                                                    // g
    float steeringSpeed = 1.0f;                                            // 1/s
    float minSpeed = 0.0f, maxSpeed = 0.0f;                                // m/s
    float maxPositiveG = 8.0f;                                             // g: pull limit at full skill
    float maxNegativeG = 4.0f;                                             // g: push, yaw and roll limit at full skill
    float recoverSpeedMin = 0.0f, recoverSpeedMax = 0.0f;                  // m/s
    int groundCollisionMask = 0;                                           // layer mask
    float groundCollisionDistance = 0.0f;                                  // m
    float groundAvoidanceAngle = 0.0f;                                     // degrees below the flight path
    float groundAvoidanceMinSpeed = 0.0f, groundAvoidanceMaxSpeed = 0.0f;  // m/s
    float targetAvoidanceDistance = 3.0f;                                  // s at full skill
    // The missile being dodged, taken from the threat defence each frame.
    engine::Ref<engine::Rigidbody> incomingMissile;
    float skillFactor = 1.0f;
    bool isRecoveringSpeed = false;
    engine::Vector3 lastDodgePoint;
    std::vector<engine::Vector3> dodgeOffsets;
    float dodgeTimer = 0.0f;  // s
    engine::Ref<engine::Transform> tPlane;
    engine::Ref<Plane> plane;
    engine::Vector3 lastInput;
    bool sprayGun = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Named calls.
    void ChangeDodgeTactic();
    void StopGunSpray();

    // Steers for `point` with the steering law and the tactics' gun axis.
    void SteerToTarget(float dt, const engine::Vector3& point, bool boost);
    engine::Vector3 CalculateSteering(float dt, const engine::Vector3& point, const engine::Transform* shooter,
                                      bool boost);
    AIDogfightTactics::DogfightTactic GetSelectedDodgeTactic() const;
    // Full throttle below `min`, idle above it, with the airbrake above `max`.
    float CalculateThrottle(float speedNow, float min, float max);
    // A full pull at 45 degrees of bank away from the terrain, under the slew limit.
    engine::Vector3 AvoidGround(float dt);
    // A point above, below or beside the missile, at least as far from it as this aircraft is.
    engine::Vector3 GetMissileDodgePosition(float dt, const engine::Rigidbody& missile);

    // Pilot skill as the controllers can use it: a value that is not a number or lies outside (0, 1] is brought
    // into [0.25, 1], so that no gain or limit becomes zero or infinite.
    static float UsableSkill(float skill);

private:
    engine::Rigidbody* OwnBody() const;
    void Output();
    void LookUpPlane();
    bool dodgingMissile_ = false;
};

}  // namespace sortie
