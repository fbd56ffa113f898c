#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class AIDogfight;
class AIDogfightGun;
class AIDogfightMissile;
class AIFollowWaypoint;

// Chooses, every frame of a fight, one of twelve named manoeuvres from the geometry and energy of the two aircraft,
// and flies it by handing a steering point to the dogfight controller's steering law or, for the barrel roll and
// the disengage, by commanding the flight model directly. It also sets the throttle for the fight.
class AIDogfightTactics : public engine::Component {
public:
    enum class DogfightTactic {
        PurePursuit = 0,
        LeadPursuit = 1,
        LagPursuit = 2,
        HighYoYo = 3,
        FlatScissors = 4,
        LowYoYo = 5,
        EnergyFight = 6,
        BreakTurnLeft = 7,
        BreakTurnRight = 8,
        BarrelRoll = 9,
        Jink = 10,
        Disengage = 11
    };

    static constexpr float kEnergyPerMetre = 0.01f;  // energy of a metre of height, in m/s
    static constexpr float kTailAspect = 60.0f;      // degrees: the target's nose on this aircraft
    static constexpr float kTailHeading = 120.0f;    // degrees: the target behind this aircraft
    static constexpr float kOffBoresight = 35.0f;    // degrees
    static constexpr float kPointingAway = 90.0f;    // degrees of aspect
    static constexpr float kSpeedMatchBand = 20.0f;  // m/s below the target's speed before full throttle
    static constexpr float kNoBodySpeed = 1000.0f;   // m/s taken for a target without a body
    static constexpr float kShortestJink = 2.0f;     // s
    static constexpr float kJinkSide = 10.0f;        // sideways share of a jink leg's direction

    DogfightTactic tactic = DogfightTactic::Disengage;
    bool Testing = false;  // keep `tactic` as set
    engine::Ref<AIFollowWaypoint> followWaypoint;
    engine::Ref<AIDogfight> dogfight;
    engine::Ref<AIDogfightGun> dogfightGun;          // optional
    engine::Ref<AIDogfightMissile> dogfightMissile;  // optional
    float skillFactor = 1.0f;
    float lagPursuit_factor = 500.0f;   // m
    float highYoYo_factor = 200.0f;     // m
    float lowYoYo_factor = 200.0f;      // m
    float lowYoYo_min_energy = 250.0f;  // m/s
    float altitude_min = 1000.0f;       // m
    float altitude_max = 12000.0f;      // m
    float targetDistanceMin = 800.0f;   // m
    float firing_distance = 1000.0f;    // m
    float projectileSpeed = 1000.0f;    // m/s
    float factor_breakTurn = 500.0f;    // m
    float Jink_duration = 5.0f;         // s
    float Jink_factor = 10000.0f;       // m
    float BarrelRoll_duration = 5.0f;   // s
    float BarrelRoll_factor = 0.35f;
    engine::Ref<engine::Transform> leadBall;  // optional marker on the lead point
    engine::Vector3 targetLeadPosition;
    float targetDistance = 0.0f;  // m
    float targetSpeed = 0.0f;     // m/s
    engine::Vector3 toTarget;
    float aspectAngle = 0.0f;   // degrees
    float headingAngle = 0.0f;  // degrees
    engine::Vector3 relativeVelocity;
    float closingSpeed = 0.0f;  // m/s, negative while closing
    float selfEnergy = 0.0f, targetEnergy = 0.0f;
    bool inFiringGunPosition = false;
    bool isFiringGun = false;
    engine::Ref<engine::Transform> gunTransform;
    engine::Ref<engine::Transform> tSeaLevel;
    float timer = 0.0f;  // s
    engine::Vector3 direction;
    DogfightTactic prevTactic = DogfightTactic::Disengage;

    void Start() override;

    DogfightTactic SelectTactic(const engine::Transform& target, const engine::Rigidbody* targetBody,
                                const engine::Rigidbody& own);
    void DogFightTacticAutoSelect(const engine::Transform& target, const engine::Rigidbody* targetBody,
                                  const engine::Rigidbody& own);
    void DogFightUpdate(const engine::Transform& target, const engine::Rigidbody* targetBody,
                        const engine::Rigidbody& own, float dt);
    // Speed plus a hundredth of the height above sea level.
    float GetEnergy(const engine::Rigidbody& body) const;
    float CalculateAltitude(const engine::Rigidbody& body) const;

private:
    void BarrelRoll(float dt);
    void Jink(const engine::Rigidbody& own, float dt);
    void ManageThrottle(const engine::Rigidbody* targetBody);
};

}  // namespace sortie
