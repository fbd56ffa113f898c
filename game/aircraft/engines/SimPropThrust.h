#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

class SimAircraft;
class SimAtmosphere;
class SimTurbineEngine;

// Propeller thrust from RPM and engine power (no density term), worked out every 0.5 s and applied every physics
// step at the propeller, with the engine's roll torque about the aircraft's forward axis. It also hangs the
// engine's contrail under itself.
class SimPropThrust : public engine::Component {
public:
    static constexpr float kPeriod = 0.5f;  // s between thrust updates

    engine::Ref<SimAtmosphere> atmosphere;
    engine::Ref<SimTurbineEngine> turbineEngine;
    engine::Ref<SimAircraft> aircraft;
    float enginePowerHP = 1200.0f;
    float propEfficiencyConst = 0.004f;
    float engineTorqueFactor = 0.25f;  // N m of roll torque per N of thrust
    bool actEngTorque = true;
    float engineThrust = 0.0f;  // N
    float thrustForce = 0.0f;   // N
    bool isAI = false;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Rigidbody> aircraftRig;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void SlowUpdate();
    void SetAIAircraft();
    void DisableEngineTorque();
    void EnableEngineTorque();

private:
    bool Flies() const;
};

}  // namespace sortie
