#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimHydraulicLine;

// A hydraulic accumulator: it keeps the highest pressure its input line has shown and never loses it by itself.
// Emergency users draw it down explicitly (the emergency gear empties it; the hydraulic canopy takes 100 a use).
class SimHydraulicAccum : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    engine::Ref<SimHydraulicLine> inputHydraulic;   // required
    float hydraulic_pressure = 0.0f;                // the stored charge
    engine::Ref<SimHydraulicLine> outputHydraulic;  // optional, fed from the charge

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
