#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Transform;
}

namespace sortie {

class Controller;
class SkyralisActuator;

// An engine's start and run state and its spool-up of power and RPM. The core never moves from starting to running
// by itself: the game's start scripts call RunEngine (or the aircraft starts hot).
class EngineCore {
public:
    enum class EngineNumber { N1 = 0, N2 = 1, N3 = 2, N4 = 3, N5 = 4, N6 = 5 };
    enum class EnginePosition { Left = 0, Right = 1, Center = 2 };
    enum class VectoringType { None = 0, PitchOnly = 1, TwoAxis = 2, ThreeAxis = 3 };
    enum class EngineState { Off = 0, Starting = 1, Active = 2 };

    // Identity and links.
    std::string engineIdentifier = "Default Engine";
    engine::Ref<engine::Transform> engine;  // receives "ReturnIgnition"
    engine::Ref<Controller> controller;
    engine::Ref<engine::Transform> intakeFan;
    engine::Ref<engine::Transform> nozzlePivot;
    EngineNumber engineNumber = EngineNumber::N1;
    EnginePosition enginePosition = EnginePosition::Center;
    VectoringType vectoringType = VectoringType::None;

    // State.
    EngineState CurrentEngineState = EngineState::Off;
    bool start = false, shutdown = false, clutching = false;
    bool active = false, damaged = false;

    // Spool.
    float baseCoreAcceleration = 0.25f;
    float trueCoreAcceleration = 0.0f;
    float corePower = 0.0f;  // 0..1
    float coreRPM = 0.0f, factorRPM = 0.0f, norminalRPM = 0.0f;
    float functionalRPM = 1000.0f;
    float idlePercentage = 10.0f;
    float idleIntakeRPM = 0.0f;
    float clutchingRPM_percent = 27.0f;
    float minimumRPM = 900.0f, maximumRPM = 1000.0f;
    float overspeedAllowance = 3.0f;  // percent
    float engineTopSpeedMACH = 2.9f;
    float controlInput = 0.0f;  // throttle, 0..1
    float coreFactor = 0.0f, fuelFactor = 0.0f;
    float burnerFactor = 0.0f;  // 0..1
    float gFactor = 1.0f;

    // Afterburner and reverse.
    bool afterburnerOperative = false, canUseAfterburner = false;
    bool reverseThrustAvailable = false, reverseThrustEngaged = false;
    float reverseThrustFactor = 0.0f;
    float reverseThrustPercentage = 50.0f;

    // Exhaust gas temperature targets.
    float EGT_startup = 1000.0f, EGT_idle = 400.0f, EGT_max = 900.0f, EGT_target = 0.0f;

    // Nozzle (effects read these).
    float maximumPitchDeflection = 15.0f, maximumRollDeflection = 15.0f, maximumYawDeflection = 15.0f;
    float nozzleTarget = 0.0f;                 // 0 closed (dry) .. 1 open (burner)
    engine::Ref<SkyralisActuator> m_actuator;  // the nozzle, driven to nozzleTarget every frame

    void Initialize(Controller* owner, engine::Transform* intake);
    void Compute();
    void AnalyseCore();
    void StartEngine();
    void ShutDownEngine() { shutdown = true; }
    void RunEngine();

private:
    void StateStep();
    void ActiveStep();
    void Ignition();
};

}  // namespace sortie
