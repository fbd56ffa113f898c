#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/flightkit/SkyralisFuelSystem.h"
#include "game/flightkit/SkyralisInput.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class Computer;
class SkyralisActuator;
class SkyralisCore;
class SkyralisTank;
class SkyralisWheels;

// The general vehicle base of a kit aircraft's root: what the flight state core, the engines and the fuel system
// read and write. The fixed-wing root adds its surfaces and engines and the step order.
class alignas(64) Controller : public engine::Component {
public:
    enum class VehicleType { Aircraft = 0, Helicopter = 1 };
    enum class ControlType { External = 0, Internal = 1 };
    enum class InputType { Default = 0, VR = 1, Mobile = 2, Custom = 3 };
    enum class InputLogic { Legacy = 0, InputSystem = 1 };
    enum class StartMode { Cold = 0, Hot = 1 };
    enum class CameraState { Interior = 0, Exterior = 1 };
    enum class EngineType { Unpowered = 0, Electric = 1, Jet = 2, Piston = 3 };
    enum class LightState { On = 0, Off = 1 };
    enum class GearMode { Retractable = 0, Static = 1 };
    enum class GearState { Up = 0, Down = 1 };
    enum class HotStartMode { AfterInitialization = 0, CustomCall = 1 };
    enum class BoostState { Active = 0, Off = 1 };
    enum class SceneAutopilotState { Active = 0, Off = 1 };
    enum class GasFuelType { AVGas100 = 0, AVGas100LL = 1, AVGas82UL = 2 };
    enum class JetFuelType { JetB = 0, JetA1 = 1, JP6 = 2, JP8 = 3 };

    // The members are laid out for the steps: what is read at set-up or now and then first, and what the physics
    // and frame steps read or write of the root every step together at the end, beside the fixed-wing root's own.

    // Kinds.
    VehicleType m_type = VehicleType::Aircraft;
    ControlType m_controlType = ControlType::External;
    InputType m_inputType = InputType::Default;
    InputLogic m_inputLogic = InputLogic::Legacy;
    StartMode m_startMode = StartMode::Cold;
    CameraState m_cameraState = CameraState::Exterior;
    EngineType m_engineType = EngineType::Jet;
    LightState m_lightState = LightState::Off;
    HotStartMode m_hotMode = HotStartMode::CustomCall;
    BoostState m_boostState = BoostState::Off;
    SceneAutopilotState m_sceneAutopilotState = SceneAutopilotState::Off;

    // Parts found at set-up.
    engine::Ref<Controller> m_controller;
    SkyralisInput m_input;
    engine::Ref<SkyralisActuator> canopyActuator, speedBrakeActuator, wingActuator, liftSystem, gunActuator;

    // Mass and fuel.
    float maximumWeight = 5000.0f;  // kg
    GasFuelType gasFuelType = GasFuelType::AVGas100;
    JetFuelType jetFuelType = JetFuelType::JetB;
    SkyralisFuelSystem m_fuelSystem;
    float combustionEnergy = 0.0f;  // kJ/kg

    // Initial pose.
    engine::Vector3 basePosition;
    engine::Quaternion baseRotation;
    std::string m_name;
    float m_startSpeed = 100.0f;
    float m_startAltitude = 500.0f;

    // Every step from here on.
    // The components it steps or reads.
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<Computer> m_flcs;
    engine::Ref<SkyralisCore> m_core;
    engine::Ref<SkyralisWheels> m_wheels;
    engine::Ref<SkyralisActuator> gearActuator;
    std::vector<engine::Ref<SkyralisTank>> m_fuelTanks;
    std::vector<engine::Ref<SkyralisActuator>> m_actuators;
    GearMode m_gearMode = GearMode::Retractable;
    GearState m_gearState = GearState::Down;

    // Mass and fuel.
    float emptyWeight = 1000.0f;  // kg
    float currentWeight = 0.0f;   // kg, written by the core's centre-of-gravity step
    float fuelLevel = 0.0f;       // kg
    float fuelCapacity = 0.0f;    // kg
    float fuelFlow = 0.0f;        // kg/s, the running engines together
    bool fuelLow = false;
    bool fuelExhausted = false;

    // Flags.
    bool boostRunning = false;
    bool allOk = false;
    bool isControllable = true;
    bool pilotOnBoard = false;
    bool touchPressed = false;
    bool m_grounded = false;
    bool isInitialized = false;
    bool brakeLeverHeld = false;

    // Engine summary.
    int m_engineCount = 1;
    float m_powerLevel = 0.0f;
    bool m_powerState = false;

    // Steps.
    float _timestep = 0.0f;        // s, the frame
    float _fixedTimestep = 0.02f;  // s, the physics step
    float m_wowForce = 0.0f;       // N

    // Control inputs that the flight computer hands to the parts.
    float _pitchInput = 0, _rollInput = 0, _yawInput = 0;
    float _pitchTrimInput = 0, _rollTrimInput = 0, _yawTrimInput = 0;
    float _tillerInput = 0, _throttleInput = 0, _collectiveInput = 0, _propPitchInput = 0, _mixtureInput = 0,
          _carbHeatInput = 0;
    float pitchInput() const { return _pitchInput; }
    float rollInput() const { return _rollInput; }
    float yawInput() const { return _yawInput; }
    float pitchTrimInput() const { return _pitchTrimInput; }
    float rollTrimInput() const { return _rollTrimInput; }
    float yawTrimInput() const { return _yawTrimInput; }
    float throttleInput() const { return _throttleInput; }

    // Accumulated loads; nothing adds to them (the surfaces act on the body directly).
    engine::Vector3 force;
    engine::Vector3 moment;

    // The name of the fuel the engines take: the gas fuel for piston engines, the jet fuel otherwise.
    std::string FuelTypeName() const;

    virtual void CheckPrerequisites() {}
    virtual void Initialize() {}
    virtual void ComputeFixedUpdate() {}
    virtual void ComputeUpdate() {}
    virtual void ComputeLateUpdate() {}
    virtual void ComputeData() {}
    virtual void UpdateComponentInputs() {}
    virtual void TurnOnEngines() {}
    virtual void TurnOffEngines() {}
    virtual void EngageBoost() {}
    virtual void DisEngageBoost() {}
    virtual void RaiseFlaps() {}
    virtual void LowerFlaps() {}
    virtual void ToggleSlatState() {}
    virtual void ToggleSpoilerState() {}
};

}  // namespace sortie
