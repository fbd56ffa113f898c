#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class WheelCollider;
}

namespace sortie {

class SimAircraft;
class SimAircraftControl;

// The brake of one wheel of an own-model aircraft: a parking brake at idle, held through the first 10 s, released
// by the throttle and set again by the wheel-brake button at walking pace; the button brakes at any speed; wheels
// with no brake demanded are locked in the air.
class WheelBrake : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.05f;         // s
    static constexpr float kHoldPeriod = 0.1f;          // s
    static constexpr float kHoldTime = 10.0f;           // s of parking brake after the start
    static constexpr float kReparkSpeed = 2.0f;         // m/s up to which the button sets the parking brake
    static constexpr float kAirborneHeight = 50.0f;     // m above ground from which the wheels are locked
    static constexpr float kAirborneTorque = 10000.0f;  // N m
    static constexpr float kWake = 0.001f;              // N m of motor torque that wakes a released wheel

    engine::Ref<SimAircraft> aircraft;
    engine::Ref<SimAircraftControl> aircraftControl;
    engine::Ref<engine::WheelCollider> wc;
    float maxBrakeTorque = 250.0f;  // N m; doubled once when the component starts
    float throttle_min_activated = 0.1f;
    float maxGNDspeed = 50.0f;  // m/s of forward ground speed up to which the parking brake holds
    bool forceBrake = false;
    bool emergencyBrake = false;
    bool parkingBrake = true;
    float targetBrakeTorque = 0.0f;
    bool act = true;  // hydraulic authority, written by the wheel-brake gate
    bool isAI = false;
    bool handbrakeMode = true;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void EmergencyBrake() { emergencyBrake = true; }
    void EmergencyBrakeRelease() { emergencyBrake = false; }
    void SetAIAircraft() { isAI = true; }

    // Named calls.
    void SlowUpdate();
    void StartBrakeHold() { parkingBrake = true; }
    void CancelBrakeHold() { CancelInvoke("StartBrakeHold"); }

private:
    bool started_ = false;
};

}  // namespace sortie
