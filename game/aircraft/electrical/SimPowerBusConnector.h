#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimPowerBus;

// Feeds one bus from another: twice a second a channel of the output bus takes the input bus's output. Loops are
// not detected; two buses that feed each other hold their highest voltage after every source is gone.
class SimPowerBusConnector : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    engine::Ref<SimPowerBus> input_power_bus;
    engine::Ref<SimPowerBus> output_power_bus;
    int ouput_channel = 0;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
