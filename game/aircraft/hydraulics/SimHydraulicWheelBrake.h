#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimHydraulicAccum;
class SimHydraulicLine;
class WheelBrake;

// The wheel brakes' hydraulic gate: authority from minimum_pressure on the line, or from a charged accumulator
// while the emergency switch is at its position. The accumulator is not drawn down.
class SimHydraulicWheelBrake : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    float minimum_pressure = 200.0f;
    engine::Ref<SimHydraulicLine> simHydraulicLine;
    engine::Ref<Interactable_Object> switch_emerg_wheel_brake;
    int switch_emerg_selected_mode = 1;
    engine::Ref<SimHydraulicAccum> simHydraulicAccum;
    std::vector<engine::Ref<WheelBrake>> wheelBrakes;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
