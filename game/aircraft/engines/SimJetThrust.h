#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/BodyPose.h"

namespace sortie {

class SimAircraft;
class SimAtmosphere;
class SimTurbineEngine;

// Jet thrust in proportion to the engine's RPM and its place in the idle-to-maximum range, with a fixed
// afterburner increment, scaled by air density. The magnitude is worked out every second; the force acts every
// physics step along the object's forward axis at its position. It also hangs the engine's contrail under itself.
class SimJetThrust : public engine::Component {
public:
    static constexpr float kPeriod = 1.0f;  // s between thrust updates

    engine::Ref<SimAtmosphere> atmosphere;
    engine::Ref<SimTurbineEngine> turbineEngine;
    engine::Ref<SimAircraft> aircraft;
    float RPM_Thurst_Ratio = 1.0f;       // N per RPM at full range, before density
    float AfterBurnerThrust = 29410.0f;  // N before density
    float engineThrust = 0.0f;           // dry thrust before density, N; the fuel flow reads it
    float thrustForce = 0.0f;            // N, applied
    float density = 0.0f;
    bool isAI = false;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Rigidbody> aircraftRig;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void SlowUpdate();
    void SetAIAircraft();

private:
    bool Flies() const;  // AI aircraft are flown by the master client only

    BodyPose pose_;
};

}  // namespace sortie
