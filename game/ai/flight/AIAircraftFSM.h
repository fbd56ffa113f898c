#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Transform;
}

namespace sortie {

// A simple AI for an aircraft model without physics: patrols straight ahead, turns toward one aircraft when it
// comes near, flies straight at it when close and flees at full speed when too close. It moves its object directly.
class AIAircraftFSM : public engine::Component {
public:
    enum class AIState { Patrol = 0, Engage = 1, Attack = 2, Evade = 3 };

    static constexpr float kStartSpeedShare = 0.8f;  // of maxSpeed
    static constexpr float kEvadeEnergy = 50.0f;     // below it an engaging aircraft evades
    static constexpr float kPursuitEnergy = 75.0f;   // below it the engage turn follows the other's heading

    AIState currentState = AIState::Patrol;
    engine::Ref<engine::Transform> playerAircraft;
    float maxSpeed = 300.0f;          // m/s
    float turnRate = 2.5f;            // degrees/s
    float pursuitDistance = 1000.0f;  // m
    float attackDistance = 300.0f;    // m
    float evadeDistance = 150.0f;     // m
    float energyLevel = 100.0f;
    float currentSpeed = 0.0f;  // m/s
    engine::Vector3 targetDirection;

    void Start() override;
    void Update() override;

private:
    void Say(AIState state, const char* text);
    AIState spoken_ = AIState::Patrol;
    bool spokeOnce_ = false;
};

}  // namespace sortie
