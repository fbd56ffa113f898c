#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimNozzleController;
class SimPowerBus;

// The engine nozzle's drive power: twice a second the nozzle may move only while its bus holds operating_voltage
// or more.
class SimNozzleElectricalControl : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    float operating_voltage = 115.0f;  // V, minimum bus voltage
    engine::Ref<SimPowerBus> input_power;
    engine::Ref<SimNozzleController> nozzleController;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
