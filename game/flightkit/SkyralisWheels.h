#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace sortie::engine

namespace sortie {

class Controller;

// The kit aircraft's landing gear: steers the steerable wheels from pedals and tiller, brakes the others with a
// simple anti-skid rule and tells the controller whether the aircraft is on the ground.
class alignas(64) SkyralisWheels : public engine::Component {
public:
    enum class BrakeState { Engaged = 0, Disengaged = 1 };
    enum class RotationAxis { X = 0, Y = 1, Z = 2 };

    struct WheelSystem {
        // What every frame reads first, side by side.
        engine::Ref<engine::WheelCollider> collider;
        float wheelRPM = 0.0f;
        bool steerable = false;
        std::string Identifier;
        engine::Ref<engine::Transform> wheelModel;
        engine::Vector3 rotationWheelAxis;
        engine::Vector3 initialWheelPosition;
        engine::Quaternion initialWheelRotation;
        engine::Vector3 wheelPosition;
    };

    // Read at set-up and by the ground check only.
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
    bool showWheels = true;
    bool evaluate = false;
    float soundLimit = 0.0f;

    // What every frame's update reads, together in the object's third and fourth cache lines.
    std::vector<WheelSystem> wheelSystem;
    engine::Ref<Controller> controller;
    engine::Ref<engine::Rigidbody> aircraft;
    float aircraftSpeed = 0.0f;  // m/s
    BrakeState brakeState = BrakeState::Engaged;
    float brakeTorque = 10000.0f;  // N m
    float currentSteerAngle = 0.0f;
    float maximumRudderSteer = 6.0f, maximumTillerSteer = 40.0f, maximumSteerAngle = 40.0f;  // degrees
    float actualSteer = 0.0f;
    float steerWheelRPM = 0.0f;
    bool initialized = false;
    bool pedalLinkageEngaged = false;
    bool invertAxleRotation = false;
    bool activateSteering = true;

    float brakeInput = 0.0f;
    engine::Ref<engine::Transform> steeringAxle;
    RotationAxis rotationAxis = RotationAxis::X;
    engine::Vector3 steerAxis;
    engine::Quaternion baseAxleRotation;
    engine::Ref<engine::WheelCollider> leftBalanceWheel, rightBalanceWheel;
    float AntiRoll = 5000.0f;
    float antiRollForceRearHorizontal = 0.0f;

    void Start() override;

    void Initialize();
    void ComputeUpdate();
    void ComputeFixedUpdate() {}
    void EngageBrakes();
    void ReleaseBrakes();
    void ToggleBrakes();
    bool GroundCheck() const;

private:
    bool Ready() const;
    // collider: the wheel's own, read by the caller.
    void Brake(WheelSystem& wheel, engine::WheelCollider& collider);
};

}  // namespace sortie
