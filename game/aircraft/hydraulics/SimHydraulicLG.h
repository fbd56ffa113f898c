#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimHydraulicAccum;
class SimHydraulicLine;
class SimLandingGear;

// The landing gear's hydraulic gate: the gear has authority while its line holds minimum_pressure or more, and the
// lever follows the commanded gear. Any switch message works the lever, or, with the emergency switch at 1 and a
// charged accumulator, lowers the gear once from the accumulator's charge.
class SimHydraulicLG : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    float minimum_pressure = 1000.0f;
    engine::Ref<SimHydraulicLine> simHydraulicLine;  // optional: without it the gear keeps its authority
    engine::Ref<SimHydraulicAccum> emerHydraulicAccum;
    engine::Ref<Interactable_Object> sw_level_landing_gear;  // the gear lever
    engine::Ref<Interactable_Object> sw_emer_landing_gear;   // optional emergency gear switch
    engine::Ref<SimLandingGear> simLandingGear;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
    void InteractableObjectUpdate(engine::GameObject* sender);
};

}  // namespace sortie
