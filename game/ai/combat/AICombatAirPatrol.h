#pragma once

// The mission layer of an AI fighter: every 3 s it decides by the target's distance whether the waypoint follower
// navigates (the route, or toward a far target) or the dogfight controller fights, sets the sensor ranges from the
// pilot's skill and the fuselage's health, lets a formation leader hand its contacts to the members, jettisons
// the stores once as the fight begins, and returns to navigation once the target is downed or lost or no weapon
// is left.
//
// The follower and the dogfight group sit on two objects of the aircraft; switching activates one and deactivates
// the other, so their enable and disable run.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Transform;
}

namespace sortie {

class AIDogfight;
class AIFollowWaypoint;
class AIHeadLookAt;
class GenericRadarController;
class MultipleGunShootManager;
class PlaneDamage;
class SimMachineGun;
class SimRadar;
class WeaponDrop;

class AICombatAirPatrol : public engine::Component {
public:
    enum class States { NAV = 0, COMBAT = 1 };

    static constexpr float kTickPeriod = 3.0f;       // s, also the first delay
    static constexpr float kLatestJettison = 10.0f;  // s
    static constexpr int kUsableRounds = 10;         // a gun counts only above this many rounds

    engine::Ref<SimRadar> simVisual;                // the pilot's eyes: short, all round
    engine::Ref<SimRadar> simRadar;                 // optional search radar
    engine::Ref<GenericRadarController> fireRadar;  // optional
    engine::Ref<AIFollowWaypoint> followWaypoint;
    engine::Ref<AIHeadLookAt> pilotHeadLookAt;  // optional
    engine::Ref<MultipleGunShootManager> mainGun;
    engine::Ref<SimMachineGun> mainGunSim;
    engine::Ref<AIDogfight> dogfight;
    std::vector<engine::Ref<WeaponDrop>> heatseekMissileDropControllers;
    std::vector<engine::Ref<WeaponDrop>> radarMissileDropControllers;
    float skillFactor = 1.0f;
    float attackRange = 50000.0f;  // m
    float radarRange = 300000.0f;  // m at full skill and health
    float visualRange = 20000.0f;  // m at full skill and health
    States currentState = States::NAV;
    float targetDistance = 0.0f;  // m
    bool isJettisoned = false;
    engine::Ref<PlaneDamage> planeDamage;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Messages and named calls.
    void SetSkillLevel(float skill);
    void SlowUpdate();
    void AICombatAirPatrol_AttackTarget(engine::Transform* target);
    void AICombatAirPatrol_ResumeNavivation();
    void AssignTargetToWingman(const std::vector<engine::Ref<engine::Transform>>& targets);
    int CheckWeaponCount() const;
    void LateJettison();

private:
    void SetSensorRanges(float health);
    void SetActive(AIFollowWaypoint* navigation, bool active);
    void SetActive(AIDogfight* fight, bool active);
};

}  // namespace sortie
