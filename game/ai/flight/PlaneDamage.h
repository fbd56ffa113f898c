#pragma once

// Turns the health of an AI aircraft's damage parts into handling: command authority per axis, a rolling torque
// from unequal wings, thrust and lift losses, a dead pilot, and the decision that the aircraft is going down, after
// which the pilot ejects.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie {

class PartialDamageController;
class Plane;
class SimDamagablePart;

class PlaneDamage : public engine::Component {
public:
    static constexpr float kLevelWingShake = 0.25f;  // random share added to each of two equal, weak wings
    static constexpr float kWeakWing = 0.5f;
    static constexpr float kLostFin = 0.25f;
    static constexpr float kLostElevator = 0.6f;
    static constexpr float kLostEngine = 0.5f;
    static constexpr float kLostFuselage = 0.9f;
    static constexpr float kLatestEject = 10.0f;  // s

    using Parts = std::vector<engine::Ref<PartialDamageController>>;

    engine::Ref<Plane> plane;
    engine::Ref<SimDamagablePart> simDamagablePart;
    Parts wingsLeft, wingsRight, VStabilizers, Elevators, Engines, PilotFuselages, Fuselages;
    engine::Vector3 damageTorquesMax;  // N m; z at full wing asymmetry
    float wingLeft_health = 0.0f, wingRight_health = 0.0f, verticalStab_health = 0.0f, elevator_health = 0.0f,
          engine_health = 0.0f, pilot_health = 0.0f, fuselage_health = 0.0f;
    engine::Vector3 damageTorques;
    engine::Vector3 damageControlFactor = engine::Vector3::one();
    float damageThrustFactor = 1.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Named calls.
    void SlowUpdate();
    void LateEject();

    void UpdateDamage();
    // 0..1; a group without parts is whole.
    static float CalculateAverageHealth(const Parts& parts);
    bool goingDown() const { return goingDown_; }

private:
    bool goingDown_ = false;
};

}  // namespace sortie
