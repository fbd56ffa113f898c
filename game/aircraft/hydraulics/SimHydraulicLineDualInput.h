#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimHydraulicLine;

// A line fed by two others: the mean of the two, not the larger, so one stopped pump of two halves the output.
class SimHydraulicLineDualInput : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    engine::Ref<SimHydraulicLine> inputHydraulic_1;
    engine::Ref<SimHydraulicLine> inputHydraulic_2;
    float hydraulic_pressure = 0.0f;  // last value
    engine::Ref<SimHydraulicLine> outputHydraulic;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
