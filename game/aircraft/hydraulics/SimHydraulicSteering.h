#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimHydraulicAccum;
class SimHydraulicLine;
class WheelColliderSteering;

// Nose-wheel steering's hydraulic gate: authority from minimum_pressure on the line, or from a charged accumulator
// while the emergency switch is at its position. The accumulator is not drawn down.
class SimHydraulicSteering : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    float minimum_pressure = 500.0f;
    engine::Ref<SimHydraulicLine> simHydraulicLine;
    engine::Ref<WheelColliderSteering> simSteering;
    engine::Ref<Interactable_Object> switch_emerg_steering;
    int switch_emerg_selected_mode = 1;
    engine::Ref<SimHydraulicAccum> simHydraulicAccum;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
