#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimPowerBus;
class SimTurbineEngine;

// The auxiliary power unit's cockpit logic: with battery voltage on the DC bus its start switch spools the APU up,
// and its generator switch puts the APU generator on the AC buses once the APU runs above 80 %. Everything is
// decided on a click of either switch; nothing watches the APU in between.
class SimAPUController : public engine::Component {
public:
    static constexpr float kForcedOffDelay = 3.0f;       // s from start: a running content default does not last
    static constexpr float kGeneratorMinPercent = 0.8f;  // APU enginePercent above which the generator delivers

    float Startup_Power_Require_Voltage = 24.0f;  // V on the DC bus to start
    float APU_Generator_Output_Voltage = 115.0f;  // V
    engine::Ref<SimTurbineEngine> simAPU_Engine;
    engine::Ref<SimPowerBus> DC_power_input;
    std::vector<engine::Ref<SimPowerBus>> AC_power_outputs;
    int power_out_channel = 0;
    engine::Ref<Interactable_Object> switch_APU_start;  // 1 start, 0 stop
    engine::Ref<Interactable_Object> switch_APU_GEN;    // 1 on

    void Start() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void APUForcedOff();

private:
    bool Running() const;
    void WriteGenerator(float volts);
};

}  // namespace sortie
