#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAutoAirBrake;
class SimHydraulicLine;

// The speed brake's hydraulic gate: authority only strictly above minimum_pressure, so half pressure from one of
// two pumps (500) does not move it.
class SimHydraulicSPD_BRK : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    float minimum_pressure = 500.0f;
    engine::Ref<SimHydraulicLine> hydraulicLine;
    engine::Ref<SimAutoAirBrake> simAutoAirBrake;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
