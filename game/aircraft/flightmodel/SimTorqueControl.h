#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

class SimAircraft;
class SimAircraftControl;

// A direct pitch torque proportional to the elevator command and the forward airspeed, smoothed, added every
// physics step about the body's right axis.
class SimTorqueControl : public engine::Component {
public:
    engine::Ref<SimAircraftControl> aircraftControl;
    engine::Ref<SimAircraft> aircraft;
    float elevatorTorqueFactor = 100.0f;  // N m per unit of command per m/s
    float elevatorTorqueSmooth = 0.5f;    // 1/s
    float elevatorTorque = 0.0f;          // N m
    engine::Ref<engine::Rigidbody> aircraft_rig;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace sortie
