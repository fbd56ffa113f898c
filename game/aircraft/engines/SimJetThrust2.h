#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAircraft;
class SimAtmosphere;
class SimTurbineEngine;

// Military thrust scaled by the engine's place between idle and maximum RPM and by air density, worked out every
// 0.5 s and applied every physics step along the object's forward axis at its position.
class SimJetThrust2 : public engine::Component {
public:
    static constexpr float kPeriod = 0.5f;  // s between thrust updates

    engine::Ref<SimAtmosphere> atmosphere;
    engine::Ref<SimTurbineEngine> turbineEngine;
    engine::Ref<SimAircraft> aircraft;
    float engineMILThrust_N = 33800.0f;                                     // N before density
    float thrustForce = 0.0f;                                               // N
    float engineMaxRPM = 0.0f, engineMinRPM = 0.0f, deltaEngineRPM = 0.0f;  // the engine's, when it starts
    bool isAI = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void SlowUpdate();
    void SetAIAircraft();
};

}  // namespace sortie
