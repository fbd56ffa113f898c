#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimHydraulicAccum;
class SimHydraulicLine;
class SkyralisActuator;

// Lets a kit actuator take commands only while its hydraulic line, or its emergency accumulator, holds pressure.
class VantoSkyra_HydraulicActuator : public engine::Component {
public:
    static constexpr float kTickPeriod = 2.0f;  // s

    float minimum_pressure = 1000.0f;
    engine::Ref<SimHydraulicLine> simHydraulicLine;
    engine::Ref<SimHydraulicAccum> emerHydraulicAccum;  // optional
    engine::Ref<SkyralisActuator> actuator;
    bool live = false;

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
