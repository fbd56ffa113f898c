#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimHydraulicLine;
class SkyralisWheels;

// Lets a kit aircraft's nose wheel steer only while its hydraulic line holds pressure.
class VantoSkyra_HydraulicSteering : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    engine::Ref<SkyralisWheels> wheels;
    engine::Ref<SimHydraulicLine> simHydraulicLine;
    float hydraulicMinimumPressure = 200.0f;

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
