#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/flightkit/EngineCore.h"

namespace sortie::engine {
class Transform;
}

namespace sortie {

class Controller;
class SkyralisCore;

// A kit turbofan: thrust proportional to the core and burner factors, capped, falling linearly with height, and
// fuel flow from a specific consumption. The aircraft root steps the thrust every physics step and the core every
// frame.
class SkyralisTurbofan : public engine::Component {
public:
    enum class EngineType { Unmixed = 0, Mixed = 1 };
    enum class IntakeType { Rectangular = 0, Circular = 1, Oval = 2 };
    enum class ReheatSystem { Afterburning = 0, noReheat = 1 };
    enum class ReverseThrust { Available = 0, Absent = 1 };

    EngineType engineType = EngineType::Unmixed;
    IntakeType intakeType = IntakeType::Circular;
    ReheatSystem reheatSystem = ReheatSystem::noReheat;
    ReverseThrust reverseThrustMode = ReverseThrust::Absent;
    engine::Ref<engine::Transform> intakePoint, exitPoint, fanExhaustPoint;
    engine::Ref<Controller> controller;
    engine::Ref<SkyralisCore> computer;
    EngineCore core;
    bool initialized = false, evaluate = false, allOk = false;
    float engineThrust = 0.0f;  // N
    float TSFC = 0.0f;          // kg/(kN h)
    float mf = 0.0f;            // kg/s
    float EGT = 0.0f;
    float thrustFactor = 1.0f;
    float baseThrust_kN = 80.0f;
    float afterBunerThrust_kN = 130.0f;
    float altitudeEffect = 0.65f;
    float fuelConsumptionRate = 80.0f;      // kg/(kN h)
    float wetFuelConsumptionRate = 200.0f;  // kg/(kN h)
    float currentThrust = 0.0f;             // kN

    void Initialize();
    // Physics step: thrust at the exit point. centre: the body's world centre of mass when the caller has it at hand
    // for this step (the general push works it out again).
    void Compute(float dt, const engine::Vector3* centre = nullptr);
    // Frame step: core, thermodynamics, reverse.
    void SlowCompute();
    void AnalyseThermodynamics();
    void EngageAfterburner();
    void DisEngageAfterburner() { core.afterburnerOperative = false; }
    void ToggleAfterburner();
    // The core's ignition message: the start and stop requests clear half a second later.
    engine::Routine ReturnIgnition();
};

}  // namespace sortie
