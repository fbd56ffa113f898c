#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAtmosphere;

// The exhaust-gas temperature of an engine: it overshoots on a start and settles to its running value, heats up
// again briefly on a shutdown and then cools to the ambient air, a tenth as fast as it heats.
class SimEngineExhaustTemp : public engine::Component {
public:
    static constexpr float kPeriod = 0.05f;      // s between updates
    static constexpr float kSettleDelay = 5.0f;  // s from a start or stop to the next target

    engine::Ref<SimAtmosphere> simAtmosphere;
    float exhaustTemp = 0.0f;  // deg C, read by the gauges
    float tempMax_C = 1000.0f;
    float tempNormal_C = 700.0f;
    float coolDownFactor = 0.1f;  // 1/s
    float heatUpFactor = 1.0f;    // 1/s
    float targetTemp = 0.0f;      // deg C

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
    void EngineStartUp();
    void EngineShutOff();
    void NormalTemp();
    void ENGOffTemp();

private:
    float Ambient() const;
};

}  // namespace sortie
